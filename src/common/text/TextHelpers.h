// Text helpers shared by every part: cutting, trimming, copies and counts of
// a character, ranges of characters, whole-number conversions and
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

// n copies of ch: empty for n <= 0, at most 255.
std::string Replicate(char ch, int n);
// n blanks (Replicate of a blank).
std::string Spaces(int n);

// How many positions of the text hold ch.
std::uint8_t CharCount(char ch, std::string_view text);
// Position (from 1) of the n-th ch in the text; 0 when there are fewer than
// n, when the text is empty, or when n is below 1.
std::uint8_t CharPosN(int n, char ch, std::string_view text);

// Characters first to last of a text, counted from 1: what lies beyond the
// end of the text is left out.
std::string Chars(std::string_view text, std::size_t first, std::size_t last);

// Decimal text of value, right-aligned in width (0: no blanks added); never
// cut. Wide enough for file sizes and byte totals.
std::string IntToText(std::int64_t value, std::uint8_t width);
// IntToText(value, width) with every blank turned into "0": the fixed-width
// digits of dates, whose texts then compare in time order.
std::string ZeroPadded(std::int64_t value, std::uint8_t width);

// The lenient whole-number conversion: leading blanks and one "+" dropped, the
// thousands separator ("," when decimalPoint is ".", else ".") and one "$"
// removed, cut at a blank and after the leading digits and "-"; 0 for what is
// not a whole number; clamped to -32768..32767.
std::int16_t TextToInt(std::string_view text, char decimalPoint = '.');

// The strict whole-number conversion: leading blanks skipped, then an
// optional sign and digits making up the whole rest of the text; 0 for any
// other text and for a number outside the signed 32-bit range.
std::int32_t WholeNumber(std::string_view text);

// Upper case for a-z and the code page 437 letters with an upper-case form.
std::uint8_t UpperCase(std::uint8_t ch);
inline char UpperCase(char ch) { return static_cast<char>(UpperCase(static_cast<std::uint8_t>(ch))); }

// The decimal separator of formatted and entered numbers ("." or ","),
// owned by the text helpers; the country settings set it at start-up.
struct TextSettings {
  char DecimalPoint = '.';
};

}  // namespace vorlix
