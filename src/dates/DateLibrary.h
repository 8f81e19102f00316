// The date library: date texts in the internal form
// "MM/DD/YYYY" (or "MM/DD/YY") and the display form of the current
// DateFormat, the validity test, today's date, and date arithmetic on date
// texts through their Julian day numbers (DayNumbers.h).
//
// Date texts are byte strings. DateSplit, DateValid, DatePlus and DateDiff
// work on a copy of the first 10 characters of the text they are given;
// DateZeroFill, DateNormalize and DateToDisplay change the caller's text.
// All arithmetic is 32-bit with truncating division, as the rules give it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/country/DateFormats.h"
#include "common/errors/ErrorReporter.h"
#include "common/platform/Clock.h"
#include "dates/DayNumbers.h"

namespace vorlix {

class DateLibrary {
 public:
  DateLibrary(Clock& clock, ErrorReporter& errors);

  // True: date texts carry four-digit years; false: two-digit years, read as
  // years of the current century.
  bool CenturyDisplay = false;
  // The date-format code 0..6 (date_format): 0 month/day/year,
  // 1 year.month.day, 3 day-month-year, any other day.month.year.
  std::uint8_t DateFormat = date_format::MonthDayYear;

  // Date text and day numbers.
  void CenturyOn();
  static void DateZeroFill(std::string& date);
  std::int16_t CurrentCentury();
  void DateNormalize(std::string& date) const;  // display form to internal, in place
  void DateToDisplay(std::string& date) const;  // internal form to display, in place
  DateParts DateSplit(std::string_view date);
  bool DateValid(std::string_view date);
  std::string DateToday();
  void SyncTimerTicks();  // nothing to do on Linux (no firmware tick count)

  // Date arithmetic. Good arguments set ErrorCode to 0; a bad one is
  // reported as error 220 with the routine's own text, which ends the program.
  std::string DatePlus(std::string_view date, std::int16_t days);
  std::int32_t DateDiff(std::string_view a, std::string_view b);
  std::string DateFrom(std::int16_t year, std::int8_t month, std::int8_t day);

 private:
  Clock& clock_;
  ErrorReporter& errors_;
};

// The copy of a text that the date library works on.
namespace date_text {

// The length of the texts the library copies a date into: a DateText.
constexpr std::size_t DateTextMax = 10;

// The first 10 characters of a text (the copy into a DateText).
inline std::string DateCopy(std::string_view text) { return std::string(text.substr(0, DateTextMax)); }

}  // namespace date_text

}  // namespace vorlix
