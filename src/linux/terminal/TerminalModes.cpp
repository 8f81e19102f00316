// TerminalModes: raw mode for the run, and the way back at every end,
// signals included.
#include "linux/terminal/TerminalModes.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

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

bool TerminalModes::Enter() {
  if (active_) return true;
  if (activeModes.load() != nullptr) return false;
  if (::tcgetattr(terminalFd_, &saved_) != 0) return false;
  const termios raw = RawModes(saved_);
  if (::tcsetattr(terminalFd_, TCSANOW, &raw) != 0) return false;
  active_ = true;
  activeModes.store(this);

  struct sigaction action{};
  action.sa_handler = &TerminalModes::OnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : Signals) sigaddset(&action.sa_mask, sig);  // one restore at a time
  action.sa_flags = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    installed_[i] = false;
    if (::sigaction(Signals[i], nullptr, &previous_[i]) != 0) continue;
    // A signal that the caller ignores (nohup) stays ignored.
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(Signals[i], &action, nullptr) == 0;
  }
  return true;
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
  ::tcsetattr(terminalFd_, TCSANOW, &saved_);
}

void TerminalModes::Restore() {
  if (!active_) return;
  // No signal may restore half-way through this.
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  for (int sig : Signals) sigaddset(&block, sig);
  ::sigprocmask(SIG_BLOCK, &block, &old);
  WriteRestore();
  for (std::size_t i = 0; i < 4; ++i)
    if (installed_[i]) ::sigaction(Signals[i], &previous_[i], nullptr);
  activeModes.store(nullptr);
  active_ = false;
  // A signal that came meanwhile now takes its ordinary course.
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void TerminalModes::OnSignal(int sig) {
  const int savedErrno = errno;
  if (TerminalModes* modes = activeModes.exchange(nullptr)) {
    modes->WriteRestore();
    // The shell's word about the signal, and its prompt, go on a line of
    // their own rather than into the middle of the program's last line.
    if (modes->sequences_[static_cast<std::size_t>(modes->current_)].size > 0)
      WriteRestoreBytes(modes->outputFd_, terminal::LineEnd.data(), terminal::LineEnd.size());
  }
  // End by the same signal, with its default action.
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);
  errno = savedErrno;
}

}  // namespace vorlix
