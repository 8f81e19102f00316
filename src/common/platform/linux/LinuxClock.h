// LinuxClock: the system clock in local time, to the hundredth of a second.
#pragma once

#include "common/platform/Clock.h"

namespace vorlix {

class LinuxClock : public Clock {
 public:
  LocalDateTime Now() override;
};

}  // namespace vorlix
