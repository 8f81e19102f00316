// StreamFrontEnd: shows the screen model when standard output is not a
// terminal (a pipe, a file, cron), as plain text without escape sequences.
//
// The console is a teletype. Characters go into the current line at their
// columns; a carriage return goes back to column 1 and what follows
// overwrites; a line feed (or a wrap at the window's edge) writes the line
// out as UTF-8 without its trailing blanks, ending in "\n". Cell writes to
// the cursor's row (the running count, the final report) change the current
// line at their columns; cell writes to other rows are not shown. Placing the
// cursor on another row writes the current line out first, if it holds
// anything. Windows, clearing, scrolling and colours change nothing; there is
// no bell and no pause. The halt report goes to the error output as its
// lines, and so does a notice. What is pending at the end is written out.
//
// Output is buffered and written in large blocks: on Flush(), Finish(), and
// whenever the buffer passes BufferLimit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/FrontEnd.h"
#include "common/platform/TextScreen.h"

namespace vorlix {

class StreamFrontEnd : public FrontEnd {
 public:
  static constexpr std::size_t BufferLimit = 64 * 1024;

  StreamFrontEnd(int outputFd, int errorFd);
  // Writes out what is buffered (not the unfinished line: that is Finish's).
  ~StreamFrontEnd() override;
  StreamFrontEnd(const StreamFrontEnd&) = delete;
  StreamFrontEnd& operator=(const StreamFrontEnd&) = delete;

  // Becomes the screen's observer; the cells of the cursor's row are read
  // from it.
  void Attach(TextScreen& screen);

  // The current line as it would be written now (without "\n").
  std::string CurrentLine() const;

  // FrontEnd
  void Flush() override;
  // Writes the current line up to the cursor first, so that a question is
  // seen before it is answered; the rest of the line follows at its end.
  void AwaitingKey() override;
  void Tone() override {}
  bool Pauses() const override { return false; }
  void Restore() override { Flush(); }

  // ScreenObserver
  void CellsChanged(int row, int col, int count) override;
  void CursorMoved(int oldRow, int oldCol) override;
  void LineEnded() override;
  void HaltReportBegins(const std::vector<std::string>& lines) override;
  void HaltReportEnds() override;
  void NoticeBegins(const std::string& line) override;
  void NoticeEnds() override;
  void Finish() override;

 private:
  bool LineHoldsAnything() const;
  void WriteLine();
  // Writes the current line up to the cursor, when a key is awaited.
  void ShowPrompt();
  static void WriteAll(int fd, std::string_view bytes);

  int outFd_;
  int errFd_;
  TextScreen* screen_ = nullptr;
  // The characters of the current line, code page 437, blank where nothing
  // was written.
  std::array<std::uint8_t, TextScreen::Columns> line_{};
  bool inHaltReport_ = false;
  std::string out_;
  // The start of the current line already written out (UTF-8).
  std::string shown_;
};

}  // namespace vorlix
