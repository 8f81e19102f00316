// The editor's bell and the seconds since midnight.
#include "screen/ScreenLibrary.h"

namespace vorlix {

void ScreenLibrary::Beep() {
  speaker_.NoSound();
  for (int i = 0; i < BellCount; ++i) {
    speaker_.Sound(BellFrequency);
    speaker_.Delay(BellDuration);
    speaker_.NoSound();
    if (i + 1 < BellCount) speaker_.Delay(BellDuration);
  }
}

std::int32_t ScreenLibrary::SecondsToday() {
  // There is no firmware tick count: the whole seconds come from the local time.
  const LocalDateTime now = clock_.Now();
  return static_cast<std::int32_t>(now.hour) * 3600 + now.minute * 60 + now.second;
}

}  // namespace vorlix
