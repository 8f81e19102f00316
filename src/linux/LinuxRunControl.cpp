// LinuxRunControl: the stop signals' handler, its wake-up pipe, and the
// outputs' failures and flushes.
#include "linux/LinuxRunControl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "linux/system/DefaultAction.h"
#include "linux/system/StdoutRecords.h"
#include "linux/terminal/StreamFrontEnd.h"
#include "linux/terminal/TerminalFrontEnd.h"

namespace vorlix {
namespace {

// A signal handler gets no object: this is the one place where it finds the
// control whose stop it sets. It is set only while a control is installed.
std::atomic<LinuxRunControl*> installedControl{nullptr};
static_assert(std::atomic<LinuxRunControl*>::is_always_lock_free);

constexpr int IndexOf(int sig) {
  for (int i = 0; i < 4; ++i)
    if (LinuxRunControl::Signals[i] == sig) return i;
  return -1;
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : LinuxRunControl::Signals) sigaddset(&set, sig);
  sigaddset(&set, SIGTSTP);  // no stop in the middle of a handler
  return set;
}

}  // namespace

LinuxRunControl::~LinuxRunControl() { Uninstall(); }

void LinuxRunControl::Watch(FrontEnd& frontEnd, StreamFrontEnd* stream, TerminalFrontEnd* terminal,
                            StdoutRecords* records) {
  frontEnd_ = &frontEnd;
  stream_ = stream;
  terminal_ = terminal;
  records_ = records;
}

bool LinuxRunControl::Install() {
  if (installed_) return true;
  LinuxRunControl* none = nullptr;
  if (!installedControl.compare_exchange_strong(none, this)) return false;
  if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  installed_ = true;
  struct sigaction action{};
  action.sa_sigaction = &LinuxRunControl::OnSignal;
  action.sa_mask = StopSignalSet();
  // The program's own system calls go on after the handler: the stop is
  // looked at between deletions, not by interrupted calls.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  for (std::size_t i = 0; i < 4; ++i) {
    replaced_[i] = false;
    if (::sigaction(Signals[i], nullptr, &previous_[i]) != 0) continue;
    // A signal that the caller ignores (nohup) stays ignored.
    if (previous_[i].sa_handler == SIG_IGN) continue;
    replaced_[i] = ::sigaction(Signals[i], &action, nullptr) == 0;
  }
  return true;
}

void LinuxRunControl::Uninstall() {
  if (!installed_) return;
  const sigset_t block = StopSignalSet();
  sigset_t old;
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  for (std::size_t i = 0; i < 4; ++i)
    if (replaced_[i]) ::sigaction(Signals[i], &previous_[i], nullptr);
  installedControl.store(nullptr);
  installed_ = false;
  for (int& fd : wake_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // A signal that came meanwhile now takes its ordinary course through the
  // handlers put back.
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void LinuxRunControl::OnSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  LinuxRunControl* control = installedControl.load();
  int none = 0;
  if (control != nullptr && control->stop_.compare_exchange_strong(none, sig)) {
    // The first: the run stops at its next look, a key wait at once.
    if (control->wake_[1] >= 0) {
      const char byte = 's';
      [[maybe_unused]] const ssize_t n = ::write(control->wake_[1], &byte, 1);
    }
    errno = savedErrno;
    return;
  }
  // A second: the end at once, by the handler that was there before (which
  // restores the terminal and ends by the signal) or by the default action.
  const int i = IndexOf(sig);
  if (control != nullptr && i >= 0) {
    const struct sigaction& previous = control->previous_[static_cast<std::size_t>(i)];
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      if ((previous.sa_flags & SA_SIGINFO) != 0)
        previous.sa_sigaction(sig, info, context);
      else
        previous.sa_handler(sig);
    }
  }
  RaiseWithDefaultAction(sig);
  errno = savedErrno;
}

bool LinuxRunControl::OutputFailed() const {
  if (frontEnd_ != nullptr && frontEnd_->OutputError() != 0) return true;
  return records_ != nullptr && records_->OutputError() != 0;
}

void LinuxRunControl::FlushOutput() {
  if (stream_ != nullptr) stream_->Flush();
  if (terminal_ != nullptr) terminal_->TakeContinue();
  if (records_ != nullptr) records_->Flush();
}

}  // namespace vorlix
