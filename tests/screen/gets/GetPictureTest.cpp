// PICTURE on the GET defined last: the three forms of a picture, the
// function letters, the types that keep their own template, the shortage
// path.
#include <gtest/gtest.h>

#include <optional>

#include "common/errors/ErrorCodes.h"
#include "support/GetsRig.h"

namespace vorlix {
namespace {

using testsupport::GetsRig;

// Each picture is applied to a fresh GET, and the row lists what the entry must hold afterwards.
// The case of a function letter can matter: "@m" is stored as M and "@z" on a real as Z, but "@r"
// on a string and "@z" on a word stay lower case.
TEST(PICTURE, SetsFunctionTemplateAndLastColumn) {
  struct Case {
    std::uint8_t type;
    std::uint8_t width, decimals;
    const char* picture;
    char function;
    // An optional tells an empty template from none at all; "@K" on a string leaves an empty one.
    std::optional<std::string> tmpl;
    // A template given for a string sets the last column by its own length, wider or narrower than
    // the GET: "XXXXX" on width 3 gives 4, "99-99" on width 6 gives 4. The choices of "@M" do not,
    // so "Yes;No;" on width 3 keeps 2.
    int lastOffset;  // LastCol - FirstCol
    bool required;
  };
  const char none = NoPictureFunction;
  const Case cases[] = {
      {_STRING, 10, 0, "@K XXXXXXXXXX", 'K', "XXXXXXXXXX", 9, false},
      {_STRING, 1, 0, "Y", none, "Y", 0, false},
      {_STRING, 8, 0, "@!", '!', "!!!!!!!!", 7, false},
      {_STRING, 10, 0, "@K", 'K', "", 9, false},
      {_STRING, 4, 0, "@9", '9', "9999", 3, false},
      {_STRING, 3, 0, "@M Yes;No", 'M', "Yes;No;", 2, false},
      {_STRING, 3, 0, "@m A;B;C   ", 'M', "A;B;C;", 2, false},
      {_STRING, 5, 0, "@R", 'R', "", 4, true},
      {_STRING, 5, 0, "@r X-X", 'r', "X-X", 2, true},
      {_STRING, 6, 0, "@K 99-99", 'K', "99-99", 4, false},
      {_STRING, 3, 0, "XXXXX", none, "XXXXX", 4, false},
      {_STRING, 5, 0, "@E/XXX", 'E', "XXX", 2, false},  // any separator
      {_WORD, 5, 0, "@z", 'z', "", 4, false},
      {_BYTE, 3, 0, "@Z", 'Z', "", 2, false},
      {_REAL, 8, 2, "@z", 'Z', "#####.##", 7, false},
      {_REAL, 8, 2, "@K XXXX", none, "#####.##", 7, false},
      {_DATE, 0, 0, "@K XX", none, "99/99/99", 7, false},
      {_DATE, 0, 0, "@R", none, "99/99/99", 7, false},
      {_TIME, 5, 0, "@K", none, "99:99", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " on type " + std::to_string(c.type));
    GetsRig rig;
    rig.vars.text = "abc";
    rig.gets.SayGet(2, 2, "P: ", rig.vars.For(c.type), c.type, c.width, c.decimals);
    rig.gets.PICTURE(c.picture);
    const GetEntry& e = *rig.gets.Entry(1);
    EXPECT_EQ(e.PictureFunction, c.function);
    EXPECT_EQ(e.Template, c.tmpl);
    EXPECT_EQ(e.LastCol - e.FirstCol, c.lastOffset);
    EXPECT_EQ(e.Required, c.required);
    // PICTURE moves LastCol but leaves Width alone. The rows with width 0 are the dates, whose
    // template "99/99/99" makes the width 8.
    EXPECT_EQ(e.Width, c.width == 0 ? 8 : c.width);
  }
}

TEST(PICTURE, HOnATimeSetsTheHourFlag) {
  GetsRig rig;
  std::string time;
  rig.gets.SayGet(1, 1, "", time, _TIME, 5, 0);
  // On a time the letter works without an @ and is kept in Decimals as 1, while the template stays
  // as SayGet made it.
  rig.gets.PICTURE("h");
  EXPECT_EQ(rig.gets.Entry(1)->Decimals, 1);
  EXPECT_EQ(rig.gets.Entry(1)->Template, "99:99");
}

TEST(PICTURE, ActsOnlyOnTheLastGetAndNeedsOne) {
  GetsRig rig;
  const std::size_t budget = rig.heap.LargestFreeBlock();
  rig.gets.PICTURE("@K XXX");  // no GET: nothing
  EXPECT_EQ(rig.gets.Count(), 0);
  EXPECT_EQ(rig.heap.LargestFreeBlock(), budget);

  std::string a = "a", b = "b";
  rig.gets.SayGet(1, 1, "", a, _STRING, 3, 0);
  rig.gets.SayGet(1, 2, "", b, _STRING, 3, 0);
  rig.gets.PICTURE("@!");
  // The picture came after the second GET, so the first keeps no template. On the second, "@!"
  // repeats its letter over the width of 3.
  EXPECT_FALSE(rig.gets.Entry(1)->HasTemplate());
  EXPECT_EQ(rig.gets.Entry(2)->Template, "!!!");

  // An empty picture and "@" alone change nothing.
  rig.gets.PICTURE("");
  rig.gets.PICTURE("@");
  EXPECT_EQ(rig.gets.Entry(2)->Template, "!!!");
  EXPECT_EQ(rig.gets.Entry(2)->PictureFunction, '!');
}

TEST(PICTURE, ANewPictureReplacesTheOldTemplateBlock) {
  GetsRig rig;
  rig.heap.SetBudget(1000);
  std::string s;
  rig.gets.SayGet(1, 1, "", s, _STRING, 6, 0);
  const std::size_t afterGet = rig.heap.LargestFreeBlock();
  rig.gets.PICTURE("@K XXXXXX");
  EXPECT_EQ(rig.gets.Entry(1)->TemplateSize, 7);
  // A template block is the text plus one byte, so "XXXXXX" takes 7. With "99" the total falls to
  // 3, which holds only if the earlier block was given back.
  EXPECT_EQ(rig.heap.LargestFreeBlock(), afterGet - 7);
  rig.gets.PICTURE("@K");  // a block of Width + 1, empty
  EXPECT_EQ(rig.gets.Entry(1)->TemplateSize, 7);
  EXPECT_EQ(rig.gets.Entry(1)->Template, "");
  rig.gets.PICTURE("99");
  EXPECT_EQ(rig.gets.Entry(1)->TemplateSize, 3);
  EXPECT_EQ(rig.heap.LargestFreeBlock(), afterGet - 3);
  rig.gets.ClearGets();
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 1000u);
}

TEST(PICTURE, AShortHeapEndsTheProgramWithError217AtThePrompt) {
  GetsRig rig;
  std::string s;
  rig.gets.SayGet(4, 6, "Code: ", s, _STRING, 10, 0);
  // The budget is cut after SayGet, so the shortage strikes the template and not the entry or the
  // prompt.
  rig.heap.SetBudget(11);  // the block of "XXXXXXXXXX" needs 11 and a larger free block
  EXPECT_TRUE(rig.Ends([&] { rig.gets.PICTURE("@K XXXXXXXXXX"); }));
  EXPECT_EQ(rig.errors.ErrorCode, error_code::InsufficientMemory);
  EXPECT_EQ(rig.errors.ErrorText, "[PICTURE]");
  // The program halts at the prompt's position, row 6 and column 4 as passed to SayGet, and the
  // failed request has taken nothing from the budget.
  EXPECT_EQ(rig.halt.row, 6);
  EXPECT_EQ(rig.halt.col, 4);
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 11u);
}

}  // namespace
}  // namespace vorlix
