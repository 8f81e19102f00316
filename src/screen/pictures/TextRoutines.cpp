// Real-number conversions: text to real (and to a 32-bit whole number) and
// real to fixed-point text.
#include "screen/pictures/TextRoutines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/text/TextHelpers.h"

namespace vorlix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for an optional "-", digits, and an optional "." followed by digits,
// with at least one digit before the point.
bool IsPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t firstDigit = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == firstDigit) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  return i == text.size();
}

// Adds one to a text of decimal digits.
void IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The digits of |value| x 10^decimals rounded to a whole number, halfway
// cases away from zero. The rounding works on the shortest decimal text
// that identifies the double, so a value typed with a few decimals rounds
// as written (2.675 to two decimals gives 2.68).
std::string ScaledDigits(double magnitude, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // sci is d[.ddd]e(+|-)xx
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (IsDigit(c)) digits.push_back(c);
  }
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

  // Number of digits that stand before the point of magnitude x 10^decimals.
  const long whole = static_cast<long>(exponent) + 1 + decimals;
  std::string kept;
  bool roundUp = false;
  if (whole <= 0) {
    kept = "0";
    roundUp = whole == 0 && digits[0] >= '5';
  } else {
    const auto n = static_cast<std::size_t>(whole);
    kept = digits.substr(0, std::min(n, digits.size()));
    if (kept.size() < n) kept.append(n - kept.size(), '0');
    roundUp = n < digits.size() && digits[n] >= '5';
  }
  if (roundUp) IncrementDigits(kept);
  const std::size_t nonZero = kept.find_first_not_of('0');
  return nonZero == std::string::npos ? std::string("0") : kept.substr(nonZero);
}

}  // namespace

double TextToReal(std::string_view input, char decimalPoint) {
  std::string text = ShortStr(input);
  if (text.empty()) return 0;
  std::erase(text, '$');
  text.erase(0, std::min(text.find_first_not_of(" +"), text.size()));
  if (!text.empty() && text[0] == '-') {
    text.erase(0, std::min(text.find_first_not_of(" +-"), text.size()));
    if (text.empty()) return 0;
    if (text[0] == decimalPoint) text.insert(text.begin(), '0');
    text.insert(text.begin(), '-');
  }
  if (decimalPoint == '.') {
    std::erase(text, ',');
  } else {
    std::erase(text, '.');
    if (const auto point = text.find(decimalPoint); point != std::string::npos) text[point] = '.';
  }
  if (text.empty()) return 0;
  if (text[0] == '.') text.insert(text.begin(), '0');
  if (const auto blank = text.find(' '); blank != std::string::npos) text.resize(blank);
  if (text.empty()) return 0;
  std::size_t keep = 0;
  while (keep < text.size() &&
         (IsDigit(text[keep]) || text[keep] == '.' || (text[keep] == '-' && keep == 0))) {
    ++keep;
  }
  text.resize(keep);
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (!IsPlainDecimal(text)) return 0;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return 0;
  return value == 0 ? 0.0 : value;  // no negative zero
}

std::int32_t TextToLong(std::string_view text, char decimalPoint) {
  const double r = TextToReal(text, decimalPoint);
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::trunc(r));
}

std::string RealToText(double value, int width, int decimals, char decimalPoint) {
  decimals = std::max(decimals, 0);
  std::string text;
  if (std::isnan(value)) {
    text = "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else {
    std::string digits = ScaledDigits(std::fabs(value), decimals);
    if (decimals > 0) {
      const auto d = static_cast<std::size_t>(decimals);
      if (digits.size() < d + 1) digits.insert(0, d + 1 - digits.size(), '0');
      digits.insert(digits.size() - d, 1, decimalPoint);
    }
    text = value < 0 ? "-" + digits : digits;
  }
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace vorlix
