// The colour stack: all four bytes saved and restored in order, each entry
// a block of the heap budget, and the two error 217 reports.
#include <gtest/gtest.h>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorCodes.h"
#include "support/ScreenRig.h"

namespace vorlix {
namespace {

using testsupport::ScreenRig;

struct ColourSet {
  std::uint8_t standard, enhanced, active, current;
  friend bool operator==(const ColourSet&, const ColourSet&) = default;
};

ColourSet Colours(const ScreenLibrary& lib) {
  return ColourSet{lib.StandardColor, lib.EnhancedColor, lib.SGActiveColor, lib.CurrentAttr()};
}

void Set(ScreenLibrary& lib, ColourSet set) {
  lib.StandardColor = set.standard;
  lib.EnhancedColor = set.enhanced;
  lib.SGActiveColor = set.active;
  lib.SetCurrentAttr(set.current);
}

TEST(ColorStack, PopRestoresAllFourBytesNewestFirst) {
  ScreenRig rig;
  rig.heap.SetBudget(1000);
  const ColourSet first{0x0E, 0x07, 0x4F, 0x1B};  // the console's attribute differs from the SAY colour
  const ColourSet second{0x71, 0x17, 0x00, 0x2C};
  Set(rig.lib, first);
  rig.lib.PushColors();
  Set(rig.lib, second);
  rig.lib.PushColors();
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 1000 - 2 * sizeof(ColorStackEntry));

  rig.lib.SetColors(15, 4, 0, 3);
  rig.lib.SGActiveColor = 0x5A;
  rig.lib.PopColors();
  EXPECT_EQ(Colours(rig.lib), second);
  EXPECT_EQ(rig.console.Attribute(), 0x2C);
  rig.lib.SetColors(1, 2, 3, 4);
  rig.lib.PopColors();
  EXPECT_EQ(Colours(rig.lib), first);
  EXPECT_TRUE(rig.lib.ColorStackEmpty());
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 1000u);
}

TEST(ColorStack, PopOnAnEmptyStackReportsError217) {
  ScreenRig rig;
  try {
    rig.lib.PopColors();
    FAIL() << "PopColors returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, error_code::InsufficientMemory);
  }
  EXPECT_EQ(rig.errors.ErrorCode, error_code::InsufficientMemory);
  EXPECT_EQ(rig.errors.ErrorText, "Empty Colors Stack [PopColors]");
}

TEST(ColorStack, PushNeedsABlockLargerThanTheEntry) {
  ScreenRig rig;
  // One byte more than the entry is enough, once.
  rig.heap.SetBudget(sizeof(ColorStackEntry) + 1);
  rig.lib.PushColors();
  EXPECT_FALSE(rig.lib.ColorStackEmpty());
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 1u);
  rig.lib.PopColors();

  // Exactly the entry's size is a shortage.
  rig.heap.SetBudget(sizeof(ColorStackEntry));
  try {
    rig.lib.PushColors();
    FAIL() << "PushColors returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, error_code::InsufficientMemory);
  }
  EXPECT_EQ(rig.errors.ErrorCode, error_code::InsufficientMemory);
  EXPECT_EQ(rig.errors.ErrorText, "[PushColors]");
  EXPECT_TRUE(rig.lib.ColorStackEmpty());
  EXPECT_EQ(rig.heap.LargestFreeBlock(), sizeof(ColorStackEntry));
}

}  // namespace
}  // namespace vorlix
