// Text helpers: cutting, trimming, copies, counts and ranges of characters,
// whole-number conversions, upper case.
#include "common/text/TextHelpers.h"

#include <algorithm>
#include <limits>

namespace vorlix {

// Cuts, trims, counts and converts byte strings, with no state kept between calls. CharCount,
// CharPosN and TextToInt look at no more than the first ShortStrMax characters, which also keeps
// the eight-bit counts and positions from wrapping. Spaces builds on Replicate, and ZeroPadded on
// IntToText. TextToInt and WholeNumber answer 0 for text they cannot read, so a caller cannot tell
// that from a real zero.
std::string ShortStr(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, std::min(text.size(), capacity)));
}

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

std::string Replicate(char ch, int n) {
  if (n <= 0) return {};
  return std::string(static_cast<std::size_t>(std::min(n, static_cast<int>(ShortStrMax))), ch);
}

std::string Spaces(int n) { return Replicate(' ', n); }

std::uint8_t CharCount(char ch, std::string_view text) {
  text = text.substr(0, std::min(text.size(), ShortStrMax));
  return static_cast<std::uint8_t>(std::count(text.begin(), text.end(), ch));
}

std::uint8_t CharPosN(int n, char ch, std::string_view text) {
  if (n < 1) return 0;
  text = text.substr(0, std::min(text.size(), ShortStrMax));
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The count goes up only on a match, since && stops at a different character. For n = 2 and
    // '.', "a.b.c" gives 4.
    if (text[i] == ch && ++seen == n) return static_cast<std::uint8_t>(i + 1);
  }
  return 0;
}

std::string Chars(std::string_view text, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  // Testing first before last is cut back keeps the length below at 1 or more: 4 to 9 of "ABCDE"
  // becomes 4 to 5, "DE". An empty text ends here too.
  if (first > text.size() || last < first) return {};
  if (last > text.size()) last = text.size();
  return std::string(text.substr(first - 1, last - first + 1));
}

std::string IntToText(std::int64_t value, std::uint8_t width) {
  std::string digits = std::to_string(value);
  // The test keeps the unsigned subtraction from wrapping when the digits already fill the width.
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

std::string ZeroPadded(std::int64_t value, std::uint8_t width) {
  std::string text = IntToText(value, width);
  std::replace(text.begin(), text.end(), ' ', '0');
  return text;
}

// The text is stripped in steps, and their order matters: separators and "$" go before the cut at
// the first character that is neither digit nor "-". With '.' as decimal point, " +1,234.50"
// becomes "1,234.50", then "1234.50", then "1234".
std::int16_t TextToInt(std::string_view input, char decimalPoint) {
  std::string text(input.substr(0, std::min(input.size(), ShortStrMax)));
  if (text.empty()) return 0;
  text = TrimLeft(text);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  text = TrimLeft(text);
  const char thousands = decimalPoint == '.' ? ',' : '.';
  std::erase(text, thousands);
  if (auto dollar = text.find('$'); dollar != std::string::npos) text.erase(dollar, 1);
  if (auto blank = text.find(' '); blank != std::string::npos) text.resize(blank);
  std::size_t keep = 0;
  while (keep < text.size() && ((text[keep] >= '0' && text[keep] <= '9') || text[keep] == '-')) ++keep;
  text.resize(keep);
  if (text.empty()) return 0;
  std::size_t pos = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    pos = 1;
  }
  if (pos >= text.size()) return 0;
  std::int64_t magnitude = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    // The cut above lets "-" through anywhere, so "12-3" arrives whole and is turned down here.
    if (text[i] < '0' || text[i] > '9') return 0;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Past the 32-bit maximum the answer is 0, not the nearest limit: 40000 gives 32767, but
    // 3000000000 gives 0.
    if (magnitude > 2147483647) return 0;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

std::int32_t WholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // A text of blanks or a lone sign has no digits and ends here.
  if (i >= text.size()) return 0;
  // The magnitude is kept in 64 bits and checked after every digit, so that
  // no text can overflow it.
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    // A blank after the digits also counts as a wrong character, so "12 " gives 0 where TextToInt
    // gives 12.
    if (text[i] < '0' || text[i] > '9') return 0;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) return 0;
  }
  // The negative limit is one larger, so "-2147483648" is converted while "2147483648" gives 0.
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Codes without a case below come back unchanged, so capitals, digits and line-drawing characters
// can be passed freely.
std::uint8_t UpperCase(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 0x84: return 0x8E;  // a umlaut
    case 0x94: return 0x99;  // o umlaut
    case 0x81: return 0x9A;  // u umlaut
    case 0xA4: return 0xA5;  // n tilde
    case 0x82: return 0x90;  // e acute
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    default: return ch;
  }
}

}  // namespace vorlix
