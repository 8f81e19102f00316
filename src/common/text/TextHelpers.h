// Text helpers shared by every part: trimming, whole-number conversions and
// upper-casing of code page 437 characters. Texts are byte strings of code
// page 437 of at most 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

constexpr std::size_t ShortStrMax = 255;

// Cuts a text to a capacity (255 by default), as assignment to a short string does.
std::string ShortStr(std::string_view text, std::size_t capacity = ShortStrMax);

// The text without its leading / trailing blanks (character 32 only).
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Decimal text of value, right-aligned in width (0: no blanks added); never
// cut. Wide enough for file sizes and byte totals.
std::string IntToText(std::int64_t value, std::uint8_t width);

// The lenient whole-number conversion: leading blanks and one "+" dropped, the
// thousands separator ("," when decimalPoint is ".", else ".") and one "$"
// removed, cut at a blank and after the leading digits and "-"; 0 for what is
// not a whole number; clamped to -32768..32767.
std::int16_t TextToInt(std::string_view text, char decimalPoint = '.');

// Upper case for a-z and the code page 437 letters with an upper-case form.
std::uint8_t UpperCase(std::uint8_t ch);
inline char UpperCase(char ch) { return static_cast<char>(UpperCase(static_cast<std::uint8_t>(ch))); }

// The decimal separator of formatted and entered numbers ("." or ","),
// owned by the text helpers; the country settings set it at start-up.
struct TextSettings {
  char DecimalPoint = '.';
};

}  // namespace vorlix
