// TerminalFrontEnd: start-up questions to the terminal, paced output, resizes
// and the return of the terminal at the end.
#include "linux/terminal/TerminalFrontEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {  // the header declares C functions without saying so
#include <unibilium.h>
}

#include <cctype>
#include <cerrno>
#include <csignal>

#include "linux/terminal/TerminalSequences.h"
#include "linux/system/WriteAll.h"

namespace vorlix {
namespace {

// Set by the SIGWINCH handler, taken by the next flush. A handler gets no
// object, so this one flag is static.
volatile std::sig_atomic_t resizeSeen = 0;

void OnResize(int) { resizeSeen = 1; }

bool SameTerminal(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) && sa.st_rdev == sb.st_rdev;
}

// What gives the keyboard's modes back at an end: the keypad, and bracketed
// paste where the keys are read in raw mode on the terminal.
std::string KeyModesOff(const TerminalModes& modes, const TerminalCapabilities& caps) {
  std::string s(caps.keypadOff);
  if (modes.ChangesModes()) s += terminal::BracketedPasteOff;
  return s;
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int inputFd, int outputFd, TerminalFacts facts)
    : inFd_(inputFd), outFd_(outputFd), facts_(std::move(facts)), modes_(inputFd, outputFd) {}

// The screen may be gone by now, so nothing is drawn: the modes go back with
// the restore sequence prepared at the last flush.
TerminalFrontEnd::~TerminalFrontEnd() {
  RemoveResizeHandler();
  modes_.Restore();
}

namespace {

// The terminfo entry of a terminal type; nullptr when TERM is unset, empty
// or has no entry.
struct Terminfo {
  explicit Terminfo(const std::optional<std::string>& term)
      : entry(term && !term->empty() ? unibi_from_term(term->c_str()) : nullptr) {}
  ~Terminfo() {
    if (entry) unibi_destroy(entry);
  }
  Terminfo(const Terminfo&) = delete;
  Terminfo& operator=(const Terminfo&) = delete;
  unibi_term* entry;
};

}  // namespace

TerminalFrontEnd::Traits TerminalFrontEnd::TraitsOf(const std::optional<std::string>& term) {
  const Terminfo info(term);
  if (!info.entry) return Traits{};
  return Traits{unibi_get_num(info.entry, unibi_max_colors), unibi_get_bool(info.entry, unibi_back_color_erase) > 0};
}

int TerminalFrontEnd::ColourCount(const std::optional<std::string>& term) { return TraitsOf(term).colours; }

bool TerminalFrontEnd::ErasesWithBackground(const std::optional<std::string>& term) {
  return TraitsOf(term).backColourErase;
}

bool TerminalFrontEnd::AddressesCursor(const std::optional<std::string>& term) {
  // "dumb" is the conventional name of a terminal that only prints, even
  // where no terminfo entry of that name is installed.
  if (term == "dumb") return false;
  const Terminfo info(term);
  return !info.entry || unibi_get_str(info.entry, unibi_cursor_address) != nullptr;
}

bool TerminalFrontEnd::TakeCursorAnswer(std::string& bytes, int& row, int& col) {
  for (std::size_t start = bytes.find(terminal::Csi); start != std::string::npos;
       start = bytes.find(terminal::Csi, start + 1)) {
    std::size_t i = start + terminal::Csi.size();
    if (i < bytes.size() && bytes[i] == '?') ++i;
    int numbers[2] = {0, 0};
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
      const std::size_t first = i;
      while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) && i - first < 5)
        numbers[k] = numbers[k] * 10 + (bytes[i++] - '0');
      ok = i > first && i < bytes.size() && bytes[i] == (k == 0 ? ';' : 'R');
      ++i;
    }
    if (!ok || numbers[0] < 1 || numbers[1] < 1) continue;
    row = numbers[0];
    col = numbers[1];
    bytes.erase(start, i - start);
    return true;
  }
  return false;
}

void TerminalFrontEnd::ReadSize() {
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    if (::ioctl(inFd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  }
  termRows_ = ws.ws_row;
  termCols_ = ws.ws_col;
}

bool TerminalFrontEnd::ReadCursorAnswer(int answerFd, int& row, int& col, std::string& other) {
  WriteOut(terminal::AskCursorPosition);
  const auto deadline = SteadyClock::now() + AnswerWait;
  bool found = false;
  for (;;) {
    if (TakeCursorAnswer(other, row, col)) {
      found = true;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) break;
    pollfd p{answerFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(answerFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    other.append(buffer, static_cast<std::size_t>(n));
  }
  return found;
}

void TerminalFrontEnd::AskCursor(int& row, int& col) {
  // The answer comes on the terminal's input side, which must be in raw
  // mode, or the answer would be echoed and left for the shell.
  if (modes_.ChangesModes() && SameTerminal(inFd_, outFd_)) {
    // Bytes other than the answer are keys typed meanwhile, for the keyboard.
    answered_ = ReadCursorAnswer(inFd_, row, col, typeAhead_);
    return;
  }
  if (modes_.ChangesModes()) return;
  // The keys come from elsewhere (a pipe), or none will be read: the
  // controlling terminal, when it is the one the output goes to (its
  // session is ours), is opened for the question alone, in raw mode for as
  // long as it takes. Only in the terminal's foreground: in the background
  // that change of modes would stop the program (SIGTTOU), and the cursor
  // is taken to stand on the bottom row.
  if (::tcgetsid(outFd_) != ::getsid(0)) return;
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  termios saved{};
  if (::tcgetpgrp(tty) == ::getpgrp() && ::tcgetattr(tty, &saved) == 0) {
    const termios raw = TerminalModes::RawModes(saved);
    if (::tcsetattr(tty, TCSANOW, &raw) == 0) {
      // What else is read was typed at the terminal, not sent to the
      // program's input: no key of this run.
      std::string other;
      answered_ = ReadCursorAnswer(tty, row, col, other);
      ::tcsetattr(tty, TCSANOW, &saved);
    }
  }
  ::close(tty);
}

void TerminalFrontEnd::Start() {
  if (started_) return;
  started_ = true;
  lastWrite_ = Now();
  // The keyboard puts the keypad in application mode; an end by a signal
  // must take it out again.
  caps_ = TerminalCapabilities::Of(facts_.term);
  const std::string codeset = facts_.codeset ? *facts_.codeset : TerminalCodeset::LocaleCodeset();
  if (!TerminalCodeset::IsUtf8(codeset)) {
    codeset_ = std::make_unique<TerminalCodeset>(codeset, facts_.term);
    WriteOut(codeset_->LineDrawingReady());
  }
  modes_.SetRestoreSequence(caps_.keypadOff);
  // Without keys the modes are only watched: the end's sequences and the
  // stop's leave and redraw, with the terminal's own modes throughout.
  if (facts_.readsKeys) {
    // A paste then comes marked, so that a question can tell it from typing.
    if (modes_.Enter()) {
      modes_.SetRestoreSequence(KeyModesOff(modes_, caps_));
      WriteOut(terminal::BracketedPasteOn);
    }
  } else {
    modes_.Watch();
  }
  ReadSize();
  const Traits traits = TraitsOf(facts_.term);
  colours_ = traits.colours;
  backColourErase_ = traits.backColourErase;
  monochrome_ = facts_.noColor || colours_ < 8;
  int row = termRows_;
  int col = 1;
  AskCursor(row, col);
  startTermRow_ = std::clamp(row, 1, termRows_);
  startTermCol_ = std::clamp(col, 1, termCols_);
  startRow_ = startTermRow_ + TerminalRenderer::DefaultRowOffset(ScreenRows(), termRows_);
  InstallResizeHandler();
}

std::string TerminalFrontEnd::TakeTypeAhead() {
  std::string bytes;
  bytes.swap(typeAhead_);
  return bytes;
}

void TerminalFrontEnd::Attach(TextScreen& screen) {
  screen_ = &screen;
  renderer_ = std::make_unique<TerminalRenderer>(screen, termRows_, termCols_, monochrome_);
  renderer_->SetBackColourErase(backColourErase_);
  renderer_->SetCapabilities(caps_);
  renderer_->SetCodeset(codeset_.get());
  // Without an answer the cursor's place is a guess, and guesses are not cached.
  if (answered_) renderer_->SetTerminalCursor(startTermRow_, startTermCol_);
  renderer_->SetPacing(this);
  screen.SetDisplaySize(termRows_, termCols_);
  screen.SetObserver(renderer_.get());
}

void TerminalFrontEnd::InstallResizeHandler() {
  struct sigaction action{};
  action.sa_handler = &OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  resizeSeen = 0;
  resizeHandler_ = ::sigaction(SIGWINCH, &action, &previousResize_) == 0;
}

void TerminalFrontEnd::RemoveResizeHandler() {
  if (resizeHandler_) ::sigaction(SIGWINCH, &previousResize_, nullptr);
  resizeHandler_ = false;
}

// A failed write means the terminal is gone (hung up): nobody sees what
// follows, and the run stops at its next look.
void TerminalFrontEnd::WriteOut(std::string_view bytes) {
  if (outError_ == 0) outError_ = WriteAll(outFd_, bytes);
}

void TerminalFrontEnd::TakeContinue() {
  if (renderer_ && !restored_ && modes_.TakeContinued()) Resumed();
}

void TerminalFrontEnd::Flush() {
  if (!renderer_ || restored_) return;
  // After a stop during a run, where no key wait redraws: the whole picture.
  TakeContinue();
  if (resizeSeen) {
    resizeSeen = 0;
    const int rows = termRows_;
    const int cols = termCols_;
    ReadSize();
    // A new size: whatever the terminal made of the old picture (rows
    // pulled back from its scrollback, lines it rewrapped) is cleared away.
    if (rows != termRows_ || cols != termCols_) {
      renderer_->Resize(termRows_, termCols_);
    } else {
      renderer_->Redraw();
    }
    if (screen_) screen_->SetDisplaySize(termRows_, termCols_);
  }
  lastWrite_ = Now();
  if (!renderer_->Pending()) return;
  out_.clear();
  renderer_->Render(out_);
  // Prepared before the write, so that a signal in the middle of it still
  // leaves the cursor where this drawing puts it (or, for a signal, below
  // everything it drew).
  std::string restore = renderer_->RestoreSequence();
  restore += KeyModesOff(modes_, caps_);
  modes_.SetRestoreSequence(restore);
  std::string leave = renderer_->LeaveSequence();
  leave += KeyModesOff(modes_, caps_);
  modes_.SetLeaveSequence(leave);
  WriteOut(out_);
}

void TerminalFrontEnd::Resumed() {
  if (!renderer_ || restored_) return;
  resizeSeen = 0;
  const int rows = termRows_;
  const int cols = termCols_;
  ReadSize();
  // Resized while stopped: the cursor's row in view, as after any resize.
  if (rows != termRows_ || cols != termCols_) {
    renderer_->Resize(termRows_, termCols_);
  } else {
    renderer_->SetTerminalSize(termRows_, termCols_);
  }
  if (screen_) screen_->SetDisplaySize(termRows_, termCols_);
  // What the shell wrote while the program was stopped went below the
  // picture, and when the picture reached the bottom rows it scrolled the
  // screen: the program's rows then stand higher than they were, with the
  // shell's lines among them. So the whole screen is cleared and the picture
  // drawn again where it was (the shell's earlier lines above it go too).
  std::string erase(terminal::ResetAttributes);
  // The stop's leave turned bracketed paste off.
  if (modes_.ChangesModes()) erase += terminal::BracketedPasteOn;
  erase += terminal::Csi;
  erase += "1;1";
  erase += terminal::CursorTo;
  erase += terminal::EraseBelow;
  WriteOut(erase);
  renderer_->Redraw();
  Flush();
}

void TerminalFrontEnd::Changed() {
  if (ShowsChangesNow()) Flush();
}

bool TerminalFrontEnd::ShowsChangesNow() const { return !restored_ && Now() - lastWrite_ >= FrameTime; }

void TerminalFrontEnd::BellRung() { Tone(); }

void TerminalFrontEnd::ErrorOutputBegins(const std::vector<std::string>&) {
  if (renderer_) renderer_->SetRowOffset(0);
  // The report is drawn at the top, over what was there: the shell's prompt
  // goes below everything drawn, not onto the old text under the report.
  leavesBelowDrawn_ = true;
}

void TerminalFrontEnd::Finish() { Flush(); }

void TerminalFrontEnd::Tone() {
  if (!restored_) WriteOut(terminal::Bell);
}

void TerminalFrontEnd::Restore() {
  if (restored_) return;
  Flush();
  restored_ = true;
  if (!started_) return;
  RemoveResizeHandler();
  std::string sequence;
  if (renderer_)
    sequence = endsBySignal_ || leavesBelowDrawn_ ? renderer_->LeaveSequence() : renderer_->RestoreSequence();
  sequence += KeyModesOff(modes_, caps_);
  if (modes_.Active()) {
    modes_.SetRestoreSequence(sequence);
    modes_.Restore();
  } else {
    WriteOut(sequence);
  }
  if (screen_ && screen_->Observer() == renderer_.get()) screen_->SetObserver(nullptr);
}

}  // namespace vorlix
