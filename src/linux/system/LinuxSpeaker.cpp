// LinuxSpeaker: the bell and real pauses.
#include "linux/system/LinuxSpeaker.h"

#include <thread>

namespace vorlix {

void LinuxSpeaker::Sound(unsigned hertz) {
  if (hertz == 0) return;  // a tone of 0 Hz is no tone
  const SteadyClock::time_point now = Now();
  if (rang_ && now - lastTone_ < BellInterval) return;
  rang_ = true;
  lastTone_ = now;
  frontEnd_.Tone();
}

void LinuxSpeaker::Delay(unsigned milliseconds) {
  if (!frontEnd_.Pauses()) return;
  frontEnd_.Flush();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace vorlix
