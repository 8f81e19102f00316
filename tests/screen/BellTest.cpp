// The bell's tones, silences and pauses, and the seconds since midnight.
#include <gtest/gtest.h>

#include "support/ScreenRig.h"

namespace vorlix {
namespace {

using testsupport::ScreenRig;
using Calls = std::vector<std::string>;

// Each call opens with nosound, even for a count of 0 or -1, and the pause falls only between
// tones. A count of 2 therefore gives three delays of 30, tone, pause, tone, and none after the
// last nosound.
TEST(Beep, SoundsBellCountTonesWithPausesBetween) {
  struct Case {
    int count;
    Calls calls;
  };
  const Case cases[] = {
      {0, {"nosound"}},
      {-1, {"nosound"}},
      {1, {"nosound", "sound 440", "delay 30", "nosound"}},
      {2, {"nosound", "sound 440", "delay 30", "nosound", "delay 30", "sound 440", "delay 30", "nosound"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ScreenRig rig;
    rig.lib.BellCount = c.count;
    rig.lib.BellFrequency = 440;
    rig.lib.BellDuration = 30;
    rig.lib.Beep();
    EXPECT_EQ(rig.speaker.calls, c.calls);
  }
}

// Nothing is set on the rig here, so this pins the bell settings a new lib starts with.
TEST(Beep, IsSilentWithTheLoadSettings) {
  ScreenRig rig;
  rig.lib.Beep();
  EXPECT_EQ(rig.speaker.calls, Calls{"nosound"});
}

TEST(SecondsToday, CountsWholeSecondsFromMidnight) {
  struct Case {
    LocalDateTime now;
    std::int32_t seconds;
  };
  // 13:45:30 is 46800 + 2700 + 30 = 49530; the trailing 99 must not round a second up.
  const Case cases[] = {
      {{1994, 12, 31, 0, 0, 0, 99}, 0},
      {{1994, 12, 31, 13, 45, 30, 99}, 49530},
      {{2024, 2, 29, 23, 59, 59, 99}, 86399},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ScreenRig rig;
    rig.clock.Set(c.now);
    EXPECT_EQ(rig.lib.SecondsToday(), c.seconds);
  }
}

}  // namespace
}  // namespace vorlix
