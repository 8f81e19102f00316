// FormatGetValue: the display text that a picture's literals and "Z" give,
// the edit text's layout of numbers, and the custom mark as a template
// character.
#include <gtest/gtest.h>

#include <string>

#include "support/GetsRig.h"

namespace vorlix {
namespace {

using testsupport::GetsRig;

// Checks how a GET's value is turned into text, for display and for editing. Each case stores a
// value in a rig variable, defines a GET on it with SayGet, applies a picture and compares the
// formatted text, blanks included. The variable is set first, because defining the GET or its
// picture may already draw it. The last test changes a shared setting between two calls on one
// entry.
TEST(FormatGetValue, PicturesPutLiteralsAndBlankZeros) {
  struct Case {
    std::uint8_t type;
    std::uint8_t width, decimals;
    void (*set)(testsupport::GetVariables&);
    const char* picture;
    const char* shown;
  };
  using V = testsupport::GetVariables;
  // A literal covers the character in its column and does not push the text along: "abcde" under
  // "XX-XX" loses its "c". Blanking goes by the text shown, not by the value: 0.04 with one
  // decimal shows 0.0 and is blanked, and 200 in two columns is blanked too.
  const Case cases[] = {
      {_STRING, 5, 0, [](V& v) { v.text = "abcde"; }, "XX-XX", "ab-de"},
      {_STRING, 5, 0, [](V& v) { v.text = ""; }, "@K (X)X", "( )  "},
      {_STRING, 7, 0, [](V& v) { v.text = 'B'; }, "@M A;B;C", "B      "},  // a choice list has no literals
      {_WORD, 5, 0, [](V& v) { v.word = 0; }, "@Z", "     "},
      {_WORD, 5, 0, [](V& v) { v.word = 7; }, "@Z", "    7"},
      {_WORD, 5, 0, [](V& v) { v.word = 0; }, "@z", "    0"},  // lower case does not blank
      {_BYTE, 2, 0, [](V& v) { v.byte = 200; }, "@Z", "  "},     // asterisks read as 0
      {_REAL, 6, 1, [](V& v) { v.real = 0; }, "@z", "      "},
      {_REAL, 6, 1, [](V& v) { v.real = 0.04; }, "@Z", "      "},  // shows 0.0
      {_REAL, 6, 1, [](V& v) { v.real = 2.25; }, "@Z", "   2.3"},
      {_STRING, 3, 0, [](V& v) { v.text = "abc"; }, "@Z", "abc"},  // only numbers blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " -> '" + c.shown + "'");
    // A new rig for each case makes its GET entry 1 and leaves no earlier value or picture behind.
    GetsRig rig;
    c.set(rig.vars);
    rig.gets.SayGet(1, 4, "", rig.vars.For(c.type), c.type, c.width, c.decimals);
    rig.gets.PICTURE(c.picture);
    const GetEntry& e = *rig.gets.Entry(1);
    EXPECT_EQ(rig.gets.FormatGetValue(e), c.shown);
    // Pictures with "Z" redraw the GET; the screen shows the same text.
    if (e.PictureFunction == 'Z') {
      EXPECT_EQ(rig.Text(4, 1, e.Width), c.shown);
    }
  }
}

TEST(FormatGetValue, TheEditTextLaysNumbersInTheFieldsColumnsAndKeepsTheDecimalPoint) {
  struct Case {
    const char* name;
    std::uint8_t type;
    std::uint8_t width, decimals;
    void (*set)(testsupport::GetVariables&);
    const char* picture;  // may give the field more or fewer columns than Width
    const char* shown;
    const char* edited;
  };
  using V = testsupport::GetVariables;
  // With "99" the 7 is right-aligned in the picture's two columns, then filled up to Width: " 7"
  // and three blanks. Seven columns exceed the Width of 5 and give asterisks. 123456 with one
  // decimal needs eight characters, so six columns overflow, but the edit text keeps the point in
  // its place.
  const Case cases[] = {
      {"fewer columns", _WORD, 5, 0, [](V& v) { v.word = 7; }, "99", "    7", " 7   "},
      {"more columns than Width", _WORD, 5, 0, [](V& v) { v.word = 7; }, "9999999", "    7", "*****"},
      {"no columns at all", _INTEGER, 4, 0, [](V& v) { v.integer = -3; }, "@X ", "  -3", "-3  "},
      {"a longint keeps Width", _LONGINT, 5, 0, [](V& v) { v.longint = 42; }, "99", "   42", "   42"},
      {"a real too wide", _REAL, 6, 1, [](V& v) { v.real = 123456; }, "", "******", "****.*"},
      {"a real that fits", _REAL, 6, 1, [](V& v) { v.real = 2.25; }, "", "   2.3", "   2.3"},
      {"a real too wide under Z", _REAL, 6, 1, [](V& v) { v.real = 123456; }, "@Z", "      ", "      "},
      {"a text is the same", _STRING, 5, 0, [](V& v) { v.text = "abcde"; }, "XX-X", "ab-de", "ab-de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetsRig rig;
    c.set(rig.vars);
    rig.gets.SayGet(1, 4, "", rig.vars.For(c.type), c.type, c.width, c.decimals);
    // An empty picture stands for a GET on which PICTURE is not called at all.
    if (*c.picture) rig.gets.PICTURE(c.picture);
    const GetEntry& e = *rig.gets.Entry(1);
    // Both calls below share this format, so any difference between their results comes from
    // EditLayout.
    const ValueFormat format = rig.gets.CurrentValueFormat();
    EXPECT_EQ(FormatGetValue(e, format), c.shown);
    EXPECT_EQ(FormatGetValue(e, format, EditLayout), c.edited);
  }
}

TEST(FormatGetValue, TheCustomMarkIsATemplateCharacterOnlyWithCustomCharacters) {
  GetsRig rig;
  std::string s = "abc";
  rig.gets.SayGet(1, 1, "", s, _STRING, 3, 0);
  rig.gets.PICTURE("X|X");
  const GetEntry& e = *rig.gets.Entry(1);
  EXPECT_EQ(rig.gets.FormatGetValue(e), "a|c");
  // Set after PICTURE and without repeating it: the same entry must follow the set as it is when
  // formatted, so "|" stops covering the "b".
  rig.form.SGCustomChars.set('7');
  EXPECT_EQ(rig.gets.FormatGetValue(e), "abc");
}

}  // namespace
}  // namespace vorlix
