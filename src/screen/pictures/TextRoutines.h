// The library's conversions for real numbers and the small text routines of
// the screen library. Reals are doubles; texts are byte strings of at most
// 255 characters. The routines that read the decimal separator take it as a
// parameter ("." or ",").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// The lenient conversion of a text to a real: "$" dropped, leading blanks and
// "+" dropped, the thousands separator removed, cut at the first blank and
// after the leading number; 0 for a text that is no number.
double TextToReal(std::string_view text, char decimalPoint = '.');

// TextToReal, limited to -2147483648..2147483647 and truncated toward zero.
std::int32_t TextToLong(std::string_view text, char decimalPoint = '.');

// The value in fixed-point notation with `decimals` digits after the
// separator (no separator for 0 decimals), right-aligned in `width`
// characters and longer when it does not fit. Halfway cases round away from
// zero; a negative value keeps its minus sign even when it rounds to zero.
std::string RealToText(double value, int width, int decimals, char decimalPoint = '.');

// n copies of ch: empty for n <= 0, at most 255.
std::string Replicate(char ch, int n);
// n blanks (Replicate of a blank).
std::string Spaces(int n);

// How many positions of the text hold ch.
std::uint8_t CharCount(char ch, std::string_view text);
// Position (from 1) of the n-th ch in the text; 0 when there are fewer than
// n, when the text is empty, or when n is below 1.
std::uint8_t CharPosN(int n, char ch, std::string_view text);

}  // namespace vorlix
