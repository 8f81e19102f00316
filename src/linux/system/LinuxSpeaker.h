// LinuxSpeaker: a tone rings the front-end's bell, at most once in a tenth
// of a second (a beep of several tones rings once); silence does nothing; a
// pause flushes the screen and sleeps, unless the front-end does not pause.
#pragma once

#include <chrono>
#include <functional>

#include "common/platform/FrontEnd.h"
#include "common/platform/Speaker.h"

namespace vorlix {

class LinuxSpeaker : public Speaker {
 public:
  using SteadyClock = std::chrono::steady_clock;

  explicit LinuxSpeaker(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

  void Sound(unsigned hertz) override;
  void NoSound() override {}
  void Delay(unsigned milliseconds) override;

  // The shortest time between two bells.
  static constexpr std::chrono::milliseconds BellInterval{100};
  // The clock that paces the bell (a test puts in its own).
  std::function<SteadyClock::time_point()> Now = [] { return SteadyClock::now(); };

 private:
  FrontEnd& frontEnd_;
  bool rang_ = false;
  SteadyClock::time_point lastTone_{};
};

}  // namespace vorlix
