// The small text helpers of the date library: the copy into a DateText,
// Character ranges counted from 1 and the whole-number conversion.
#include <algorithm>
#include <limits>

#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"

namespace vorlix::date_text {

std::string DateCopy(std::string_view text) { return std::string(text.substr(0, std::min(text.size(), DateTextMax))); }

std::string Chars(std::string_view text, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  if (first > text.size() || last < first) return {};
  if (last > text.size()) last = text.size();
  return std::string(text.substr(first - 1, last - first + 1));
}

std::int32_t WholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return 0;
  // The magnitude is kept in 64 bits and checked after every digit, so that
  // no text can overflow it.
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) return 0;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string ZeroPadded(std::int32_t value, std::uint8_t width) {
  std::string text = IntToText(value, width);
  DateLibrary::DateZeroFill(text);
  return text;
}

}  // namespace vorlix::date_text
