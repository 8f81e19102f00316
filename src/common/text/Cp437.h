// Code page 437: the glyph of every code 0..255 and the way back from
// Unicode. The reverse map is built from the glyph table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// The Unicode code point shown for a code page 437 code (the symbols below
// 32 included; 0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);
// The UTF-8 text of that glyph.
std::string Cp437ToUtf8(std::uint8_t code);
// The code page 437 code of a code point; -1 when the code page lacks it.
// Code points below 128 map to themselves.
int UnicodeToCp437(char32_t codepoint);
// A UTF-8 text as code page 437, "?" for what the code page lacks and for
// bytes that are not UTF-8.
std::string Utf8ToCp437(std::string_view utf8);
// A code page 437 text as UTF-8.
std::string Cp437TextToUtf8(std::string_view text);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace vorlix
