// Date arithmetic: a date moved by a number of days, the days
// between two dates and a date built from year, month and day. A bad argument
// is reported as error 220 with the routine's own text.
#include <string>

#include "common/errors/ErrorCodes.h"
#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"

namespace vorlix {

using date_text::DateCopy;

namespace {

// Month, "/", day, "/", year, cut to 10 characters, blanks made "0".
std::string JoinDate(const std::string& month, const std::string& day, const std::string& year) {
  std::string date = DateCopy(month + "/" + day + "/" + year);
  DateLibrary::DateZeroFill(date);
  return date;
}

}  // namespace

std::string DateLibrary::DatePlus(std::string_view date, std::int16_t days) {
  errors_.ClearErrorCode();
  std::string text = DateCopy(date);
  DateZeroFill(text);
  if (days == 0) return text;
  if (!DateValid(text)) {
    errors_.ReportError(error_code::InvalidParameter, "[DatePlus(" + text + "," + IntToText(days, 0) + ")]");
  }
  DateNormalize(text);
  const bool four = text.size() == 10;
  // Kept in 32 bits: a valid-looking text holds a year of at most four
  // characters, so with the current century and the days added nothing here
  // leaves 32 bits, and the moved year still fits DateParts' 16 bits.
  std::int32_t year = WholeNumber(Chars(text, 7, 10));
  const std::int32_t month = WholeNumber(Chars(text, 1, 2));
  const std::int32_t day = WholeNumber(Chars(text, 4, 5));
  if (!four) year = year + CurrentCentury();
  const DayNumber start = DateToDayNumber(DateParts{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                                                    static_cast<std::uint8_t>(day)});
  const DateParts moved = DayNumberToDate(start + days);
  const std::string yearText =
      four ? IntToText(moved.year, 4) : IntToText(std::int32_t{moved.year} - CurrentCentury(), 2);
  std::string result = JoinDate(IntToText(moved.month, 2), IntToText(moved.day, 2), yearText);
  DateToDisplay(result);
  return result;
}

std::int32_t DateLibrary::DateDiff(std::string_view a, std::string_view b) {
  std::string first = DateCopy(a);
  std::string second = DateCopy(b);
  if (!DateValid(first) || !DateValid(second))
    errors_.ReportError(error_code::InvalidParameter, "[DateDiff(" + first + "," + second + ")]");
  errors_.ClearErrorCode();
  DateNormalize(first);
  DateNormalize(second);
  return DateToDayNumber(DateSplit(first)) - DateToDayNumber(DateSplit(second));
}

std::string DateLibrary::DateFrom(std::int16_t year, std::int8_t month, std::int8_t day) {
  const std::string monthText = IntToText(month, 2);
  const std::string dayText = IntToText(day, 2);
  const bool givenShort = year <= 99;
  // The sum is formed in 32 bits; the 16-bit year keeps its low 16 bits.
  if (givenShort) year = static_cast<std::int16_t>(std::int32_t{year} + CurrentCentury());
  std::string yearText = IntToText(year, 4);
  if (givenShort && !CenturyDisplay) yearText = Chars(yearText, 3, 4);
  std::string result = JoinDate(monthText, dayText, yearText);
  DateToDisplay(result);
  const bool good = month >= 1 && month <= 12 && day >= 1 && day <= 31 && (month != 2 || day <= 28 || IsLeapYear(year));
  if (!good) {
    std::string text = "[DateFrom(" + yearText + "," + monthText + "," + dayText + ")]";
    DateZeroFill(text);
    errors_.ReportError(error_code::InvalidParameter, text);
  }
  errors_.ClearErrorCode();
  return result;
}

}  // namespace vorlix
