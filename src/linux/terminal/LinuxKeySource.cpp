// LinuxKeySource: poll and read standard input, decode, Esc at the end.
#include "linux/terminal/LinuxKeySource.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "common/keyboard/KeyCodes.h"

namespace vorlix {
namespace {

constexpr KeyPress EscPress{Key::Esc, 0};
// How many reads DiscardWaiting makes at most of what has come: the keys
// typed on and on must not hold it.
constexpr int MaxDiscardReads = 16;

}  // namespace

LinuxKeySource::LinuxKeySource(int inputFd, FrontEnd& frontEnd, const std::optional<std::string>& term,
                               std::string_view typeAhead)
    : fd_(inputFd),
      terminal_(::isatty(inputFd) == 1),
      frontEnd_(frontEnd),
      decoder_(term, terminal_ ? KeyDecoder::Input::Terminal : KeyDecoder::Input::Pipe) {
  Feed(typeAhead);
}

void LinuxKeySource::SetJobControl(TerminalModes& modes, std::function<void()> resumed) {
  modes_ = &modes;
  resumed_ = std::move(resumed);
}

void LinuxKeySource::SetStop(const RunControl& run, int wakeFd) {
  run_ = &run;
  wakeFd_ = wakeFd;
}

void LinuxKeySource::QuestionsOver() {
  if (modes_ != nullptr) modes_->EnableSignalKeys();
}

bool LinuxKeySource::KeyWaiting() {
  // Stopped: the Esc that ReadKey gives is waiting.
  if (Stopped()) return true;
  CheckContinued();
  SuspendOnCtrlZ();
  if (decoder_.HasKey() || ended_ || frontEnd_.OutputError() != 0) return true;
  ReadInput(0);
  if (!decoder_.HasKey()) ForceIfDue();
  SuspendOnCtrlZ();
  CheckContinued();
  return decoder_.HasKey() || ended_;
}

void LinuxKeySource::DiscardWaiting() {
  if (!terminal_ || leaveTerminal_) return;
  // What has come is read first, so that the end of a paste among it is
  // seen before the rest goes.
  for (int reads = 0; reads < MaxDiscardReads && !ended_; ++reads) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1 || (p.revents & POLLIN) == 0) break;
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    decoder_.Push(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  ::tcflush(fd_, TCIFLUSH);
  decoder_.Discard();
}

void LinuxKeySource::SuspendOnCtrlZ() {
  // From a pipe, the byte 26 is a key like any other.
  if (!terminal_ || modes_ == nullptr) return;
  while (decoder_.HasKey()) {
    const KeyPress key = decoder_.Peek();
    if (key.ch != Key::CtrlZ || key.scan != 0) return;
    // Whatever is pending is shown first: the terminal is handed back with
    // the picture the user saw and the cursor where it stands.
    frontEnd_.AwaitingKey();
    if (!modes_->Suspend()) return;
    decoder_.Take();
    CheckContinued();
  }
}

void LinuxKeySource::CheckContinued() {
  if (modes_ != nullptr && modes_->TakeContinued() && resumed_) resumed_();
}

KeyPress LinuxKeySource::ReadKey() {
  // What the program asks is sent before an answer is taken, even one typed
  // ahead; an answer to a question that could not be shown is Esc, so that
  // a run whose output fails (a full disk, a closed output) deletes nothing
  // more.
  frontEnd_.AwaitingKey();
  for (;;) {
    // A signal asked the program to stop: the question is abandoned, and
    // the program ends as the signal asks.
    if (Stopped()) return EscPress;
    CheckContinued();
    SuspendOnCtrlZ();
    if (frontEnd_.OutputError() != 0) return EscPress;
    if (decoder_.HasKey()) return decoder_.Take();
    if (ended_) return EscPress;
    if (decoder_.Holding()) {
      // A lone Esc (or the start of a sequence): more bytes within the wait
      // time continue it, otherwise it stands as it is.
      const int wait = RemainingWait();
      if (wait == 0) {
        decoder_.Force();
        continue;
      }
      frontEnd_.AwaitingKey();
      if (ReadInput(wait)) ForceIfDue();
    } else {
      frontEnd_.AwaitingKey();
      ReadInput(-1);
    }
  }
}

bool LinuxKeySource::ReadInput(int timeoutMs) {
  // The continue pipe and the stop's wake-up pipe wake the wait, so that a
  // continue or a stop that comes just before the poll is not missed.
  pollfd p[3] = {{fd_, POLLIN, 0},
                 {modes_ != nullptr ? modes_->ContinueFd() : -1, POLLIN, 0},
                 {run_ != nullptr ? wakeFd_ : -1, POLLIN, 0}};
  const int ready = ::poll(p, 3, timeoutMs);
  if (ready < 0) {
    // A signal: the caller looks again (and computes its wait anew).
    if (errno != EINTR && errno != EAGAIN) EndOfInput();
    return false;
  }
  if (ready == 0) return true;
  // Only the continue or the stop: the caller looks again.
  if (p[0].revents == 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  } else if (n == 0) {
    EndOfInput();
  } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
    // EIO when the terminal has gone away, and every other failure.
    EndOfInput();
  }
  return false;
}

void LinuxKeySource::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  decoder_.Push(bytes);
  if (decoder_.Holding()) holdingSince_ = SteadyClock::now();
}

void LinuxKeySource::EndOfInput() {
  ended_ = true;
  decoder_.Force();  // a lone Esc at the very end is still Esc
}

void LinuxKeySource::ForceIfDue() {
  if (decoder_.Holding() && RemainingWait() == 0) decoder_.Force();
}

int LinuxKeySource::RemainingWait() const {
  const auto elapsed = SteadyClock::now() - holdingSince_;
  const auto left = decoder_.WaitTime() - elapsed;
  if (left <= SteadyClock::duration::zero()) return 0;
  // Rounded up, so that the wait never ends a moment too early.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace vorlix
