// SayGet: the entry it records, the defaults of every type, what it shows on
// the screen, its limits and its refusals.
#include <gtest/gtest.h>

#include <optional>

#include "common/errors/ErrorCodes.h"
#include "support/GetsRig.h"

namespace vorlix {
namespace {

using testsupport::GetsRig;

// Follows one plain GET through every field of its entry and then through its cells. The prompt
// has 21 characters from column 2, so the value starts at 23 and, with width 12, ends at 34.
TEST(SayGet, RecordsTheFieldAndShowsPromptAndValueInTheSayColour) {
  GetsRig rig;
  rig.lib.SetColors(14, 1, 0, 7);  // SAY 0x1E, GET 0x70
  std::string mask = "*.*";
  rig.gets.SayGet(2, 3, "Enter The File Mask: ", mask, _STRING, 12, 0);

  ASSERT_EQ(rig.gets.Count(), 1);
  const GetEntry& e = *rig.gets.Entry(1);
  EXPECT_EQ(e.PromptText, "Enter The File Mask: ");
  EXPECT_EQ(e.Row, 3);
  EXPECT_EQ(e.PromptCol, 2);
  EXPECT_EQ(e.FirstCol, 23);
  EXPECT_EQ(e.LastCol, 34);
  EXPECT_EQ(e.Width, 12);
  EXPECT_EQ(e.FieldType, _STRING);
  // The entry refers to the caller's own variable and holds no copy, so the variable has to live
  // as long as the GET does.
  EXPECT_EQ(&std::get<StringVar>(e.VarPtr).get(), &mask);
  EXPECT_EQ(e.GetNo, 1);
  EXPECT_EQ(e.PictureFunction, NoPictureFunction);
  // Both colours are recorded in the entry when the GET is defined, although the value is first
  // shown in the SAY colour.
  EXPECT_EQ(e.StdColor, 0x1E);
  EXPECT_EQ(e.EnhColor, 0x70);
  EXPECT_FALSE(e.HasTemplate());
  EXPECT_EQ(e.TemplateSize, 0);
  EXPECT_FALSE(e.RangeOn || e.Required || e.DisplayOnly || e.ClearOnKey);
  EXPECT_FALSE(e.WhenProc || e.ValidProc);
  EXPECT_EQ(e.LeftDelim, "");
  EXPECT_EQ(e.RightDelim, "");

  EXPECT_EQ(rig.Text(3, 1, 36), " Enter The File Mask: *.*           ");
  for (int col = 2; col <= 34; ++col) EXPECT_EQ(rig.screen.At(3, col).attr, 0x1E) << col;
  EXPECT_EQ(rig.screen.At(3, 1).attr, 0x07);
  EXPECT_EQ(rig.screen.At(3, 35).attr, 0x07);
  // The cursor stops two columns after the value, at 34 + 2 = 36, which leaves column 35 for a
  // right delimiter.
  EXPECT_EQ(rig.console.CursorColumn(), 36);
  EXPECT_EQ(rig.console.CursorRow(), 3);
}

TEST(SayGet, PositionsAreWindowRelativeAndMayBeZeroBased) {
  GetsRig rig;
  rig.console.SetWindow(11, 6, 70, 20);
  std::uint8_t flag = 1;
  rig.gets.SayGet(3, 2, "F: ", flag, _LOGICAL);
  // The window starts at column 11, row 6, so window column 3, row 2 is screen column 13, row 7.
  // FirstCol stays relative to the window: 3 plus the three characters of the prompt.
  EXPECT_EQ(rig.Text(7, 13, 16), "F: Y");
  EXPECT_EQ(rig.gets.Entry(1)->FirstCol, 6);

  rig.lib.ZeroBasedCoords = true;
  rig.gets.SayGet(4, 9, "G: ", flag, _LOGICAL);  // zero-based row 4, column 9
  const GetEntry& e = *rig.gets.Entry(2);
  // The entry keeps one-based window positions whatever the caller's base: row 4 becomes 5 and
  // column 9 becomes 10. On the screen that is row 6 + 5 - 1 = 10 and column 11 + 10 - 1 = 20.
  EXPECT_EQ(e.Row, 5);
  EXPECT_EQ(e.PromptCol, 10);
  EXPECT_EQ(rig.Text(10, 20, 23), "G: Y");
}

// Width 0 asks for the type's own width, and some types override what was asked: a logical is
// always 1 wide, a memo 4, and a time of width 6 becomes 8.
TEST(SayGet, EveryTypeGetsItsDefaults) {
  struct Case {
    std::uint8_t type;
    std::uint8_t width, decimals;
    int expectWidth;
    // The range bounds depend on the width. An unsigned type gets none at width 1, then as many
    // nines as fit, then its own maximum: a byte gives 99 at width 2 and 255 from 3. A signed type
    // gets none until its largest value fits. The minus sign costs a column, so an integer of
    // width 5 starts at -9999 and reaches -32768 at 6.
    const char* low;   // nullptr: no range
    const char* high;
    // A real's template is built from width and decimals: 8 and 2 leave 8 - 2 - 1 = 5 places
    // before the separator. Without decimals there is no separator, and 3 with 2 leaves nothing in
    // front of it.
    std::optional<std::string> tmpl;
  };
  const Case cases[] = {
      {_LOGICAL, 5, 0, 1, nullptr, nullptr, std::nullopt},
      {_CHAR, 0, 0, 1, nullptr, nullptr, std::nullopt},
      {_BYTE, 0, 0, 3, "0", "255", std::nullopt},
      {_BYTE, 1, 0, 1, nullptr, nullptr, std::nullopt},
      {_BYTE, 2, 0, 2, "0", "99", std::nullopt},
      {_BYTE, 7, 0, 7, "0", "255", std::nullopt},
      {_WORD, 0, 0, 5, "0", "65535", std::nullopt},
      {_WORD, 1, 0, 1, nullptr, nullptr, std::nullopt},
      {_WORD, 2, 0, 2, "0", "99", std::nullopt},
      {_WORD, 4, 0, 4, "0", "9999", std::nullopt},
      {_WORD, 6, 0, 6, "0", "65535", std::nullopt},
      {_INTEGER, 0, 0, 6, "-32768", "32767", std::nullopt},
      {_INTEGER, 4, 0, 4, nullptr, nullptr, std::nullopt},
      {_INTEGER, 5, 0, 5, "-9999", "32767", std::nullopt},
      {_SHORTINT, 0, 0, 3, "-99", "127", std::nullopt},
      {_SHORTINT, 2, 0, 2, nullptr, nullptr, std::nullopt},
      {_SHORTINT, 4, 0, 4, "-128", "127", std::nullopt},
      {_LONGINT, 0, 0, 11, "-2147483648", "2147483647", std::nullopt},
      {_LONGINT, 9, 0, 9, nullptr, nullptr, std::nullopt},
      {_LONGINT, 10, 0, 10, "-999999999", "2147483647", std::nullopt},
      {_REAL, 8, 2, 8, nullptr, nullptr, "#####.##"},
      {_REAL, 5, 0, 5, nullptr, nullptr, "#####"},
      {_REAL, 3, 2, 3, nullptr, nullptr, ".##"},
      {_TIME, 5, 0, 5, nullptr, nullptr, "99:99"},
      {_TIME, 6, 0, 8, nullptr, nullptr, "99:99:99"},
      {_TIME, 8, 0, 8, nullptr, nullptr, "99:99:99"},
      {_TIME, 0, 0, 8, nullptr, nullptr, "99:99:99"},
      {_MEMO, 9, 0, 4, nullptr, nullptr, std::nullopt},
      {_STRING, 0, 0, 3, nullptr, nullptr, std::nullopt},    // the variable's length
      {_READONLY, 0, 0, 5, nullptr, nullptr, std::nullopt},
      {_READONLY, 2, 0, 2, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " width " + std::to_string(c.width));
    GetsRig rig;
    // SayGet refuses a memo when no editor is set, so an empty one stands in for every row.
    rig.form.SGMemoEditor = [](std::int32_t&, std::string_view) {};
    rig.vars.text = "abc";
    rig.vars.readonly = "hello";
    rig.gets.SayGet(4, 2, "V: ", rig.vars.For(c.type), c.type, c.width, c.decimals);
    ASSERT_EQ(rig.gets.Count(), 1);
    const GetEntry& e = *rig.gets.Entry(1);
    EXPECT_EQ(e.Width, c.expectWidth);
    EXPECT_EQ(e.FirstCol, 7);
    EXPECT_EQ(e.LastCol, 7 + c.expectWidth - 1);
    EXPECT_EQ(e.RangeOn, c.low != nullptr);
    EXPECT_EQ(e.RangeLow, c.low ? c.low : "");
    EXPECT_EQ(e.RangeHigh, c.high ? c.high : "");
    EXPECT_EQ(e.Template, c.tmpl);
    // The size counts one byte beyond the text, and is 0 when there is no template.
    EXPECT_EQ(e.TemplateSize, c.tmpl ? c.tmpl->size() + 1 : 0);
    // For a time Decimals is no digit count but the hour flag that PICTURE can set, so it starts
    // at 0.
    EXPECT_EQ(e.Decimals, c.type == _TIME ? 0 : c.decimals);
    // The cursor waits two columns after the value.
    EXPECT_EQ(rig.console.CursorColumn(), e.LastCol + 2);
  }
}

TEST(SayGet, AnEmptyStringWithWidthZeroHasNoColumns) {
  GetsRig rig;
  rig.Fill('.', 0x07);
  std::string empty;
  rig.gets.SayGet(5, 4, "Name: ", empty, _STRING, 0, 0);
  const GetEntry& e = *rig.gets.Entry(1);
  // Width 0 takes the length of the variable, which is 0 here. LastCol then falls one before
  // FirstCol, so code that loops from first to last column does nothing.
  EXPECT_EQ(e.Width, 0);
  EXPECT_EQ(e.FirstCol, 11);
  EXPECT_EQ(e.LastCol, 10);
  EXPECT_EQ(rig.Text(4, 1, 12), "....Name: ..");
}

TEST(SayGet, DateTemplatesFollowTheDateFormatAndCentury) {
  struct Case {
    std::uint8_t format;
    bool century;
    const char* tmpl;
  };
  const Case cases[] = {
      {0, true, "99/99/9999"}, {0, false, "99/99/99"}, {1, true, "9999.99.99"}, {1, false, "99.99.99"},
      {2, true, "99/99/9999"}, {2, false, "99/99/99"}, {3, true, "99-99-9999"}, {3, false, "99-99-99"},
      {4, true, "99.99.9999"}, {5, false, "99.99.99"}, {6, true, "99.99.9999"}, {6, false, "99.99.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + (c.century ? " century" : ""));
    GetsRig rig;
    rig.dates.DateFormat = c.format;
    rig.dates.CenturyDisplay = c.century;
    std::string date;
    rig.gets.SayGet(1, 1, "", date, _DATE, 0, 0);
    const GetEntry& e = *rig.gets.Entry(1);
    EXPECT_EQ(e.Template, c.tmpl);
    // Width 0 takes the template's length: 10 with a four-digit year, 8 with two digits.
    EXPECT_EQ(e.Width, c.century ? 10 : 8);
    // An empty date shows the template's literals.
    std::string shown = c.tmpl;
    // Each 9 is a place for a digit and shows as a blank; the separators between them remain
    // visible.
    for (char& ch : shown) ch = ch == '9' ? ' ' : ch;
    EXPECT_EQ(rig.Text(1, 1, e.Width), shown);
  }
}

// Numbers are set to the right, and one that does not fit fills the field with stars: 200 in a
// byte field of width 2 shows as "**". Strings are set to the left, padded with blanks or cut at
// the width.
TEST(SayGet, ShowsEveryTypesValue) {
  struct Case {
    std::uint8_t type;
    std::uint8_t width, decimals;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // sets one variable just before its GET is defined.
    void (*set)(testsupport::GetVariables&);
    const char* shown;
  };
  using V = testsupport::GetVariables;
  const Case cases[] = {
      {_LOGICAL, 1, 0, [](V& v) { v.logical = 0; }, "N"},
      {_LOGICAL, 1, 0, [](V& v) { v.logical = 7; }, "Y"},
      {_CHAR, 1, 0, [](V& v) { v.ch = 'q'; }, "q"},
      {_BYTE, 3, 0, [](V& v) { v.byte = 7; }, "  7"},
      {_BYTE, 2, 0, [](V& v) { v.byte = 200; }, "**"},
      {_SHORTINT, 4, 0, [](V& v) { v.shortint = -5; }, "  -5"},
      {_SHORTINT, 2, 0, [](V& v) { v.shortint = -128; }, "**"},
      {_WORD, 0, 0, [](V& v) { v.word = 65535; }, "65535"},
      {_INTEGER, 0, 0, [](V& v) { v.integer = -32768; }, "-32768"},
      {_LONGINT, 0, 0, [](V& v) { v.longint = -2147483647 - 1; }, "-2147483648"},
      {_LONGINT, 4, 0, [](V& v) { v.longint = 12345; }, "****"},
      {_REAL, 8, 2, [](V& v) { v.real = 3.14159; }, "    3.14"},
      {_REAL, 8, 2, [](V& v) { v.real = -1234.565; }, "-1234.57"},
      {_REAL, 8, 2, [](V& v) { v.real = 123456.0; }, "********"},
      {_REAL, 4, 0, [](V& v) { v.real = 0; }, "   0"},
      {_MEMO, 0, 0, [](V& v) { v.memo = 0; }, "memo"},
      {_MEMO, 0, 0, [](V& v) { v.memo = 77; }, "MEMO"},
      {_STRING, 12, 0, [](V& v) { v.text = "*.*"; }, "*.*         "},
      {_STRING, 5, 0, [](V& v) { v.text = "abcdefgh"; }, "abcde"},
      {_READONLY, 4, 0, [](V& v) { v.readonly = "ro"; }, "ro  "},
      {_DATE, 0, 0, [](V& v) { v.date = "12/31/1994"; }, "12/31/1994"},
      {_DATE, 0, 0, [](V& v) { v.date = "1231"; }, "12/1 /    "},  // literals win
      {_TIME, 5, 0, [](V& v) { v.time = "12"; }, "12:  "},
      {_TIME, 8, 0, [](V& v) { v.time = "23:59:58"; }, "23:59:58"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    GetsRig rig;
    // With the century on, the date template is "99/99/9999". The value is laid over it position
    // by position, so in "1231" the 3 falls on the first slash and is lost, and the 1 after it
    // lands in the fourth column.
    rig.dates.CenturyDisplay = true;
    rig.form.SGMemoEditor = [](std::int32_t&, std::string_view) {};
    c.set(rig.vars);
    rig.gets.SayGet(3, 5, "", rig.vars.For(c.type), c.type, c.width, c.decimals);
    const GetEntry& e = *rig.gets.Entry(1);
    EXPECT_EQ(rig.gets.FormatGetValue(e), c.shown);
    // The prompt is empty, so the value begins at column 3 and ends at 2 + Width. What
    // FormatGetValue returns and what SayGet drew must agree.
    EXPECT_EQ(rig.Text(5, 3, 2 + e.Width), c.shown);
    // The cell just after the value is still blank, which shows that nothing ran over the width.
    EXPECT_EQ(rig.screen.At(5, 3 + e.Width).ch, ' ');
  }
}

TEST(SayGet, TheLanguageGivesTheLettersAndTheDecimalSeparator) {
  GetsRig rig(false);
  // The country has to be set before ScreenInit, which takes the letters and the decimal separator
  // from it; hence the rig without its start-up.
  rig.country.CountryDateFormat = date_format::Germany;
  rig.gets.ScreenInit(rig.chain);
  std::uint8_t yes = 1;
  double price = 3.14159;
  rig.gets.SayGet(1, 1, "", yes, _LOGICAL);
  rig.gets.SayGet(1, 2, "", price, _REAL, 8, 2);
  EXPECT_EQ(rig.Text(1, 1, 1), "J");
  EXPECT_EQ(rig.Text(2, 1, 8), "    3,14");
  // The separator is written into the template when the GET is defined, so it matches the one in
  // the shown value.
  EXPECT_EQ(rig.gets.Entry(2)->Template, "#####,##");
}

TEST(SayGet, DelimitersMoveTheValueAndAreNotDrawnUnframed) {
  GetsRig rig;
  rig.Fill('.', 0x07);
  rig.gets.DefaultLeftDelim = "[";
  rig.gets.DefaultRightDelim = "]";
  std::string text = "xyz";
  rig.gets.SayGet(2, 1, "Ab: ", text, _STRING, 3, 0);
  const GetEntry& e = *rig.gets.Entry(1);
  // The prompt ends at column 5 and the left delimiter takes column 6 even though it is not drawn,
  // so the value starts at 7. The cursor stops at 11, just past the right delimiter's column 10.
  EXPECT_EQ(e.FirstCol, 7);
  EXPECT_EQ(e.LastCol, 9);
  EXPECT_EQ(e.LeftDelim, "[");
  EXPECT_EQ(e.RightDelim, "]");
  EXPECT_EQ(rig.Text(1, 1, 11), ".Ab: .xyz..");
  EXPECT_EQ(rig.console.CursorColumn(), 11);
}

TEST(SayGet, TheLimitsWriteAMessageAndDefineNothing) {
  GetsRig rig;
  rig.lib.StandardColor = 0x1F;
  std::uint8_t flag = 0;
  // These 127 GETs share one position and one variable; only their number counts. The next one
  // must still be accepted, since the limit is 128 for a level.
  for (int i = 1; i <= 127; ++i) rig.gets.SayGet(1, 1, "", flag, _LOGICAL);
  rig.gets.SayGet(1, 2, "", flag, _LOGICAL);  // the 128th
  EXPECT_EQ(rig.gets.Count(), 128);
  EXPECT_EQ(rig.gets.Entry(128)->GetNo, 128);
  EXPECT_EQ(rig.Text(2, 1, 1), "N");

  rig.gets.SayGet(10, 4, "P: ", flag, _LOGICAL);  // the 129th
  EXPECT_EQ(rig.gets.Count(), 128);
  // The message replaces the prompt at the GET's own position, column 10, in the SAY colour. The
  // program goes on, unlike with the refusals that end in error 220.
  EXPECT_EQ(rig.Trimmed(4), "         Too many GETs");
  EXPECT_EQ(rig.screen.At(4, 10).attr, 0x1F);

  // A level beyond the sixth cannot be opened; a GET there is not defined.
  for (int level = 2; level <= 6; ++level) EXPECT_TRUE(rig.gets.OpenLevel(level)) << level;
  EXPECT_FALSE(rig.gets.OpenLevel(7));
  // GetLevel is a plain field that can be set past the last level, so SayGet has to check it
  // before using a table.
  rig.gets.GetLevel = 7;
  rig.gets.SayGet(5, 6, "P: ", flag, _LOGICAL);
  EXPECT_EQ(rig.Trimmed(6), "    SayGet nesting limit exceeded");
  EXPECT_EQ(rig.screen.At(6, 5).attr, 0x1F);
  // Count works on the current level, so GetLevel goes back to 6 first. The 0 shows that the
  // refused GET did not end up in that level instead.
  rig.gets.GetLevel = 6;
  EXPECT_EQ(rig.gets.Count(), 0);
}

// Each row makes one demand that SayGet cannot meet. The type code and the variable are given
// separately, so a row can pair a word field with a byte variable.
TEST(SayGet, RefusalsEndTheProgramWithError220) {
  struct Case {
    const char* name;
    std::uint8_t type;
    std::uint8_t bindAs;  // the type code the variable is bound for
    std::uint8_t width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {"memo without an editor", _MEMO, _MEMO, 0, 0, "Memo unit not linked into program. [SayGet]"},
      {"undefined type", _UNDEFINED, _UNDEFINED, 0, 0, "\"_UNDEFINED\" field type specified [SayGet]"},
      {"type above 13", 14, _STRING, 0, 0, "[SayGet]"},
      {"byte variable for a word", _WORD, _BYTE, 0, 0, "[SayGet]"},
      {"string variable for a real", _REAL, _STRING, 8, 2, "[SayGet]"},
      {"date width too small", _DATE, _DATE, 8, 0, "[SayGet]"},  // century on: 10 needed
      {"time width too small", _TIME, _TIME, 4, 0, "[SayGet]"},
      {"real decimals not below width", _REAL, _REAL, 2, 2, "[SayGet]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetsRig rig;
    // The century makes the date template ten characters long, which is why a width of 8 is
    // refused here.
    rig.dates.CenturyDisplay = true;
    const std::size_t budget = rig.heap.LargestFreeBlock();
    EXPECT_TRUE(rig.Ends([&] { rig.gets.SayGet(2, 2, "X: ", rig.vars.For(c.bindAs), c.type, c.width, c.decimals); }));
    EXPECT_EQ(rig.errors.ErrorCode, error_code::InvalidParameter);
    EXPECT_EQ(rig.errors.ErrorText, c.text);
    EXPECT_EQ(rig.gets.Count(), 0);
    // The largest free block is the same as before, so a refusal leaves nothing allocated.
    EXPECT_EQ(rig.heap.LargestFreeBlock(), budget);
  }
}

TEST(SayGet, AMemoFieldNeedsAMemoEditor) {
  GetsRig rig;
  rig.form.SGMemoEditor = [](std::int32_t&, std::string_view) {};
  std::int32_t memo = 0;
  // With an editor set, the call that is refused in the first row of the table above defines its
  // GET.
  rig.gets.SayGet(1, 1, "", memo, _MEMO);
  EXPECT_EQ(rig.gets.Count(), 1);
}

TEST(SayGet, NoGetBeforeTheScreenLibraryStarts) {
  // Without the start-up no level is open, and SayGet answers with error 220 instead of the
  // nesting message it writes for level 7.
  GetsRig rig(false);
  std::uint8_t flag = 0;
  EXPECT_TRUE(rig.Ends([&] { rig.gets.SayGet(1, 1, "", flag, _LOGICAL); }));
  EXPECT_EQ(rig.errors.ErrorCode, error_code::InvalidParameter);
  EXPECT_EQ(rig.errors.ErrorText, "[SayGet]");
}

TEST(SayGet, AShortHeapEndsTheProgramWithError217AtTheGetsPosition) {
  // The entry needs 73 bytes, the prompt "Name: " 7, the real's template 9;
  // each needs a larger free block than itself.
  struct Case {
    const char* name;
    std::size_t budget;
  };
  // Each budget runs out one block later. With 80 the entry fits and leaves 7, which is not larger
  // than the prompt's 7; with 89 the entry and the prompt fit and leave 9 for a template of 9.
  const Case cases[] = {
      {"entry", 73},
      {"prompt", 73 + 7},
      {"template", 73 + 7 + 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetsRig rig;
    rig.heap.SetBudget(c.budget);
    double value = 1;
    EXPECT_TRUE(rig.Ends([&] { rig.gets.SayGet(12, 7, "Name: ", value, _REAL, 8, 2); }));
    EXPECT_EQ(rig.errors.ErrorCode, error_code::InsufficientMemory);
    EXPECT_EQ(rig.errors.ErrorText, "[SayGet]");
    EXPECT_EQ(rig.gets.Count(), 0);
    // The whole budget is free again, so the blocks taken before the shortage have been given
    // back.
    EXPECT_EQ(rig.heap.LargestFreeBlock(), c.budget);
    EXPECT_EQ(rig.halt.row, 7);
    EXPECT_EQ(rig.halt.col, 12);
  }
  GetsRig rig;
  // The sum is 92 and the three blocks take 89 of it. The free block goes from 92 to 19, 12 and 3,
  // and is larger than the next request each time.
  rig.heap.SetBudget(73 + 1 + 7 + 1 + 9 + 1);
  double value = 1;
  rig.gets.SayGet(12, 7, "Name: ", value, _REAL, 8, 2);
  EXPECT_EQ(rig.gets.Count(), 1);
  EXPECT_EQ(rig.heap.LargestFreeBlock(), 3u);
}

}  // namespace
}  // namespace vorlix
