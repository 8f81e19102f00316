// Code page 437: the glyph of every code 0..255, as a Unicode code point and
// as its UTF-8 text (one table each, made at compile time), the way back
// from Unicode, and the characters of outside input (a file name, a typed
// mask) as they are shown. Everything that shows a cell or a text reads
// these tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

namespace cp437 {

// The code point shown for each code: the symbols below 32 included, 0 as a
// blank, 127 as a house.
inline constexpr std::array<char32_t, 256> CodePoints = [] {
  std::array<char32_t, 256> g{};
  constexpr char32_t low[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
      0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
      0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
      0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
      0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
      0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
      0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
      0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
      0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
      0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
      0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  for (std::size_t i = 0; i < 32; ++i) g[i] = low[i];
  for (std::size_t i = 32; i < 127; ++i) g[i] = static_cast<char32_t>(i);
  g[127] = 0x2302;
  for (std::size_t i = 0; i < 128; ++i) g[128 + i] = high[i];
  return g;
}();

// The UTF-8 encoding of one code point: one to four bytes.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
  constexpr std::string_view View() const { return {bytes.data(), size}; }
};

constexpr Utf8Bytes EncodeUtf8(char32_t cp) {
  Utf8Bytes u;
  auto put = [&u](char32_t byte) { u.bytes[u.size++] = static_cast<char>(byte); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  return u;
}

// The UTF-8 text of each code's glyph.
inline constexpr std::array<Utf8Bytes, 256> Utf8Glyphs = [] {
  std::array<Utf8Bytes, 256> g{};
  for (std::size_t code = 0; code < 256; ++code) g[code] = EncodeUtf8(CodePoints[code]);
  return g;
}();

}  // namespace cp437

// The Unicode code point shown for a code page 437 code.
constexpr char32_t Cp437ToUnicode(std::uint8_t code) { return cp437::CodePoints[code]; }
// The UTF-8 text of that glyph.
constexpr std::string_view Cp437Glyph(std::uint8_t code) { return cp437::Utf8Glyphs[code].View(); }

static_assert(Cp437Glyph(0) == " " && Cp437Glyph('A') == "A");
static_assert(Cp437Glyph(0xC9) == "\u2554" && Cp437Glyph(0xFF) == "\u00A0");

// The code page 437 code of a code point; -1 when the code page lacks it.
// Code points below 128 map to themselves.
int UnicodeToCp437(char32_t codepoint);
// A UTF-8 text as code page 437, "?" for what the code page lacks and for
// bytes that are not UTF-8.
std::string Utf8ToCp437(std::string_view utf8);
// A code page 437 text as UTF-8.
std::string Cp437TextToUtf8(std::string_view text);
// One character of outside input as it is shown: a code page 437 glyph, or
// a character the code page lacks, shown as itself in `width` cells.
struct NameCharacter {
  std::uint8_t code = '?';  // the code page 437 code; '?' for a character beyond it
  char32_t codepoint = 0;   // the character beyond the code page; 0 for none
  int width = 1;            // the cells it takes: 1, or 2 for a wide one
};
// The character of a UTF-8 name at `pos`, which moves past it. A printable
// character is itself: its code page 437 code when the code page has it,
// else the character with its width. Control characters and DEL are their
// code page glyphs; C1 controls, zero-width characters (combining marks,
// format and direction controls), noncharacters and bytes that are not
// UTF-8 are "?", as Utf8ToCp437 gives them, one cell each: a name never
// steers the terminal, and every character keeps a cell of its own.
NameCharacter NextNameCharacter(std::string_view utf8, std::size_t& pos);
// The UTF-8 text of a name as it is shown.
std::string NameAsUtf8(std::string_view utf8);
// Appends the UTF-8 encoding of a code point.
inline void AppendUtf8(std::string& out, char32_t codepoint) { out += cp437::EncodeUtf8(codepoint).View(); }

}  // namespace vorlix
