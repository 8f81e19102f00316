// LinuxClock: clock_gettime and localtime_r; the wait is a sleep.
#include "linux/system/LinuxClock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace vorlix {

LocalDateTime LinuxClock::Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (!haveLast_ || now.tv_sec != lastSecond_) {
    tm local{};
    if (::localtime_r(&now.tv_sec, &local) == nullptr) return LocalDateTime{};
    last_.year = local.tm_year + 1900;
    last_.month = local.tm_mon + 1;
    last_.day = local.tm_mday;
    last_.hour = local.tm_hour;
    last_.minute = local.tm_min;
    // A leap second (60) is held to the last second of the minute.
    last_.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    lastSecond_ = now.tv_sec;
    haveLast_ = true;
  }
  LocalDateTime result = last_;
  result.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return result;
}

void LinuxClock::Wait(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace vorlix
