// Code page 437: every glyph and the way back from Unicode and UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/Cp437.h"

namespace vorlix {
namespace {

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  for (int code = 1; code <= 255; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  // A whole text through UTF-8 and back.
  std::string all;
  for (int code = 1; code <= 255; ++code) all.push_back(static_cast<char>(code));
  EXPECT_EQ(Utf8ToCp437(Cp437TextToUtf8(all)), all);
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {0xC9, U'\u2554', "╔"}, {0xB3, U'\u2502', "│"}, {0x84, U'\u00E4', "ä"}, {0x01, U'\u263A', "☺"},
      {0x7F, U'\u2302', "⌂"}, {0xE1, U'\u00DF', "ß"}, {0xFF, U'\u00A0', "\u00A0"}, {'A', U'A', "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode);
    EXPECT_EQ(Cp437Glyph(c.code), c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), std::string(1, static_cast<char>(c.code)));
  }
}

TEST(Cp437, Utf8ToCp437MarksWhatItCannotShow) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"A\xC3\xA4Z", "A\x84Z"},
      {"\xE2\x82\xAC", "?"},          // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80x", "?x"},    // nor are emoji
      {"\xFF", "?"},                  // never a UTF-8 byte
      {"\x80z", "?z"},                // a stray continuation byte
      {"\xE2\x95z", "?z"},            // a cut sequence: one mark
      {"\xC3", "?"},                  // cut at the end
      {"\xC0\x80", "??"},             // an overlong NUL gives no NUL
      {"\xC1\xAF", "??"},             // an overlong "/" gives no "/"
      {"\xE0\x80\xAF", "???"},        // overlong in three bytes
      {"\xED\xA0\x80", "???"},        // a surrogate
      {"\xF4\x90\x80\x80", "????"},   // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", "?????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
}

TEST(Cp437, UnicodeWithoutAGlyphIsMinusOne) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\u2554'), 0xC9);
  EXPECT_EQ(UnicodeToCp437(U'z'), 'z');
}

TEST(Cp437, NameCharactersAreThemselvesAndNeverSteerTheTerminal) {
  struct Case {
    const char* utf8;
    std::uint8_t code;
    char32_t codepoint;
    int width;
  };
  const Case cases[] = {
      {"\x1b", 0x1B, 0, 1},          // a control character: its glyph
      {"\xC3\xA9", 0x82, 0, 1},      // in the code page: its code
      {"\xD0\x9F", '?', 0x41F, 1},   // Cyrillic
      {"\xE6\x97\xA5", '?', 0x65E5, 2},
      {"\xF0\x9F\x98\x80", '?', 0x1F600, 2},
      {"\xC2\x85", '?', 0, 1},       // C1
      {"\xCC\x81", '?', 0, 1},       // a combining mark keeps a cell of its own
      {"\xE2\x80\xAE", '?', 0, 1},  // a direction control
      {"\xEF\xBF\xBE", '?', 0, 1},  // a noncharacter
      {"\xE6\x97", '?', 0, 1},       // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::size_t pos = 0;
    const std::string_view text(c.utf8);
    const NameCharacter shown = NextNameCharacter(text, pos);
    EXPECT_EQ(pos, text.size());
    EXPECT_EQ(shown.code, c.code);
    EXPECT_EQ(shown.codepoint, c.codepoint);
    EXPECT_EQ(shown.width, c.width);
  }
}

}  // namespace
}  // namespace vorlix
