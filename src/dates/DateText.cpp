// Date text: the settings, blanks to zeros, the current century,
// the conversions between display and internal form, splitting, the validity
// test, today's date and the library's start-up.
#include <algorithm>
#include <string>

#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"

namespace vorlix {

using date_text::DateCopy;

namespace {

// The separator of a display-form date: "-", else ".", else "/"; 0 for none.
char DateSeparator(std::string_view date) {
  for (char separator : {'-', '.', '/'}) {
    if (date.find(separator) != std::string_view::npos) return separator;
  }
  return 0;
}

// Takes the characters before the next separator off the front of the text,
// with the separator; without a separator the part is empty and the text
// stays. The part is held in a 4-character text.
std::string TakePart(std::string& rest, char separator) {
  const std::size_t at = rest.find(separator);
  if (at == std::string::npos) return {};
  std::string part = rest.substr(0, std::min<std::size_t>(at, 4));
  rest.erase(0, at + 1);
  return part;
}

// A part shorter than 2 characters padded on the left with "0".
std::string PadPart(std::string part) {
  while (part.size() < 2) part.insert(0, 1, '0');
  return part;
}

bool IsBlank(const std::string& field) { return field == "  " || field == "    "; }

}  // namespace

DateLibrary::DateLibrary(Clock& clock, ErrorReporter& errors) : clock_(clock), errors_(errors) {}

void DateLibrary::CenturyOn() { CenturyDisplay = true; }

void DateLibrary::DateZeroFill(std::string& date) {
  for (char& ch : date) {
    if (ch == ' ') ch = '0';
  }
}

std::int16_t DateLibrary::CurrentCentury() {
  const std::int32_t year = clock_.Now().year;
  return static_cast<std::int16_t>((year / 100) * 100);
}

void DateLibrary::DateNormalize(std::string& date) const {
  const char separator = DateSeparator(date);
  if (separator == 0) return;
  std::string rest = date;
  const std::string part1 = PadPart(TakePart(rest, separator));
  const std::string part2 = PadPart(TakePart(rest, separator));
  const std::string part3 = PadPart(rest.substr(0, std::min<std::size_t>(rest.size(), 4)));
  std::string result;
  switch (DateOrderOf(DateFormat)) {
    case DateOrder::MonthDayYear: result = part1 + "/" + part2 + "/" + part3; break;
    case DateOrder::YearMonthDay: result = part2 + "/" + part3 + "/" + part1; break;
    case DateOrder::DayMonthYear: result = part2 + "/" + part1 + "/" + part3; break;
  }
  date = DateCopy(result);
}

void DateLibrary::DateToDisplay(std::string& date) const {
  const std::size_t w = CenturyDisplay ? 4 : 2;
  const std::string month = Chars(date, 1, 2);
  const std::string day = Chars(date, 4, 5);
  const std::string year = Chars(date, 7, 6 + w);
  switch (DateOrderOf(DateFormat)) {
    case DateOrder::MonthDayYear: return;
    case DateOrder::YearMonthDay: date = year + "." + month + "." + day; return;
    case DateOrder::DayMonthYear: break;
  }
  date = day + "/" + month + "/" + year;
  const char separator = DateFormat == date_format::Italy ? '-' : '.';
  // Characters 3 and 6 are changed only where the text has them.
  if (date.size() >= 3) date[2] = separator;
  if (date.size() >= 6) date[5] = separator;
}

DateParts DateLibrary::DateSplit(std::string_view date) {
  std::string text = DateCopy(date);
  DateZeroFill(text);
  const std::int32_t month = WholeNumber(Chars(text, 1, 2));
  const std::int32_t day = WholeNumber(Chars(text, 4, 5));
  std::int32_t year;
  if (text.size() == 8) {
    year = WholeNumber(Chars(text, 7, 8)) + CurrentCentury();
  } else {
    year = WholeNumber(Chars(text, 7, 10));
  }
  return DateParts{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day)};
}

bool DateLibrary::DateValid(std::string_view date) {
  std::string text = DateCopy(date);
  DateNormalize(text);
  if (text.size() != 8 && text.size() != 10) return false;
  const std::string y = Chars(text, 7, text.size());
  const std::string m = Chars(text, 1, 2);
  const std::string d = Chars(text, 4, 5);
  std::int32_t year = WholeNumber(y);
  if (text.size() == 8) year += CurrentCentury();
  if (IsBlank(y) || m == "  " || d == "  ") return false;
  // Month and day are compared as texts, by character codes.
  if (m < "01" || m > "12") return false;
  if (d < "01" || d > "31") return false;
  if (m == "02" && d > "29") return false;
  if (d > "30" && std::string_view("04.06.09.11").find(m) != std::string_view::npos) return false;
  if (!IsLeapYear(static_cast<std::int16_t>(year)) && m == "02" && d > "28") return false;
  return true;
}

std::string DateLibrary::DateToday() {
  const LocalDateTime now = clock_.Now();
  std::string year = ZeroPadded(now.year, 4);
  if (!CenturyDisplay) year = year.substr(year.size() - 2);
  std::string today = ZeroPadded(now.month, 2) + "/" + ZeroPadded(now.day, 2) + "/" + year;
  DateToDisplay(today);
  return today;
}

void DateLibrary::SyncTimerTicks() {
  // The firmware's daily timer count does not exist on Linux: nothing to set.
}

}  // namespace vorlix
