// TerminalModes: raw mode for the run, and the way back at every end,
// signals included.
#include "linux/terminal/TerminalModes.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "linux/system/DefaultAction.h"
#include "linux/terminal/TerminalSequences.h"

namespace vorlix {
namespace {

// A signal handler gets no object: this is the one place where it finds the
// modes to put back. It is set only while a TerminalModes is entered.
std::atomic<TerminalModes*> activeModes{nullptr};
static_assert(std::atomic<TerminalModes*>::is_always_lock_free);

// write() until done, or until the first error. Not the shared WriteAll:
// this one runs in a signal handler on the way out, where it must never
// wait (the shared one waits for a non-blocking output to take more, which
// a stalled terminal could make endless) and only async-signal-safe calls
// are allowed.
void WriteRestoreBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

TerminalModes::TerminalModes(int terminalFd, int outputFd) : terminalFd_(terminalFd), outputFd_(outputFd) {}

TerminalModes::~TerminalModes() { Restore(); }

termios TerminalModes::RawModes(const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

termios TerminalModes::SignalKeyModes(const termios& raw) {
  termios modes = raw;
  modes.c_lflag |= static_cast<tcflag_t>(ISIG | NOFLSH);
  return modes;
}

bool TerminalModes::EnableSignalKeys() {
  if (!active_) return false;
  // Watching: the terminal has its own modes, signal keys and all.
  if (!changesModes_) return true;
  // The stop handler takes raw_ again at a continue: it must never see it
  // half-written.
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  raw_ = SignalKeyModes(raw_);
  // TCSANOW: the keys waiting in the input stay where they are.
  ::tcsetattr(terminalFd_, TCSANOW, &raw_);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return true;
}

bool TerminalModes::Enter() { return Begin(true); }

bool TerminalModes::Watch() { return Begin(false); }

bool TerminalModes::Begin(bool changeModes) {
  if (active_) return true;
  if (activeModes.load() != nullptr) return false;
  if (::tcgetattr(terminalFd_, &saved_) != 0) return false;
  changesModes_ = changeModes;
  raw_ = changeModes ? RawModes(saved_) : saved_;
  if (changeModes) {
    if (::tcsetattr(terminalFd_, TCSANOW, &raw_) != 0) return false;
    // Keys typed before the program started answer none of its questions.
    ::tcflush(terminalFd_, TCIFLUSH);
  }
  if (::pipe2(continuePipe_, O_NONBLOCK | O_CLOEXEC) != 0) continuePipe_[0] = continuePipe_[1] = -1;
  active_ = true;
  activeModes.store(this);

  struct sigaction action{};
  action.sa_handler = &TerminalModes::OnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : Signals) sigaddset(&action.sa_mask, sig);  // one restore at a time
  sigaddset(&action.sa_mask, SIGTSTP);                      // and no stop in the middle of it
  action.sa_flags = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    installed_[i] = false;
    if (::sigaction(Signals[i], nullptr, &previous_[i]) != 0) continue;
    // A signal that the caller ignores (nohup) stays ignored.
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(Signals[i], &action, nullptr) == 0;
  }
  InstallStopHandler();
  return true;
}

void TerminalModes::InstallStopHandler() {
  stopInstalled_ = false;
  if (continuePipe_[0] < 0) return;
  if (::sigaction(SIGTSTP, nullptr, &previousStop_) != 0) return;
  // Started without job control (SIGTSTP ignored): nothing would continue
  // a stopped program, so it never stops.
  if (previousStop_.sa_handler == SIG_IGN) return;
  struct sigaction action{};
  action.sa_handler = &TerminalModes::OnStop;
  sigemptyset(&action.sa_mask);
  for (int sig : Signals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = 0;
  stopInstalled_ = ::sigaction(SIGTSTP, &action, nullptr) == 0;
}

void TerminalModes::SetLeaveSequence(std::string_view bytes) {
  const int next = 1 - currentLeave_;
  Sequence& s = leaves_[static_cast<std::size_t>(next)];
  s.size = std::min(bytes.size(), Capacity);
  std::memcpy(s.bytes.data(), bytes.data(), s.size);
  currentLeave_ = next;
  leaveSet_ = 1;
}

bool TerminalModes::Suspend() {
  if (!active_ || !stopInstalled_) return false;
  // The whole process group, as the terminal itself sends Ctrl-Z's signal:
  // a pipeline stops as one job. Our own handler runs before kill returns.
  ::kill(0, SIGTSTP);
  return true;
}

bool TerminalModes::TakeContinued() {
  if (continuePipe_[0] < 0) return false;
  bool any = false;
  char buffer[64];
  while (::read(continuePipe_[0], buffer, sizeof buffer) > 0) any = true;
  return any;
}

void TerminalModes::SetRestoreSequence(std::string_view bytes) {
  const int next = 1 - current_;
  Sequence& s = sequences_[static_cast<std::size_t>(next)];
  s.size = std::min(bytes.size(), Capacity);
  std::memcpy(s.bytes.data(), bytes.data(), s.size);
  current_ = next;
}

void TerminalModes::WriteRestore() const {
  const Sequence& s = sequences_[static_cast<std::size_t>(current_)];
  WriteRestoreBytes(outputFd_, s.bytes.data(), s.size);
  if (changesModes_) ::tcsetattr(terminalFd_, TCSANOW, &saved_);
}

void TerminalModes::WriteLeave() const {
  if (leaveSet_ == 0) {
    WriteRestore();
    // The shell's word about the signal, and its prompt, go on a line of
    // their own rather than into the middle of the program's last line.
    if (sequences_[static_cast<std::size_t>(current_)].size > 0)
      WriteRestoreBytes(outputFd_, terminal::LineEnd.data(), terminal::LineEnd.size());
    return;
  }
  const Sequence& s = leaves_[static_cast<std::size_t>(currentLeave_)];
  WriteRestoreBytes(outputFd_, s.bytes.data(), s.size);
  if (changesModes_) ::tcsetattr(terminalFd_, TCSANOW, &saved_);
}

void TerminalModes::Restore() {
  if (!active_) return;
  // No signal may restore half-way through this.
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  for (int sig : Signals) sigaddset(&block, sig);
  sigaddset(&block, SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &block, &old);
  WriteRestore();
  for (std::size_t i = 0; i < 4; ++i)
    if (installed_[i]) ::sigaction(Signals[i], &previous_[i], nullptr);
  if (stopInstalled_) ::sigaction(SIGTSTP, &previousStop_, nullptr);
  stopInstalled_ = false;
  activeModes.store(nullptr);
  active_ = false;
  for (int& fd : continuePipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // A signal that came meanwhile now takes its ordinary course.
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void TerminalModes::OnSignal(int sig) {
  const int savedErrno = errno;
  if (TerminalModes* modes = activeModes.exchange(nullptr)) modes->WriteLeave();
  // End by the same signal, with its default action.
  RaiseWithDefaultAction(sig);
  errno = savedErrno;
}

void TerminalModes::OnStop(int) {
  const int savedErrno = errno;
  TerminalModes* modes = activeModes.load();
  if (modes) modes->WriteLeave();
  // Stop by the default action of the same signal ...
  RaiseWithDefaultAction(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // ... and here the program has been continued. A continue in the
  // background stops again at the tcsetattr (SIGTTOU) until it is brought
  // to the foreground.
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  struct sigaction action{};
  action.sa_handler = &TerminalModes::OnStop;
  sigemptyset(&action.sa_mask);
  for (int sig : Signals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = 0;
  ::sigaction(SIGTSTP, &action, nullptr);
  if (modes && activeModes.load() == modes) {
    if (modes->changesModes_) ::tcsetattr(modes->terminalFd_, TCSANOW, &modes->raw_);
    const char byte = 'c';
    [[maybe_unused]] const ssize_t n = ::write(modes->continuePipe_[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace vorlix
