// The GET table's life: the start-up, drawing a GET framed and active,
// SetValid, ClearGets and the exit step giving every block back.
#include <gtest/gtest.h>

#include "common/errors/ErrorCodes.h"
#include "support/GetsRig.h"

namespace vorlix {
namespace {

using testsupport::GetsRig;

TEST(ScreenInit, OpensLevelOneAndGivesTheFormEditorItsStartValues) {
  // The rig is built without the start-up so that the test can set the state first and call
  // ScreenInit itself.
  GetsRig rig(false);
  // These values differ from the start values, so the checks below show that ScreenInit resets
  // them. The country and the cursor shape must also be set beforehand because ScreenInit reads
  // them.
  rig.form.SGKeyProcs[3] = [] {};
  rig.form.SGNextField = 4;
  rig.lib.SGActiveColor = 0x4F;
  rig.country.CountryDateFormat = date_format::Italy;
  rig.screen.SetCursorShape(0x0105);
  rig.heap.SetBudget(10000);

  rig.gets.ScreenInit(rig.chain);
  EXPECT_EQ(rig.gets.GetLevel, 1);
  EXPECT_TRUE(rig.gets.LevelOpen(1));
  for (int level = 2; level <= 6; ++level) EXPECT_FALSE(rig.gets.LevelOpen(level)) << level;
  EXPECT_EQ(rig.gets.Count(), 0);
  // The table of level 1 takes 512 bytes; levels 2 to 6 take nothing until OpenLevel is called.
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 10000u - 512u);
  for (const auto& routine : rig.form.SGKeyProcs) EXPECT_FALSE(routine);
  EXPECT_EQ(rig.form.SGNextField, 0);
  EXPECT_TRUE(rig.form.SGClearAfterRead);
  EXPECT_EQ(rig.lib.SGActiveColor, 0);
  // The country's language: code 3 has "," and the letters N and S.
  EXPECT_EQ(rig.dates.DateFormat, date_format::Italy);
  EXPECT_EQ(rig.text.DecimalPoint, ',');
  EXPECT_EQ(rig.country.YesNoLetters, "NS");
  // The video start-up read the cursor in force.
  EXPECT_EQ(rig.lib.StartupCursor, 0x0105);
  // ScreenInit adds its exit step to the chain, and running the chain is what later releases the
  // levels.
  EXPECT_EQ(rig.chain.Size(), 1u);
}

// Unlike a GET's blocks, the table may use up the largest free block exactly: 512 is enough and
// leaves 0, while 511 ends the program. In that case no exit step has been added to the chain.
TEST(ScreenInit, NeedsAFreeBlockAsLargeAsTheLevelTable) {
  {
    GetsRig rig(false);
    rig.heap.SetBudget(511);
    EXPECT_TRUE(rig.Ends([&] { rig.gets.ScreenInit(rig.chain); }));
    EXPECT_EQ(rig.errors.ErrorCode, error_code::InsufficientMemory);
    EXPECT_EQ(rig.errors.ErrorText, "For GET table [SAYGET4]");
    EXPECT_EQ(rig.chain.Size(), 0u);
  }
  GetsRig rig(false);
  rig.heap.SetBudget(512);
  rig.gets.ScreenInit(rig.chain);
  EXPECT_TRUE(rig.gets.LevelOpen(1));
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 0u);
}

TEST(ScreenExit, ReleasesEveryLevelAndPutsTheCursorShapeBack) {
  GetsRig rig(false);
  rig.heap.SetBudget(5000);
  rig.gets.ScreenInit(rig.chain);
  std::string name = "abc";
  double amount = 2.5;
  rig.gets.SayGet(1, 1, "Name: ", name, _STRING, 5, 0);
  rig.gets.PICTURE("@! XXXXX");
  rig.gets.SayGet(1, 2, "Amount: ", amount, _REAL, 8, 2);
  // The table must be open before GetLevel moves to it, because SayGet defines its entry at the
  // current level.
  ASSERT_TRUE(rig.gets.OpenLevel(2));
  rig.gets.GetLevel = 2;
  rig.gets.SayGet(1, 3, "Inner: ", name, _STRING, 3, 0);
  // The two tables alone take 1024 bytes, so a lower figure shows that the GETs, their prompts and
  // templates are charged too. The full 5000 after the exit step means that all of these came
  // back.
  EXPECT_LT(rig.heap.LargestFreeBlock(), 5000u - 1024u);

  // With insert mode on, the shape put back is InsertCursor, not the normal one and not the 0x0000
  // set here.
  rig.lib.SGInsert = true;
  rig.screen.SetCursorShape(0x0000);
  rig.chain.Run();
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 5000u);
  EXPECT_EQ(rig.gets.GetCount[1], 0);
  EXPECT_EQ(rig.gets.GetCount[2], 0);
  EXPECT_FALSE(rig.gets.LevelOpen(1));
  EXPECT_FALSE(rig.gets.LevelOpen(2));
  // The exit step also returns GetLevel from 2 to 1.
  EXPECT_EQ(rig.gets.GetLevel, 1);
  EXPECT_EQ(rig.screen.CursorShape(), rig.lib.InsertCursor);
}

TEST(ShowGet, FramedDrawsTheDelimitersAndTheValueInTheGetOrActiveColour) {
  GetsRig rig;
  rig.Fill('.', 0x07);
  rig.lib.SetColors(7, 1, 0, 3);  // SAY 0x17, GET 0x30
  rig.gets.DefaultLeftDelim = "<<";  // one character is kept
  rig.gets.DefaultRightDelim = ">";
  std::string text = "xyz";
  rig.gets.SayGet(2, 2, "Ab: ", text, _STRING, 3, 0);
  // The prompt fills columns 2 to 5, the left delimiter owns column 6 and the value 7 to 9.
  // Unframed drawing skips the delimiter columns, so the dots there survive.
  EXPECT_EQ(rig.Text(2, 1, 11), ".Ab: .xyz..");

  struct Case {
    bool active;
    std::uint8_t activeColour;
    std::uint8_t valueAttr;
  };
  // An active colour of 0 means that none is set, and an active GET then falls back to the GET
  // colour 0x30.
  const Case cases[] = {
      {false, 0x4F, 0x30},
      {true, 0x00, 0x30},
      {true, 0x4F, 0x4F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + " " + std::to_string(c.activeColour));
    rig.lib.SGActiveColor = c.activeColour;
    rig.gets.ShowGet(1, true, c.active);
    EXPECT_EQ(rig.Text(2, 1, 11), ".Ab: <xyz>.");
    // The delimiters are drawn in the SAY colour 0x17 even when the value between them has the
    // active colour.
    EXPECT_EQ(rig.screen.At(2, 6).attr, 0x17);
    for (int col = 7; col <= 9; ++col) EXPECT_EQ(rig.screen.At(2, col).attr, c.valueAttr) << col;
    EXPECT_EQ(rig.screen.At(2, 10).attr, 0x17);
    EXPECT_EQ(rig.screen.At(2, 11).attr, 0x07);
  }

  // Unframed again: prompt and value in the SAY colour, delimiters left as they are.
  rig.gets.ShowGet(1, false, false);
  for (int col = 7; col <= 9; ++col) EXPECT_EQ(rig.screen.At(2, col).attr, 0x17) << col;
  // A GET that does not exist draws nothing.
  rig.gets.ShowGet(2, true, true);
  // With one GET defined, both 2 and 0 lie outside the valid numbers, which start at 1.
  rig.gets.ShowGet(0, true, true);
  EXPECT_EQ(rig.Text(2, 1, 11), ".Ab: <xyz>.");
}

TEST(ShowGet, AnEmptyPromptLeavesThePromptPositionAlone) {
  GetsRig rig;
  rig.Fill('.', 0x07);
  rig.lib.StandardColor = 0x1E;
  std::string text = "ab";
  rig.gets.SayGet(10, 3, "", text, _STRING, 2, 0);
  EXPECT_EQ(rig.gets.Entry(1)->FirstCol, 10);
  EXPECT_EQ(rig.Text(3, 8, 13), "..ab..");
  // Column 9 keeps its old attribute, so an empty prompt does not touch even the cell before the
  // value.
  EXPECT_EQ(rig.screen.At(3, 9).attr, 0x07);
  EXPECT_EQ(rig.screen.At(3, 10).attr, 0x1E);
}

TEST(SetValid, SetsTheRoutineOfTheGetDefinedLast) {
  GetsRig rig;
  int calls = 0;
  rig.gets.SetValid([&] { ++calls; });  // no GET yet: nothing happens
  EXPECT_EQ(rig.gets.Count(), 0);

  std::string a, b;
  rig.gets.SayGet(1, 1, "", a, _STRING, 2, 0);
  rig.gets.SayGet(1, 2, "", b, _STRING, 2, 0);
  rig.gets.SetValid([&] { ++calls; });
  EXPECT_FALSE(rig.gets.Entry(1)->ValidProc);
  ASSERT_TRUE(rig.gets.Entry(2)->ValidProc);
  rig.gets.Entry(2)->ValidProc();
  // A count of 1 also shows that the routine passed before any GET existed was dropped and not
  // kept for a later one.
  EXPECT_EQ(calls, 1);
}

TEST(ClearGets, ReleasesTheLevelsGetsAndKeepsItsTable) {
  GetsRig rig;
  // The budget is set after the start-up, so the 3000 does not include the table of level 1. It
  // can therefore return to 3000 while the level stays open.
  rig.heap.SetBudget(3000);
  rig.gets.DefaultLeftDelim = "[";
  rig.gets.DefaultRightDelim = "]";
  std::string date = "01/02/94";
  std::string text = "abcd";
  rig.gets.SayGet(1, 1, "D: ", date, _DATE, 0, 0);
  rig.gets.SayGet(1, 2, "S: ", text, _STRING, 4, 0);
  rig.gets.PICTURE("@K XX-X");
  rig.form.SGCurrentField = 2;

  // With SGClearAfterRead on, nothing is drawn.
  const std::string row1 = rig.screen.RowText(1);
  rig.gets.ClearGets();
  EXPECT_EQ(rig.screen.RowText(1), row1);
  EXPECT_EQ(rig.gets.Count(), 0);
  EXPECT_EQ(rig.form.SGCurrentField, 0);
  EXPECT_TRUE(rig.gets.LevelOpen(1));
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 3000u);

  // With it off, every GET is drawn framed first.
  rig.form.SGClearAfterRead = false;
  rig.gets.SayGet(1, 1, "D: ", date, _DATE, 0, 0);
  // The delimiters have their columns, 4 and 13, but stay blank until ClearGets draws the GET
  // framed.
  EXPECT_EQ(rig.Text(1, 1, 14), "D:  01/02/94  ");
  rig.gets.ClearGets();
  EXPECT_EQ(rig.Text(1, 1, 14), "D: [01/02/94] ");
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 3000u);

  // An empty level: only SGCurrentField changes.
  rig.form.SGCurrentField = 3;
  rig.gets.ClearGets();
  EXPECT_EQ(rig.form.SGCurrentField, 0);
  EXPECT_EQ(rig.Text(1, 1, 14), "D: [01/02/94] ");
}

TEST(GetLevels, OpenAndCloseTheirTablesInTheHeapBudget) {
  GetsRig rig;
  rig.heap.SetBudget(600);
  EXPECT_TRUE(rig.gets.OpenLevel(2));
  // One table of 512 bytes leaves 600 - 512 = 88, too little for a second. Opening level 2 again
  // succeeds without taking another block.
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 88u);
  EXPECT_FALSE(rig.gets.OpenLevel(3));  // smaller than a table
  EXPECT_FALSE(rig.gets.LevelOpen(3));
  EXPECT_TRUE(rig.gets.OpenLevel(2));   // already open
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 88u);

  // GETs still defined at a level go with its table.
  rig.gets.GetLevel = 2;
  std::uint8_t flag = 0;
  rig.gets.SayGet(1, 1, "", flag, _LOGICAL);
  // The entry takes 73 bytes and the empty prompt still takes 1, which leaves 14. CloseLevel has
  // to free both as well as the table to reach 600 again.
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 88u - 73u - 1u);
  rig.gets.CloseLevel(2);
  EXPECT_FALSE(rig.gets.LevelOpen(2));
  EXPECT_EQ(rig.gets.GetCount[2], 0);
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 600u);
  rig.gets.CloseLevel(2);  // not open: nothing
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 600u);
}

}  // namespace
}  // namespace vorlix
