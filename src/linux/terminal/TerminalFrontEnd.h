// TerminalFrontEnd: shows the text screen model on the terminal that standard
// output is. Its TerminalRenderer observes the model and turns the changes
// into escape sequences; this class decides when they go out and does the
// I/O: raw mode (TerminalModes) when keys are read, the terminal's size,
// colour count and sequences (TerminalCapabilities), the locale's codeset
// (TerminalCodeset, where it is not UTF-8), the cursor's starting place, resizes, and leaving the terminal as it was found.
// It hears the console's events: the bell rings the terminal's, and error
// output, drawn from the top of the screen, has the model's top rows shown.
//
// Life cycle: construct, Start(), build the TextScreen with ScreenRows() and
// Monochrome(), Attach() it, give the console this front-end as its events,
// put the program's cursor at StartRow(); at the end Restore(), while the
// screen still exists. The destructor only puts the modes back, with the
// restore sequence of the last flush.
//
// Output is coalesced: drawing goes out on Flush() (before every key wait
// and pause), at Finish() and Restore(), and otherwise at most about 60 times
// a second, checked when changes arrive.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/ConsoleEvents.h"
#include "common/platform/FrontEnd.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalCapabilities.h"
#include "linux/terminal/TerminalModes.h"
#include "linux/terminal/TerminalRenderer.h"

namespace vorlix {

// What the front-end needs from the environment.
struct TerminalFacts {
  std::optional<std::string> term;  // TERM; nothing when unset
  bool noColor = false;             // NO_COLOR is set and not empty
  // Whether the program will read keys from the terminal. A run that reads
  // none leaves the terminal's modes as they are (no raw mode: from the
  // background a change of modes would stop the program).
  bool readsKeys = true;
  // The codeset the terminal is written in; nothing: the codeset of the
  // environment's locale.
  std::optional<std::string> codeset = std::nullopt;
};

class TerminalFrontEnd : public FrontEnd, public ConsoleEvents, public TerminalRenderer::Pacing {
 public:
  using SteadyClock = std::chrono::steady_clock;

  TerminalFrontEnd(int inputFd, int outputFd, TerminalFacts facts);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Enters raw mode (when keys will be read), learns the terminal's size and
  // colour count, and asks where its cursor stands (waiting at most
  // AnswerWait for the answer; only in the terminal's foreground, where the
  // question's modes can be taken). Bytes that arrive meanwhile and are not
  // the answer are kept for the keyboard (TakeTypeAhead).
  void Start();

  // 25, or the terminal's rows when it has more.
  int ScreenRows() const { return std::max(termRows_, 25); }
  bool Monochrome() const { return monochrome_; }
  int Colours() const { return colours_; }
  int TerminalRows() const { return termRows_; }
  int TerminalCols() const { return termCols_; }
  // The model row where the program's output starts: the row of the
  // terminal's cursor (the bottom row when the terminal did not answer),
  // after the row mapping.
  int StartRow() const { return startRow_; }
  // Whether the terminal answered the cursor position query.
  bool CursorAnswered() const { return answered_; }
  std::string TakeTypeAhead();

  // Makes the renderer the screen's observer and draws the screen from now on.
  void Attach(TextScreen& screen);
  // The renderer (after Attach), e.g. to choose another row offset.
  TerminalRenderer* Renderer() { return renderer_.get(); }
  // The terminal's modes, with the job control that the keyboard drives.
  TerminalModes& Modes() { return modes_; }

  // After the program was stopped and continued (raw mode is back): the
  // shell's text below the cursor's row goes, and the whole frame is drawn
  // again from the model at the terminal's size now.
  void Resumed();

  // Draws the whole picture again when the program was stopped and
  // continued since the last look (the key wait does it at a question; a
  // run's flushes do it while no key is read).
  void TakeContinue();

  // The program ends by a signal (its run stopped for one): Restore puts
  // the cursor on a fresh line below everything drawn, as the signal's own
  // end does, for the shell's word about the signal and its prompt.
  void EndsBySignal() { endsBySignal_ = true; }

  // FrontEnd
  void Flush() override;
  void Tone() override;
  bool Pauses() const override { return true; }
  void Finish() override;
  void Restore() override;
  int OutputError() const override { return outError_; }

  // ConsoleEvents
  void BellRung() override;
  // Error output is drawn at the top of the screen: on a terminal with
  // fewer rows than the model, the model's top rows are shown from now on,
  // and Restore puts the cursor on a fresh line below everything drawn.
  void ErrorOutputBegins(const std::vector<std::string>& lines) override;

  // TerminalRenderer::Pacing
  // Flushes when a frame's time has passed since the last drawing.
  void Changed() override;
  // A change is drawn at once when a frame's time has passed since the last
  // drawing (as Changed() decides).
  bool ShowsChangesNow() const override;

  // What the front-end takes from a terminal type's terminfo entry, read
  // once: the colour count (8 when TERM is unset, empty or unknown; below 8,
  // even -1, when the entry has no colours) and whether the terminal erases
  // with the current background colour (terminfo's bce; true when TERM is
  // unset, empty or unknown).
  struct Traits {
    int colours = 8;
    bool backColourErase = true;
  };
  static Traits TraitsOf(const std::optional<std::string>& term);
  static int ColourCount(const std::optional<std::string>& term);
  static bool ErasesWithBackground(const std::optional<std::string>& term);
  // Whether a terminal type can place its cursor (terminfo's cup): false for
  // "dumb" and for an entry without cup, true when TERM is unset, empty or
  // unknown (drawn then with the common xterm sequences).
  static bool AddressesCursor(const std::optional<std::string>& term);
  // Takes a cursor position answer (ESC [ row ; col R, or with "?" after the
  // bracket) out of `bytes`; false when there is none.
  static bool TakeCursorAnswer(std::string& bytes, int& row, int& col);

  // How long Start waits for the cursor position answer.
  std::chrono::milliseconds AnswerWait{200};
  // The shortest time between two writes that changes cause by themselves.
  std::chrono::microseconds FrameTime{16667};
  // The clock that paces the output (a test puts in its own).
  std::function<SteadyClock::time_point()> Now = [] { return SteadyClock::now(); };

 private:
  void WriteOut(std::string_view bytes);
  void ReadSize();
  void AskCursor(int& row, int& col);
  // Writes the cursor position question and reads the answer from
  // `answerFd` within AnswerWait; the other bytes read go to `other`.
  bool ReadCursorAnswer(int answerFd, int& row, int& col, std::string& other);
  void InstallResizeHandler();
  void RemoveResizeHandler();

  int inFd_;
  int outFd_;
  TerminalFacts facts_;
  TerminalModes modes_;
  int termRows_ = 24;
  int termCols_ = 80;
  int colours_ = 8;
  bool backColourErase_ = true;
  // The sequences the terminal type has, learnt at Start.
  TerminalCapabilities caps_ = TerminalCapabilities::Fallback();
  // The locale's codeset, where it is not UTF-8 (learnt at Start).
  std::unique_ptr<TerminalCodeset> codeset_;
  bool monochrome_ = false;
  bool answered_ = false;
  int startTermRow_ = 24;
  int startTermCol_ = 1;
  int startRow_ = 25;
  std::string typeAhead_;
  TextScreen* screen_ = nullptr;
  std::unique_ptr<TerminalRenderer> renderer_;
  std::string out_;
  // The first failed write (a terminal that hung up); nothing more is
  // tried after it.
  int outError_ = 0;
  SteadyClock::time_point lastWrite_{};
  bool started_ = false;
  bool restored_ = false;
  bool endsBySignal_ = false;
  bool leavesBelowDrawn_ = false;
  bool resizeHandler_ = false;
  struct sigaction previousResize_{};
};

}  // namespace vorlix
