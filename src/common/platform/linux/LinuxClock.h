// LinuxClock: the system clock in local time, to the hundredth of a second,
// and waits that sleep.
#pragma once

#include "common/platform/Clock.h"

namespace vorlix {

class LinuxClock : public Clock {
 public:
  void Wait(unsigned milliseconds) override;

  LocalDateTime Now() override;
};

}  // namespace vorlix
