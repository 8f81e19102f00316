// Clock: the local date and time of the system, and a short wait for a loop
// that looks at something again and again.
#pragma once

namespace vorlix {

struct LocalDateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() = 0;
  // Lets about `milliseconds` pass (on Linux a real sleep), so that a wait
  // for a key or a time does not spin.
  virtual void Wait(unsigned milliseconds) = 0;
};

}  // namespace vorlix
