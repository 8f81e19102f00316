// DateFormats: the date-format codes (the date library's DateFormat, the
// country settings' CountryDateFormat) and the order of a date's fields
// under each, which everything that reads or builds a date text follows.
#pragma once

#include <cstdint>

namespace vorlix {

namespace date_format {
inline constexpr std::uint8_t MonthDayYear = 0;   // MM/DD/YYYY: any country not below
inline constexpr std::uint8_t YearMonthDay = 1;   // YYYY.MM.DD: chosen for no country
inline constexpr std::uint8_t UnitedKingdom = 2;  // DD.MM.YYYY (country 44)
inline constexpr std::uint8_t Italy = 3;          // DD-MM-YYYY (country 39)
inline constexpr std::uint8_t France = 4;         // DD.MM.YYYY (country 33)
inline constexpr std::uint8_t Germany = 5;        // DD.MM.YYYY (country 49)
inline constexpr std::uint8_t Spain = 6;          // DD.MM.YYYY (country 34)
inline constexpr std::uint8_t Last = Spain;
}  // namespace date_format

// The order of the fields of a date text.
enum class DateOrder { MonthDayYear, YearMonthDay, DayMonthYear };

// The field order of a date-format code: any code other than 0 and 1 reads
// day, month, year.
constexpr DateOrder DateOrderOf(std::uint8_t dateFormat) {
  switch (dateFormat) {
    case date_format::MonthDayYear: return DateOrder::MonthDayYear;
    case date_format::YearMonthDay: return DateOrder::YearMonthDay;
    default: return DateOrder::DayMonthYear;
  }
}

}  // namespace vorlix
