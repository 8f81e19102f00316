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

// The signals blocked while a handler of these modes runs: every signal
// that ends the process, the stop and the continue. Never SIGTTOU: raw
// mode taken again in the background must stop the program at the
// tcsetattr until it is in the foreground.
sigset_t HandlerMask() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig = 1; sig < NSIG; ++sig)
    if (TerminalModes::EndsTheProcess(sig)) sigaddset(&set, sig);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  return set;
}

// A fault of the instruction itself, which comes again when the handler
// returns (with the default action by then): the core dump then shows the
// place of the fault.
bool RepeatsOnReturn(int sig, const siginfo_t* info) {
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  // si_code > 0: raised by the kernel, not sent by kill, raise or abort.
  return fault && info != nullptr && info->si_code > 0;
}

}  // namespace

bool TerminalModes::EndsTheProcess(int sig) {
  if (sig < 1 || sig >= NSIG) return false;
  switch (sig) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return false;
    default:
      return true;
  }
}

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
  // The stop and continue handlers take raw_ again at a continue: they
  // must never see it half-written.
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  sigaddset(&block, SIGCONT);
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
  if (::pipe2(continuePipe_, O_NONBLOCK | O_CLOEXEC) != 0) continuePipe_[0] = continuePipe_[1] = -1;
  active_ = true;
  activeModes.store(this);
  // First the way back, then the change: a signal at any moment after the
  // change finds the handler that undoes it.
  InstallHandlers();
  InstallJobControl();
  if (changeModes) {
    if (::tcsetattr(terminalFd_, TCSANOW, &raw_) != 0) {
      Uninstall();
      return false;
    }
    // Keys typed before the program started answer none of its questions.
    ::tcflush(terminalFd_, TCIFLUSH);
  }
  return true;
}

void TerminalModes::InstallHandlers() {
  struct sigaction action{};
  action.sa_sigaction = &TerminalModes::OnSignal;
  action.sa_mask = HandlerMask();  // one restore at a time, and no stop in the middle of it
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto i = static_cast<std::size_t>(sig);
    installed_[i] = false;
    if (!EndsTheProcess(sig)) continue;
    // The signals that the C library keeps for itself are refused here.
    if (::sigaction(sig, nullptr, &previous_[i]) != 0) continue;
    // A signal that the caller ignores (nohup) stays ignored, and one with
    // a handler of this process (a sanitizer's, a profiler's) keeps it.
    if ((previous_[i].sa_flags & SA_SIGINFO) != 0 || previous_[i].sa_handler != SIG_DFL) continue;
    installed_[i] = ::sigaction(sig, &action, nullptr) == 0;
  }
}

void TerminalModes::InstallJobControl() {
  stopInstalled_ = false;
  continueInstalled_ = false;
  if (continuePipe_[0] < 0) return;
  struct sigaction action{};
  action.sa_mask = HandlerMask();
  action.sa_flags = SA_RESTART;
  // Every continue, after a stop of any kind, is seen; the caller's own
  // handler of SIGCONT (none, at a program's start) would be kept.
  if (::sigaction(SIGCONT, nullptr, &previousContinue_) == 0 && previousContinue_.sa_handler == SIG_DFL &&
      (previousContinue_.sa_flags & SA_SIGINFO) == 0) {
    action.sa_handler = &TerminalModes::OnContinue;
    continueInstalled_ = ::sigaction(SIGCONT, &action, nullptr) == 0;
  }
  if (::sigaction(SIGTSTP, nullptr, &previousStop_) != 0) return;
  // Started without job control (SIGTSTP ignored): nothing would continue
  // a stopped program, so it never stops.
  if (previousStop_.sa_handler == SIG_IGN) return;
  action.sa_handler = &TerminalModes::OnStop;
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
  const sigset_t block = HandlerMask();
  sigset_t old;
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  WriteRestore();
  Uninstall();
  // A signal that came meanwhile now takes its ordinary course.
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalModes::Uninstall() {
  const sigset_t block = HandlerMask();
  sigset_t old;
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto i = static_cast<std::size_t>(sig);
    if (installed_[i]) ::sigaction(sig, &previous_[i], nullptr);
    installed_[i] = false;
  }
  if (stopInstalled_) ::sigaction(SIGTSTP, &previousStop_, nullptr);
  if (continueInstalled_) ::sigaction(SIGCONT, &previousContinue_, nullptr);
  stopInstalled_ = false;
  continueInstalled_ = false;
  activeModes.store(nullptr);
  active_ = false;
  for (int& fd : continuePipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalModes::OnSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (TerminalModes* modes = activeModes.exchange(nullptr)) modes->WriteLeave();
  if (RepeatsOnReturn(sig, info)) {
    // The same fault again at once, by the default action.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    errno = savedErrno;
    return;
  }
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
  // ... and here the program has been continued. The continue handler
  // (blocked until this one returns) takes raw mode again.
  ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  struct sigaction action{};
  action.sa_handler = &TerminalModes::OnStop;
  action.sa_mask = HandlerMask();
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &action, nullptr);
  if (modes && activeModes.load() == modes && !modes->continueInstalled_) modes->Continued();
  errno = savedErrno;
}

void TerminalModes::OnContinue(int) {
  const int savedErrno = errno;
  if (TerminalModes* modes = activeModes.load()) modes->Continued();
  errno = savedErrno;
}

void TerminalModes::Continued() const {
  // In the background the tcsetattr stops the program again (SIGTTOU)
  // until it is brought to the foreground.
  if (changesModes_) ::tcsetattr(terminalFd_, TCSANOW, &raw_);
  const char byte = 'c';
  [[maybe_unused]] const ssize_t n = ::write(continuePipe_[1], &byte, 1);
}

}  // namespace vorlix
