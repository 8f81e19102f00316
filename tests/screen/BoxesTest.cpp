// Framed boxes: the five frames, style 0 and invalid styles, the shadow at
// the screen's edges, the title, the growth from the centre, and what a box
// puts back (window, cursor, ZeroBasedCoords).
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ScreenRig.h"

namespace vorlix {
namespace {

using testsupport::ScreenRig;

// Growth shows up only as delays, so counting them tells whether a box was animated. rfind with
// position 0 tests for the prefix "delay " whatever its duration.
int Delays(const ScreenRig& rig) {
  return static_cast<int>(std::count_if(rig.speaker.calls.begin(), rig.speaker.calls.end(),
                                        [](const std::string& c) { return c.rfind("delay ", 0) == 0; }));
}

// Everything outside the rectangle still holds the fill ('x' in 0x07).
void ExpectUntouchedOutside(const ScreenRig& rig, int left, int top, int right, int bottom) {
  // The assertion inside returns from this helper at the first wrong cell, so a stray paint gives
  // one message rather than up to 2000; the calling test carries on. The rig must have been filled
  // with 'x' in 0x07 before the box was painted.
  for (int row = 1; row <= rig.screen.Rows(); ++row)
    for (int col = 1; col <= TextScreen::Columns; ++col) {
      if (col >= left && col <= right && row >= top && row <= bottom) continue;
      ASSERT_EQ(rig.screen.At(row, col), (Cell{'x', 0x07})) << "row " << row << " col " << col;
    }
}

TEST(PaintBox, DrawsTheFramesOfEachStyle) {
  struct Case {
    std::uint8_t style;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  // Expected rows are six columns wide because the box spans columns 3 to 8. For 0x86 the check
  // outside the box is what proves that bit 7 brought no shadow along with the fallback frame.
  const Case cases[] = {
      {1, "┌────┐", "│    │", "└────┘"},
      {2, "╔════╗", "║    ║", "╚════╝"},
      {3, "█▀▀▀▀█", "█    █", "█▄▄▄▄█"},
      {4, "╓────╖", "║    ║", "╙────╜"},
      {5, "╒════╕", "│    │", "╘════╛"},
      {0, "      ", "      ", "      "},  // no frame, the inside still blanked
      // Invalid styles are a single frame, and bit 7 then asks for no shadow.
      {6, "┌────┐", "│    │", "└────┘"},
      {0x3F, "┌────┐", "│    │", "└────┘"},
      {0x86, "┌────┐", "│    │", "└────┘"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int{c.style});
    ScreenRig rig;
    rig.Fill('x', 0x07);
    rig.lib.StandardColor = 0x1F;
    rig.lib.PaintBox(3, 2, 8, 5, c.style, "");
    EXPECT_EQ(rig.Text(2, 3, 8), c.top);
    EXPECT_EQ(rig.Text(3, 3, 8), c.middle);
    EXPECT_EQ(rig.Text(4, 3, 8), c.middle);
    EXPECT_EQ(rig.Text(5, 3, 8), c.bottom);
    for (int row = 2; row <= 5; ++row)
      for (int col = 3; col <= 8; ++col) EXPECT_EQ(rig.screen.At(row, col).attr, 0x1F) << row << "," << col;
    ExpectUntouchedOutside(rig, 3, 2, 8, 5);
    EXPECT_EQ(rig.console.Attribute(), 0x1F);  // the console takes the SAY colour
  }
}

// With BoxClearInside off, the frame cells take the new colour while the inside keeps both its
// characters and its attribute, hence 0x07 at column 4 and 0x1F at the right edge, column 8.
TEST(PaintBox, LeavesTheInsideWhenNotAskedToClearIt) {
  ScreenRig rig;
  rig.Fill('x', 0x07);
  rig.lib.BoxClearInside = false;
  rig.lib.StandardColor = 0x1F;
  rig.lib.PaintBox(3, 2, 8, 4, 1, "");
  EXPECT_EQ(rig.Text(2, 3, 8), "┌────┐");
  EXPECT_EQ(rig.Text(3, 3, 8), "│xxxx│");
  EXPECT_EQ(rig.screen.At(3, 4).attr, 0x07);
  EXPECT_EQ(rig.screen.At(3, 8).attr, 0x1F);
}

// Style 0x82 is frame 2 with bit 7 asking for the shadow. The side strip covers the two columns
// right of the box, from top + 1 to bottom + 1, in ShadowColor; the strip below runs from left + 2
// to right + 2 in 0x08. Both are cut at column 80 and the last row: with right = 79 the side is
// one column wide, with right = 80 it is gone, and a box at columns 79 to 80 would start its lower
// strip at 81, so it has no shadow.
TEST(PaintBox, ShadowDependsOnTheRightEdgeAndTheLastRow) {
  struct Span {
    int row, from, to;
    std::uint8_t attr;
  };
  struct Case {
    const char* name;
    int left, top, right, bottom;
    std::vector<Span> shadow;  // in painting order
  };
  const Case cases[] = {
      {"right <= 78", 5, 2, 20, 5,
       {{3, 21, 22, 0x03}, {4, 21, 22, 0x03}, {5, 21, 22, 0x03}, {6, 21, 22, 0x03}, {6, 7, 22, 0x08}}},
      {"right = 79", 60, 2, 79, 5,
       {{3, 80, 80, 0x03}, {4, 80, 80, 0x03}, {5, 80, 80, 0x03}, {6, 80, 80, 0x03}, {6, 62, 80, 0x08}}},
      {"right = 80", 60, 2, 80, 5, {{6, 62, 80, 0x08}}},
      {"bottom = last row", 5, 20, 20, 25,
       {{21, 21, 22, 0x03}, {22, 21, 22, 0x03}, {23, 21, 22, 0x03}, {24, 21, 22, 0x03}, {25, 21, 22, 0x03}}},
      {"narrow", 10, 3, 11, 6,
       {{4, 12, 13, 0x03}, {5, 12, 13, 0x03}, {6, 12, 13, 0x03}, {7, 12, 13, 0x03}, {7, 12, 13, 0x08}}},
      {"two columns at the edge", 79, 2, 80, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRig rig;
    rig.Fill('x', 0x07);
    rig.lib.StandardColor = 0x1F;
    rig.lib.ShadowColor = 0x03;
    rig.lib.PaintBox(c.left, c.top, c.right, c.bottom, 0x82, "");

    // A model of the screen's attributes, row after row from index 0, while rows and columns count
    // from 1: row 2, column 3 is index 82. The helper returns a reference so that the loops below
    // can write through it.
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(25 * 80), 0x07);
    auto at = [&](int row, int col) -> std::uint8_t& {
      return expected[static_cast<std::size_t>((row - 1) * 80 + col - 1)];
    };
    for (int row = c.top; row <= c.bottom; ++row)
      for (int col = c.left; col <= c.right; ++col) at(row, col) = 0x1F;
    // Order matters, since later spans overwrite earlier ones: in the first case row 6, columns 21
    // and 22 get 0x03 and then end as 0x08.
    for (const Span& s : c.shadow)
      for (int col = s.from; col <= s.to; ++col) at(s.row, col) = s.attr;

    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        const Cell cell = rig.screen.At(row, col);
        ASSERT_EQ(cell.attr, at(row, col)) << "row " << row << " col " << col;
        // The shadow changes attributes only.
        if (col < c.left || col > c.right || row < c.top || row > c.bottom) {
          ASSERT_EQ(cell.ch, 'x');
        }
      }
  }
}

TEST(PaintBox, CentresTheTitleOnTheTopRowAndCutsALongOne) {
  struct Case {
    int left, right;
    const char* title;
    const char* top;  // columns left..right+1
  };
  // In 10 to 30 the title "Menu" starts at column 19, with eight line cells before it and seven
  // after, so an odd cell left over goes to the left. In 10 to 15 the cut leaves five characters,
  // which fill columns 11 to 15 and replace the right corner. The extra column read past the right
  // edge shows that no title spills out of its box.
  const Case cases[] = {
      {10, 30, "Menu", "┌────────Menu───────┐x"},
      {10, 20, "abc", "┌───abc───┐x"},
      {10, 15, "ABCDEFGHIJ", "┌ABCDEx"},  // cut to right - left, from left + 1
      {10, 10, "A", "┐x"},                // no room; the last corner drawn wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScreenRig rig;
    rig.Fill('x', 0x07);
    rig.lib.StandardColor = 0x4E;
    rig.lib.PaintBox(c.left, 2, c.right, 4, 1, c.title);
    EXPECT_EQ(rig.Text(2, c.left, c.right + 1), c.top);
    for (int col = c.left; col <= c.right; ++col) EXPECT_EQ(rig.screen.At(2, col).attr, 0x4E) << col;
  }
}

TEST(PaintBox, ABoxReachingPastTheScreenIsClippedNotWrapped) {
  ScreenRig rig;
  rig.Fill('x', 0x07);
  // The title may use 85 - 75 = 10 characters from column 76, of which only the five up to column
  // 80 are visible. The right and bottom edges lie off the screen, so no closing frame appears,
  // and columns 81 to 85 must not turn up at the start of the next row.
  rig.lib.PaintBox(75, 23, 85, 27, 0x81, "A title past the edge");
  EXPECT_EQ(rig.Text(23, 74, 80), "x┌A tit");  // the title cut to 10, clipped at 80
  EXPECT_EQ(rig.Text(24, 74, 80), "x│     ");
  EXPECT_EQ(rig.Text(25, 74, 80), "x│     ");
  ExpectUntouchedOutside(rig, 75, 23, 80, 25);
}

TEST(DrawBox, GrowsFromTheCentreInAboutTenStepsThenDrawsTheBox) {
  ScreenRig rig;
  rig.lib.StandardColor = 0x1E;
  struct Box {
    int left, top, right, bottom;
  };
  std::vector<Box> steps;
  // The hook runs during each delay, while that step's frame is still on the screen, so it can
  // measure the growing box. Style 5 has 0xD5 as its top left corner and 0xBE as its bottom right
  // one; exactly one of each means the previous frame has been removed.
  rig.speaker.onDelay = [&] {
    Box box{0, 0, 0, 0};
    int corners = 0;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        const std::uint8_t ch = rig.screen.At(row, col).ch;
        if (ch == 0xD5) box.left = col, box.top = row, ++corners;
        if (ch == 0xBE) box.right = col, box.bottom = row, ++corners;
      }
    EXPECT_EQ(corners, 2) << "each step blanks the one before";
    steps.push_back(box);
  };
  rig.lib.DrawBox(1, 1, 79, 7, 0x45, "Title");

  // One delay per recorded step and no other speaker call; 20 is the delay in force when
  // ExplodeDelay is not set.
  EXPECT_EQ(rig.speaker.calls, std::vector<std::string>(steps.size(), "delay 20"));
  EXPECT_GE(steps.size(), 9u);
  EXPECT_LE(steps.size(), 11u);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].left, 36);
  EXPECT_EQ(steps[0].right, 43);
  EXPECT_EQ(steps[0].top, 3);
  EXPECT_EQ(steps[0].bottom, 4);
  // Columns must widen on both sides at every step, but rows may stand still: seven rows offer too
  // few positions for about ten steps. No step may reach beyond the final box.
  for (std::size_t i = 1; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(steps[i].left, steps[i - 1].left);
    EXPECT_GT(steps[i].right, steps[i - 1].right);
    EXPECT_LE(steps[i].top, steps[i - 1].top);
    EXPECT_GE(steps[i].bottom, steps[i - 1].bottom);
    EXPECT_GE(steps[i].left, 1);
    EXPECT_LE(steps[i].right, 79);
    EXPECT_GE(steps[i].top, 1);
    EXPECT_LE(steps[i].bottom, 7);
  }

  // The box is 79 columns wide: two corners, the five letters of the title and 36 line cells on
  // either side. The title therefore covers columns 38 to 42, whose colour is checked below.
  const std::string edge36 = [] {
    std::string s;
    for (int i = 0; i < 36; ++i) s += "═";
    return s;
  }();
  std::string bottom = "╘";
  for (int i = 0; i < 77; ++i) bottom += "═";
  bottom += "╛ ";
  EXPECT_EQ(rig.Text(1), "╒" + edge36 + "Title" + edge36 + "╕ ");
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(rig.Text(row), "│" + std::string(77, ' ') + "│ ") << row;
  EXPECT_EQ(rig.Text(7), bottom);
  EXPECT_EQ(rig.Trimmed(8), "");
  for (int col = 38; col <= 42; ++col) EXPECT_EQ(rig.screen.At(1, col).attr, 0x1E) << col;

  // Without bit 6 the same box is drawn at once, to the same cells.
  ScreenRig once;
  once.lib.StandardColor = 0x1E;
  once.lib.DrawBox(1, 1, 79, 7, 0x05, "Title");
  EXPECT_TRUE(once.speaker.calls.empty());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(once.screen.ReadRun(row, 1, 80), rig.screen.ReadRun(row, 1, 80)) << row;
}

TEST(DrawBox, ExplodeModeDecidesWhichBoxesGrow) {
  struct Case {
    std::uint8_t mode;
    std::uint8_t style;
    bool grows;
  };
  // Mode 0 grows a box whether or not bit 6 is set, mode 2 only with bit 6, and modes 1, 3 and 255
  // not even then. The test above, which leaves the mode alone, sees 0x45 grow and 0x05 not, as
  // mode 2 does here.
  const Case cases[] = {
      {0, 0x05, true}, {0, 0x45, true}, {1, 0x45, false}, {2, 0x05, false},
      {2, 0x45, true}, {3, 0x45, false}, {255, 0x45, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " style " << int{c.style});
    ScreenRig rig;
    rig.lib.ExplodeMode = c.mode;
    rig.lib.ExplodeDelay = 7;
    rig.lib.DrawBox(5, 3, 40, 12, c.style, "");
    EXPECT_EQ(Delays(rig) > 0, c.grows);
    for (const std::string& call : rig.speaker.calls) EXPECT_EQ(call, "delay 7");
    EXPECT_EQ(rig.Text(3, 5, 6), "╒═");  // bit 6 is not part of the style
    EXPECT_EQ(rig.Text(12, 39, 40), "═╛");
  }
}

TEST(DrawBox, PutsBackTheWindowTheCursorAndZeroBasedCoords) {
  ScreenRig rig;
  // The window and cursor are moved off their defaults so that a reset cannot pass for a restore.
  // The box's corner at row 2, column 3 lies outside this window, so its coordinates must count
  // from the screen's corner and not the window's.
  rig.console.SetWindow(10, 5, 50, 15);
  rig.console.MoveCursor(4, 3);
  rig.lib.ZeroBasedCoords = true;
  // Zero-based (row, column) pairs: rows 2 to 6, columns 3 to 21.
  rig.lib.DrawBox(1, 2, 5, 20, 0x45, "T");
  EXPECT_EQ(rig.Text(2, 2, 4), " ╒═");
  EXPECT_EQ(rig.Text(6, 20, 22), "═╛ ");
  // The box must really have grown, so that the checks below cover the state after the animated
  // path and not just after a plain paint.
  EXPECT_GT(Delays(rig), 0);
  EXPECT_TRUE(rig.lib.ZeroBasedCoords);
  EXPECT_EQ(rig.console.Window(), (WindowRect{10, 5, 50, 15}));
  EXPECT_EQ(rig.console.CursorColumn(), 4);
  EXPECT_EQ(rig.console.CursorRow(), 3);
}

TEST(DrawBox, CornersTheWrongWayRoundArePaintedOnce) {
  ScreenRig rig;
  // Left 40 lies beyond right 10, so there is no width to grow through, and bit 6 must not cause a
  // single delay.
  rig.lib.DrawBox(40, 3, 10, 8, 0x45, "");
  EXPECT_TRUE(rig.speaker.calls.empty());
}

}  // namespace
}  // namespace vorlix
