// Cell output: SayAt's positions (window-relative, zero-based, row 0), the
// colour pairs of SetColors, and the attribute-only and save/restore writers.
#include <gtest/gtest.h>

#include "support/ScreenRig.h"

namespace vorlix {
namespace {

using testsupport::ScreenRig;

TEST(SayAt, WritesInTheSayColourAndPutsTheCursorAfterTheText) {
  ScreenRig rig;
  rig.lib.StandardColor = 0x1E;
  rig.lib.SayAt(5, 3, "Files: 12");
  // The nine characters fill columns 5 to 13, so the cursor lands on 14, and that cell keeps its
  // old attribute 0x07.
  EXPECT_EQ(rig.Text(3, 1, 14), "    Files: 12 ");
  for (int col = 5; col <= 13; ++col) EXPECT_EQ(rig.screen.At(3, col).attr, 0x1E) << col;
  EXPECT_EQ(rig.screen.At(3, 14).attr, 0x07);
  EXPECT_EQ(rig.console.CursorColumn(), 14);
  EXPECT_EQ(rig.console.CursorRow(), 3);
}

// Row 0 is written on row 1, while the column stays one-based: "top" fills columns 2 to 4 and
// leaves the cursor on 5.
TEST(SayAt, RowZeroIsRowOne) {
  ScreenRig rig;
  rig.lib.SayAt(2, 0, "top");
  EXPECT_EQ(rig.Trimmed(1), " top");
  EXPECT_EQ(rig.console.CursorRow(), 1);
  EXPECT_EQ(rig.console.CursorColumn(), 5);
}

TEST(SayAt, PositionsAreRelativeToTheConsoleWindow) {
  ScreenRig rig;
  rig.console.SetWindow(10, 5, 60, 20);
  rig.lib.SayAt(3, 2, "abc");
  // The window's corner is column 10, row 5, so window column 3 is screen column 10 + 3 - 1 = 12
  // and window row 2 is screen row 6. The console reports its cursor relative to the window (6,
  // 2), the screen reports the same spot in absolute terms (15, 6).
  EXPECT_EQ(rig.Text(6, 12, 14), "abc");
  EXPECT_EQ(rig.Trimmed(2), "");
  EXPECT_EQ(rig.console.CursorColumn(), 6);
  EXPECT_EQ(rig.console.CursorRow(), 2);
  EXPECT_EQ(rig.screen.CursorCol(), 15);
  EXPECT_EQ(rig.screen.CursorRow(), 6);
}

// ZeroBasedCoords swaps the meaning of the two arguments as well as their base. One is added to
// each and the result is held at the screen's edge: column 90 becomes 91 and then 80, row 30
// becomes 31 and then 25.
TEST(SayAt, ZeroBasedCoordsTakeTheRowFirstAndStayOnTheScreen) {
  struct Case {
    int first, second;  // zero-based row, zero-based column
    int row, col;       // where the text lands
  };
  const Case cases[] = {
      {0, 0, 1, 1},
      {2, 90, 3, 80},    // the column is held at 80
      {4, 9, 5, 10},
      {30, 0, 25, 1},    // the row is held at the last screen row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
    ScreenRig rig;
    rig.lib.ZeroBasedCoords = true;
    rig.lib.SayAt(c.first, c.second, "#");
    EXPECT_EQ(rig.screen.At(c.row, c.col).ch, '#');
    // find gives the first match, so this also shows that no other # stands further left in the
    // row.
    EXPECT_EQ(rig.screen.RowText(c.row).find('#'), static_cast<std::size_t>(c.col - 1));
  }
}

TEST(SayAt, ALongTextContinuesOnTheNextRow) {
  ScreenRig rig;
  rig.lib.SayAt(78, 4, "ABCDE");
  EXPECT_EQ(rig.Text(4, 78, 80), "ABC");
  EXPECT_EQ(rig.Text(5, 1, 3), "DE ");
}

TEST(SetColors, PairsBecomeAttributesAndTheConsoleTakesTheSayColour) {
  struct Case {
    int sayFore, sayBack, getFore, getBack;
    std::uint8_t standard, enhanced;
  };
  // The foreground fills the low four bits, the background mod 8 the next three, and a foreground
  // of 16 or more sets the top bit. For 31 on 9 that is 15, 1 and the top bit, which makes 0x9F.
  const Case cases[] = {
      {14, 0, 7, 0, 0x0E, 0x07},
      {7, 0, 0, 7, 0x07, 0x70},
      {1, 7, 7, 0, 0x71, 0x07},
      {16, 0, 7, 0, 0x80, 0x07},   // 16 and above blink
      {31, 9, 30, 15, 0x9F, 0xFE}, // background taken mod 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sayFore << "," << c.sayBack << "," << c.getFore << "," << c.getBack);
    ScreenRig rig;
    rig.lib.SetColors(c.sayFore, c.sayBack, c.getFore, c.getBack);
    EXPECT_EQ(rig.lib.StandardColor, c.standard);
    EXPECT_EQ(rig.lib.EnhancedColor, c.enhanced);
    EXPECT_EQ(rig.lib.CurrentAttr(), c.standard);
    EXPECT_EQ(rig.console.Attribute(), c.standard);
  }
}

TEST(CellWriters, PaintAttrChangesOnlyAttributesAndSavedCellsComeBack) {
  ScreenRig rig;
  // Eleven cells from column 75 leave six on row 2 and five on row 3, so the save, the paint and
  // the restore all have to cross the row end.
  rig.lib.WriteCells("hello world", 2, 75, 0x07);
  const std::vector<Cell> saved = rig.lib.SaveCells(2, 75, 11);
  // The count comes first: four cells from column 79 are 79 and 80 on row 2, then 1 and 2 on row
  // 3.
  rig.lib.PaintAttr(4, 2, 79, 0x4F);
  EXPECT_EQ(rig.Text(2, 75, 80), "hello ");
  EXPECT_EQ(rig.Text(3, 1, 5), "world");
  EXPECT_EQ(rig.screen.At(2, 78).attr, 0x07);
  EXPECT_EQ(rig.screen.At(2, 79).attr, 0x4F);
  EXPECT_EQ(rig.screen.At(3, 2).attr, 0x4F);
  EXPECT_EQ(rig.screen.At(3, 3).attr, 0x07);

  // Both characters and attributes are overwritten before the restore. The 0x07 expected
  // afterwards dates from the save, which was taken before PaintAttr.
  rig.lib.WriteCells("XXXXXXXXXXX", 2, 75, 0x70);
  rig.lib.RestoreCells(saved, 2, 75);
  EXPECT_EQ(rig.Text(2, 75, 80), "hello ");
  EXPECT_EQ(rig.screen.At(2, 79).attr, 0x07);
  EXPECT_EQ(rig.screen.At(3, 1).attr, 0x07);
}

TEST(CellWriters, PaintShadowIsWindowRelativeAndHonoursZeroBasedCoords) {
  ScreenRig rig;
  rig.console.SetWindow(11, 6, 70, 20);
  // The arguments are column, row, count, foreground and background; foreground 8 on background 1
  // gives 0x18.
  rig.lib.PaintShadow(2, 3, 3, 8, 1);  // column 12, row 8 absolute
  EXPECT_EQ(rig.screen.At(8, 11).attr, 0x07);
  for (int col = 12; col <= 14; ++col) EXPECT_EQ(rig.screen.At(8, col).attr, 0x18) << col;
  EXPECT_EQ(rig.screen.At(8, 15).attr, 0x07);

  rig.lib.ZeroBasedCoords = true;
  rig.lib.PaintShadow(0, 4, 1, 0, 7);  // zero-based row 0, column 4: window column 5, row 1
  EXPECT_EQ(rig.screen.At(6, 15).attr, 0x70);
}

}  // namespace
}  // namespace vorlix
