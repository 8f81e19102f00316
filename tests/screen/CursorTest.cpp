// Cursor shapes on colour and monochrome screens, and the video start-up.
#include <gtest/gtest.h>

#include "support/ScreenRig.h"

namespace vorlix {
namespace {

using testsupport::ScreenRig;

// Each row gives the screen type and the three cursor shapes that VideoStartup must store for it.
TEST(VideoStartup, ChoosesTheShapesOfTheAdapter) {
  struct Case {
    bool monochrome;
    std::uint16_t normal, insert, startup;
  };
  const Case cases[] = {
      {false, TextScreen::ColourCursor, TextScreen::ColourInsertCursor, TextScreen::ColourCursor},
      {true, TextScreen::MonoCursor, TextScreen::MonoInsertCursor, TextScreen::MonoCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : "colour");
    ScreenRig rig(25, c.monochrome);
    // The fields start with values VideoStartup must replace, so each check below fails if it
    // leaves one of them alone.
    rig.lib.NormalCursor = rig.lib.InsertCursor = rig.lib.StartupCursor = 0;
    rig.lib.SnowCheck = rig.lib.ShadowBuffer = true;
    rig.lib.VideoStartup();
    EXPECT_EQ(rig.lib.NormalCursor, c.normal);
    EXPECT_EQ(rig.lib.InsertCursor, c.insert);
    EXPECT_EQ(rig.lib.StartupCursor, c.startup);
    EXPECT_FALSE(rig.lib.SnowCheck);
    EXPECT_FALSE(rig.lib.ShadowBuffer);

    // SetCursorShape chooses by SGInsert between the two stored shapes, so it depends on
    // VideoStartup having filled them.
    rig.lib.SGInsert = true;
    rig.lib.SetCursorShape();
    EXPECT_EQ(rig.screen.CursorShape(), c.insert);
    rig.lib.SGInsert = false;
    rig.lib.SetCursorShape();
    EXPECT_EQ(rig.screen.CursorShape(), c.normal);
  }
}

TEST(VideoStartup, RemembersTheShapeInForce) {
  ScreenRig colour;
  colour.lib.SetCursorType(0x0D0E);
  colour.lib.VideoStartup();
  EXPECT_EQ(colour.lib.StartupCursor, 0x0D0E);

  // A monochrome screen showing the colour default has the underline in force.
  ScreenRig mono(25, true);
  // The shape goes straight to the screen here, and StartupCursor still comes out as MonoCursor,
  // the same correction that ReadCursorType makes.
  mono.screen.SetCursorShape(TextScreen::ColourCursor);
  mono.lib.VideoStartup();
  EXPECT_EQ(mono.lib.StartupCursor, TextScreen::MonoCursor);
}

// The correction applies to what is read and not to the screen: with ColourCursor set on
// monochrome, the screen keeps that shape while ReadCursorType returns MonoCursor.
// ColourInsertCursor on monochrome is read back unchanged.
TEST(ReadCursorType, CorrectsOnlyTheColourDefaultOnMonochrome) {
  struct Case {
    bool monochrome;
    std::uint16_t set, read;
  };
  const Case cases[] = {
      {false, TextScreen::ColourCursor, TextScreen::ColourCursor},
      {false, TextScreen::MonoCursor, TextScreen::MonoCursor},
      {true, TextScreen::ColourCursor, TextScreen::MonoCursor},
      {true, TextScreen::MonoInsertCursor, TextScreen::MonoInsertCursor},
      {true, TextScreen::ColourInsertCursor, TextScreen::ColourInsertCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.monochrome ? "mono " : "colour ") << std::hex << c.set);
    ScreenRig rig(25, c.monochrome);
    rig.lib.SetCursorType(c.set);
    EXPECT_EQ(rig.screen.CursorShape(), c.set);
    EXPECT_EQ(rig.lib.ReadCursorType(), c.read);
  }
}

}  // namespace
}  // namespace vorlix
