// Text helpers: trimming, copies, counts and ranges of characters, whole-number
// conversions (lenient and strict), zero padding, upper case.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/text/TextHelpers.h"

namespace vorlix {
namespace {

// Only character 32 counts as a blank. A tab stops the trimming on either side, so " \t " loses
// just the one blank at the trimmed end.
TEST(TextHelpers, TrimRemovesOnlyBlanksAtItsEnd) {
  struct Case {
    std::string text;
    std::string left;
    std::string right;
  };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"   ", "", ""},
      {"*.TMP   ", "*.TMP   ", "*.TMP"},
      {" a b ", "a b ", " a b"},
      {"\tx\t", "\tx\t", "\tx\t"},
      {" \t ", "\t ", " \t"},
      {"x", "x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(TrimLeft(c.text), c.left);
    EXPECT_EQ(TrimRight(c.text), c.right);
  }
}

// The width is a minimum: a longer number comes back whole, and width 0 pads nothing. ZeroPadded
// equals the right-aligned text with its padding blanks turned into zeros, so the sign ends up
// behind the zeros: -5 in width 4 is "  -5" and then "00-5".
TEST(TextHelpers, IntToTextRightAlignsAndNeverCutsAndZeroPaddedFillsWithZeros) {
  struct Case {
    std::int32_t value;
    std::uint8_t width;
    std::string text;
    std::string zeroPadded;
  };
  const std::vector<Case> cases = {
      {7, 2, " 7", "07"},
      {-5, 4, "  -5", "00-5"},
      {12345, 2, "12345", "12345"},
      {0, 0, "0", "0"},
      {42, 0, "42", "42"},
      {-2147483647 - 1, 3, "-2147483648", "-2147483648"},
      {2147483647, 11, " 2147483647", "02147483647"},
      {5, 255, std::string(254, ' ') + "5", std::string(254, '0') + "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(IntToText(c.value, c.width), c.text);
    EXPECT_EQ(ZeroPadded(c.value, c.width), c.zeroPadded);
  }
}

TEST(TextHelpers, ReplicateSpacesCharCountCharPosN) {
  EXPECT_EQ(Replicate('*', 0), "");
  // A negative count gives an empty text just as 0 does, and a count above 255 is capped there, as
  // the 300 below shows.
  EXPECT_EQ(Replicate('*', -3), "");
  EXPECT_EQ(Replicate('x', 3), "xxx");
  EXPECT_EQ(Replicate('*', 300), std::string(255, '*'));
  EXPECT_EQ(Spaces(4), "    ");
  EXPECT_EQ(Spaces(0), "");

  EXPECT_EQ(CharCount(';', "a;b;c"), 2);
  EXPECT_EQ(CharCount(';', ""), 0);

  struct Case {
    int n;
    char ch;
    const char* text;
    int position;
  };
  // Positions count from 1, which leaves 0 free to mean "not found". In "a;b;c" the separators are
  // characters 2 and 4, so n = 2 gives 4 and n = 3 gives 0.
  const Case cases[] = {
      {2, ';', "a;b;c", 4}, {3, ';', "a;b;c", 0}, {1, ';', "a;b;c", 2},
      {1, 'a', "a;b", 1},   {1, ';', "", 0},      {0, ';', "a;b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " in " + c.text);
    EXPECT_EQ(CharPosN(c.n, c.ch, c.text), c.position);
  }
}

// Both bounds are inclusive. Characters 7 to 10 of the eight-character "12/31/94" are therefore
// just "94". A start beyond the end, or a last position before the first, gives an empty text
// rather than an error.
TEST(TextHelpers, CharsCountsFromOneAndLeavesOutWhatLiesBeyondTheEnd) {
  EXPECT_EQ(Chars("12/31/1994", 1, 2), "12");
  EXPECT_EQ(Chars("12/31/1994", 7, 10), "1994");
  EXPECT_EQ(Chars("12/31/94", 7, 10), "94");
  EXPECT_EQ(Chars("12/31/94", 9, 10), "");
  EXPECT_EQ(Chars("", 1, 2), "");
  EXPECT_EQ(Chars("1", 1, 2), "1");
  EXPECT_EQ(Chars("abc", 3, 2), "");
}

TEST(TextHelpers, TextToIntIsLenient) {
  struct Case {
    std::string text;
    char decimalPoint;
    std::int16_t value;
  };
  // A number that fits 32 bits is clamped to the 16-bit range, so 99999 gives 32767, but one
  // beyond 32 bits gives 0: a larger input can give a smaller result. After the digits, reading
  // stops at a blank, a letter or the decimal point, while the other separator is dropped. "1,234"
  // is thus 1234 with '.' as the decimal point and 1 with ','.
  const std::vector<Case> cases = {
      {"", '.', 0},
      {" +1,234 apples", '.', 1234},
      {"35", '.', 35},
      {"$12", '.', 12},
      {"12.7", '.', 12},
      {"99999", '.', 32767},
      {"-99999", '.', -32768},
      {"abc", '.', 0},
      {"-0", '.', 0},
      {"-42", '.', -42},
      {"  +  42", '.', 42},
      {"+-5", '.', -5},
      {"++5", '.', 0},
      {"$$5", '.', 0},
      {"12$34", '.', 1234},
      {"3 4", '.', 3},
      {"\t5", '.', 0},
      {"5-3", '.', 0},
      {"-", '.', 0},
      {"--5", '.', 0},
      {"12abc", '.', 12},
      {"32767", '.', 32767},
      {"32768", '.', 32767},
      {"-32768", '.', -32768},
      {"-32769", '.', -32768},
      {"2147483647", '.', 32767},
      {"-2147483647", '.', -32768},
      {"2147483648", '.', 0},  // beyond the whole-number range: not a number
      {std::string(100, '9'), '.', 0},
      // The other separator.
      {"1.234", ',', 1234},
      {"1,234", ',', 1},
      {"12,7", ',', 12},
      {"1.2.3.4", ',', 1234},
      {"1,234", '.', 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' with '" + c.decimalPoint + "'");
    EXPECT_EQ(TextToInt(c.text, c.decimalPoint), c.value);
  }
}

TEST(TextHelpers, TextToIntReadsAShortStringOfAtMost255Characters) {
  // The 256th character is not part of the text.
  EXPECT_EQ(TextToInt(std::string(254, ' ') + "56"), 5);
  // 253 blanks and two digits make exactly 255 characters, so here both digits are read.
  EXPECT_EQ(TextToInt(std::string(253, ' ') + "56"), 56);
}

TEST(TextHelpers, TextToIntGivesAValueForAnyText) {
  // Arbitrary bytes, weighted towards the characters the conversion looks at.
  const std::string likely = "0123456789+-$., ";
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> length(0, 255);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(likely.size()) - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : text) c = byte(random) < 160 ? likely[static_cast<std::size_t>(pick(random))] : static_cast<char>(byte(random));
    const char decimalPoint = round % 2 ? ',' : '.';
    const std::int16_t value = TextToInt(text, decimalPoint);
    // A word after a blank never changes the value.
    if (text.size() <= 250) {
      // The suffix adds three characters, which makes 253 at most, so it lies fully inside the 255
      // characters that are read.
      ASSERT_EQ(TextToInt(text + " x9", decimalPoint), value) << "'" << text << "'";
    }
  }
}

// Unlike with TextToInt, everything after the leading blanks must belong to the number, so "12 "
// and "1A" give 0. Values beyond 32 bits also give 0 instead of a limit. The result 0 therefore
// stands both for a bad text and for a real zero such as "00".
TEST(TextHelpers, WholeNumberSkipsLeadingBlanksAndIsZeroForAnythingElse) {
  struct Case { std::string text; std::int32_t value; };
  const std::vector<Case> cases = {
      {"", 0},          {"12", 12},     {"  12", 12},    {"0012", 12},     {"12 ", 0},
      {"-5", -5},       {"+5", 5},      {" -5", -5},     {"-", 0},         {"+", 0},
      {"- 5", 0},       {"1A", 0},      {"A1", 0},       {"5-3", 0},       {"--5", 0},
      {"1.5", 0},       {"$1F", 0},     {"  ", 0},       {"00", 0},        {"9999", 9999},
      {"2147483647", 2147483647},       {"2147483648", 0},
      {"-2147483648", -2147483647 - 1}, {"-2147483649", 0},
      {"99999999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << "'" << c.text << "'";
}

TEST(TextHelpers, UpperCaseOfEveryCharacter) {
  std::map<int, int> upper = {{0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0xA4, 0xA5},
                              {0x82, 0x90}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}};
  for (int c = 'a'; c <= 'z'; ++c) upper[c] = c - 'a' + 'A';
  // Going through all 256 byte values also pins those that must not change: the map holds 34
  // entries, so the other 222 have to come back as they are.
  for (int c = 0; c <= 255; ++c) {
    SCOPED_TRACE(c);
    const auto it = upper.find(c);
    const int expected = it == upper.end() ? c : it->second;
    EXPECT_EQ(UpperCase(static_cast<std::uint8_t>(c)), expected);
  }
  // ÿ and ß have no upper-case form in the code page.
  EXPECT_EQ(UpperCase(std::uint8_t{0x98}), 0x98);
  EXPECT_EQ(UpperCase(std::uint8_t{0xE1}), 0xE1);
  EXPECT_EQ(UpperCase('q'), 'Q');
}

}  // namespace
}  // namespace vorlix
