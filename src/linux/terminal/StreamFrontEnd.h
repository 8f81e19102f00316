// StreamFrontEnd: shows the screen model when standard output is not a
// terminal (a pipe, a file, cron), as plain text without escape sequences.
//
// The console is a teletype. Characters go into the current line at their
// columns; a carriage return goes back to column 1 and what follows
// overwrites; a line feed writes the line out as UTF-8 without its trailing
// blanks, ending in "\n". A character the code page lacks (a name's) is
// written as its own UTF-8, a wide one once; the blank a wide character left
// at the window's edge is left out, so that a name stays whole. A line that wraps at the window's edge stays one
// line: its rows are written one after the other, whole, so that a long
// file name never breaks a question into lines. Cell writes to the rows of
// the current line (the running count, the final report, an answer on the
// row where its question began) change it at their columns; cell writes to
// other rows are not shown. Placing the cursor on a row outside the current
// line writes it out first, if it holds anything. Windows, clearing, scrolling and colours change nothing; there is
// no bell and no pause. Error output goes to the error output as its
// lines, and so does a notice. What is pending at the end is written out.
//
// Output is buffered and written in large blocks: on Flush() (every key
// wait, every directory's end of a run), Finish(), whenever the buffer
// passes BufferLimit, and when a line ends FlushInterval or more after the
// last write. So a reader that goes away leaves at most the lines of the
// last 64 KiB, the last directory or the last tenth of a second unwritten,
// and the run learns of it (OutputError) before it deletes much more.
//
// With an echo (SetEcho: the output is not the terminal the keys come
// from), every piece of text put out is told to it too, the start of the
// current line at a key wait apart from the lines that ended: it shows the
// questions on the terminal. The output's bytes are the same with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/ConsoleEvents.h"
#include "common/platform/FrontEnd.h"
#include "common/platform/ScreenObserver.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/QuestionEcho.h"

namespace vorlix {

class StreamFrontEnd : public FrontEnd, public ScreenObserver, public ConsoleEvents {
 public:
  using SteadyClock = std::chrono::steady_clock;
  static constexpr std::size_t BufferLimit = 64 * 1024;
  static constexpr std::chrono::milliseconds FlushInterval{100};

  StreamFrontEnd(int outputFd, int errorFd);
  // Writes out what is buffered (not the unfinished line: that is Finish's).
  ~StreamFrontEnd() override;
  StreamFrontEnd(const StreamFrontEnd&) = delete;
  StreamFrontEnd& operator=(const StreamFrontEnd&) = delete;

  // Becomes the screen's observer; the cells of the cursor's row are read
  // from it. The console that writes on the screen is to tell this
  // front-end its events (the line ends above all).
  void Attach(TextScreen& screen);

  // Shows the questions on the keys' terminal as well (null: no echo).
  void SetEcho(std::unique_ptr<QuestionEcho> echo) { echo_ = std::move(echo); }
  // The program went on after a stop: the echo shows its question again.
  void Resumed() {
    if (echo_) echo_->ShowAgain();
  }

  // The current line as it would be written now (without "\n").
  std::string CurrentLine() const;

  // The clock of the interval, read at each line's end (a test puts in its
  // own).
  std::function<SteadyClock::time_point()> Now = [] { return SteadyClock::now(); };

  // FrontEnd
  void Flush() override;
  // Writes the current line up to the cursor first, so that a question is
  // seen before it is answered; the rest of the line follows at its end.
  void AwaitingKey() override;
  void Tone() override {}
  bool Pauses() const override { return false; }
  void Finish() override;
  void Restore() override { Flush(); }
  int OutputError() const override { return outError_; }

  // ScreenObserver
  void CellsChanged(int row, int col, int count) override;
  void CursorMoved(int oldRow, int oldCol) override;
  // A change shows when its line is written out, never at once.
  bool ShowsChangesNow() const override { return false; }

  // ConsoleEvents
  void LineEnded() override;
  void LineWrapped(int nextRow) override;
  void ErrorOutputBegins(const std::vector<std::string>& lines) override;
  void ErrorOutputEnds() override;
  void NoticeBegins(const std::string& line) override;
  void NoticeEnds() override;

 private:
  bool LineHoldsAnything() const;
  // The index of a screen row among the current line's rows; -1 outside.
  int LineRowIndex(int row) const;
  // An empty line of one row stands on the cursor's row.
  void AnchorEmptyLine();
  void ResetLine();
  // The glyphs of the first `cells` cells of the line, trailing blanks removed.
  std::string LineText(std::size_t cells) const;
  // The same, appended to `text`.
  void AppendLineText(std::string& text, std::size_t cells) const;
  void WriteLine();
  // Writes out the buffer when it is full or the interval has passed.
  void FlushWhenDue();
  // Writes the current line up to the cursor, when a key is awaited.
  void ShowPrompt();

  int outFd_;
  int errFd_;
  TextScreen* screen_ = nullptr;
  // The characters of the current line, code page 437, blank where nothing
  // was written: 80 for each of its rows.
  std::vector<std::uint8_t> line_;
  // The glyphs of the line's cells, when some cell of it showed more than
  // its code (lineHasGlyphs_); else all part Code.
  std::vector<CellGlyph> lineGlyphs_;
  bool lineHasGlyphs_ = false;
  // The screen row of the line's last row.
  int lastRow_ = 1;
  bool inErrorOutput_ = false;
  std::string out_;
  SteadyClock::time_point lastWrite_ = SteadyClock::now();
  // The first failed write of the output; nothing more is tried after it.
  int outError_ = 0;
  // The start of the current line already written out (UTF-8).
  std::string shown_;
  std::unique_ptr<QuestionEcho> echo_;
};

}  // namespace vorlix
