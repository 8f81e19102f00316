// LinuxKeySource: the keyboard on standard input (a terminal in raw mode, a
// pipe or a file). The bytes go through a KeyDecoder; the screen is flushed
// before every wait. At the end of the input every further key is Esc, so a
// script that runs out of answers abandons the run.
//
// Job control, once SetJobControl gave it the terminal's modes: Ctrl-Z (key
// 26) typed on the terminal stops the program instead of being a key, and
// after every continue, the wait calls the resume action (which redraws the
// screen) and goes on waiting for the same key. Once the questions are over
// (QuestionsOver), the terminal's own signal keys work again (Ctrl-C,
// Ctrl-\ and Ctrl-Z raise their signals), and no key is read.
//
// A paste on the terminal (bracketed by the terminal's markers) is dropped
// as it comes, unless PastesAreKeys(true) let it read as typed keys.
//
// A stop (SetStop: a signal that asked the program to stop) ends every key
// wait at once with Esc, and every later one too.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "common/platform/FrontEnd.h"
#include "common/platform/KeySource.h"
#include "common/platform/RunControl.h"
#include "linux/terminal/KeyDecoder.h"
#include "linux/terminal/TerminalModes.h"

namespace vorlix {

class LinuxKeySource : public KeySource {
 public:
  // `term` is TERM (nothing when unset); `typeAhead` holds bytes that were
  // read before the keyboard was set up (while the terminal was asked for its
  // cursor position) and come first. Whether `inputFd` is a terminal decides
  // how a line feed is taken.
  LinuxKeySource(int inputFd, FrontEnd& frontEnd, const std::optional<std::string>& term,
                 std::string_view typeAhead = {});

  bool KeyWaiting() override;
  KeyPress ReadKey() override;
  // On a terminal: drops the keys waiting in the decoder and in the
  // terminal's input queue.
  void DiscardWaiting() override;
  // No key is read from now on: the terminal (with job control) gets its
  // signal keys back.
  void QuestionsOver() override;
  void PastesAreKeys(bool on) override { decoder_.KeepPastes(on); }

  // The modes whose Suspend() a Ctrl-Z calls and whose ContinueFd() the
  // wait watches; `resumed` runs in the wait after every continue.
  void SetJobControl(TerminalModes& modes, std::function<void()> resumed);
  // For a run that reads no key at all: the terminal is never touched, not
  // even to drop what was typed ahead (that stays for the shell, and from
  // the background the flush would stop the program).
  void LeaveTerminalAlone() { leaveTerminal_ = true; }
  // The stop that ends the waits, and a descriptor that becomes readable
  // when it comes (-1: none, the wait is woken by the signal alone).
  void SetStop(const RunControl& run, int wakeFd);

  bool AtEnd() const { return ended_; }
  const KeyDecoder& Decoder() const { return decoder_; }

 private:
  using SteadyClock = std::chrono::steady_clock;

  // Waits for input at most `timeoutMs` (-1: without limit) and feeds what
  // came to the decoder; false when the time ran out.
  bool ReadInput(int timeoutMs);
  void Feed(std::string_view bytes);
  void EndOfInput();
  // Forces a held sequence once the wait time has passed since it came.
  void ForceIfDue();
  int RemainingWait() const;
  // Takes the Ctrl-Z keys at the front of the decoded keys and stops the
  // program at each; a Ctrl-Z that cannot stop it stays a key.
  void SuspendOnCtrlZ();
  // Runs the resume action when a continue came.
  void CheckContinued();
  bool Stopped() const { return run_ != nullptr && run_->StopSignal() != 0; }

  int fd_;
  bool terminal_;
  bool leaveTerminal_ = false;
  TerminalModes* modes_ = nullptr;
  std::function<void()> resumed_;
  const RunControl* run_ = nullptr;
  int wakeFd_ = -1;
  FrontEnd& frontEnd_;
  KeyDecoder decoder_;
  bool ended_ = false;
  SteadyClock::time_point holdingSince_{};
};

}  // namespace vorlix
