// LinuxKeySource: the keyboard on standard input (a terminal in raw mode, a
// pipe or a file). The bytes go through a KeyDecoder; the screen is flushed
// before every wait. At the end of the input every further key is Esc, so a
// script that runs out of answers abandons the run.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "common/platform/FrontEnd.h"
#include "common/platform/KeySource.h"
#include "linux/terminal/KeyDecoder.h"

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

  int fd_;
  FrontEnd& frontEnd_;
  KeyDecoder decoder_;
  bool ended_ = false;
  SteadyClock::time_point holdingSince_{};
};

}  // namespace vorlix
