// LinuxRunControl: what stops a run on Linux. SIGINT, SIGTERM, SIGHUP and
// SIGQUIT (from outside, or Ctrl-C and Ctrl-\ once the terminal's signal keys
// work during an automatic run) no longer end the program in their handler:
// the first one is kept as the stop (StopSignal) and wakes a key wait
// (WakeFd); the run then stops before its next deletion, writes what it did
// and returns to main, which ends the process by that signal
// (RaiseWithDefaultAction) once the terminal is restored and the output
// written. A second one of these signals ends the process at once, by the
// handler that was there before (the terminal's restore) or by the default
// action: a run stuck in a write can still be killed. A signal that the
// caller ignores (nohup) stays ignored.
//
// The output's part: OutputFailed() once a write of the console's output or
// of the records failed; FlushOutput() writes the stream's lines and the
// records now, and has a stopped terminal's picture drawn again after its
// continue.
#pragma once

#include <signal.h>

#include <array>
#include <atomic>

#include "common/platform/FrontEnd.h"
#include "common/platform/RunControl.h"

namespace vorlix {

class StdoutRecords;
class StreamFrontEnd;
class TerminalFrontEnd;

class LinuxRunControl : public RunControl {
 public:
  LinuxRunControl() = default;
  ~LinuxRunControl() override;
  LinuxRunControl(const LinuxRunControl&) = delete;
  LinuxRunControl& operator=(const LinuxRunControl&) = delete;

  // The outputs whose failures and buffers this control sees. `stream` or
  // `terminal` is the front-end itself when it is one; `records` may be null.
  void Watch(FrontEnd& frontEnd, StreamFrontEnd* stream, TerminalFrontEnd* terminal, StdoutRecords* records);

  // Installs the handlers over whatever is there (the terminal modes' own);
  // only one control is installed at a time. Uninstall() puts the previous
  // handlers back; a signal that came meanwhile is kept in StopSignal().
  bool Install();
  void Uninstall();

  // RunControl
  int StopSignal() const override { return stop_.load(std::memory_order_relaxed); }
  bool OutputFailed() const override;
  void FlushOutput() override;

  // The read end of a pipe that gets a byte when the stop comes, for a key
  // wait to poll; -1 when not installed.
  int WakeFd() const { return wake_[0]; }

  static constexpr int Signals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

 private:
  static void OnSignal(int sig, siginfo_t* info, void* context);

  std::atomic<int> stop_{0};
  static_assert(std::atomic<int>::is_always_lock_free);
  int wake_[2] = {-1, -1};
  bool installed_ = false;
  std::array<struct sigaction, 4> previous_{};
  std::array<bool, 4> replaced_{};
  FrontEnd* frontEnd_ = nullptr;
  StreamFrontEnd* stream_ = nullptr;
  TerminalFrontEnd* terminal_ = nullptr;
  StdoutRecords* records_ = nullptr;
};

}  // namespace vorlix
