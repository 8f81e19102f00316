// LinuxClock: the system clock in local time, to the hundredth of a second,
// and waits that sleep.
#pragma once

#include <ctime>

#include "common/platform/Clock.h"

namespace vorlix {

class LinuxClock : public Clock {
 public:
  void Wait(unsigned milliseconds) override;

  LocalDateTime Now() override;

 private:
  // The local time of the second read last: a scan reads the clock once per
  // file, thousands of times within one second.
  std::time_t lastSecond_ = 0;
  bool haveLast_ = false;
  LocalDateTime last_;
};

}  // namespace vorlix
