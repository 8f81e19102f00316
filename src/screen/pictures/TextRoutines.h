// The screen library's conversions between real numbers and their texts.
// Reals are doubles; texts are byte strings of at most 255 characters. The
// routines take the decimal separator as a parameter ("." or ",").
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

}  // namespace vorlix
