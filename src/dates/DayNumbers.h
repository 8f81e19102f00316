// Day numbers: the leap-year rule and the conversions between a date and
// its Julian day number, Julian calendar before 15 October 1582 and
// Gregorian (with one leap day dropped every 4000 years) from then on.
//
// The arithmetic is 32-bit with truncating division. The ranges in the
// comments are those of every argument for DateToDayNumber, and those of the
// calendar's days for DayNumberToDate: day 0 (1 January 4713 BC) to day
// 5373483 (1 January 10000). The routines are constant expressions, so the
// checks at the end of this file are made by the compiler, where an overflow
// would not compile.
#pragma once

#include <cstdint>
#include <limits>

namespace vorlix {

struct DateParts {
  std::int16_t year;  // historical: 1 BC is -1, there is no year 0
  std::uint8_t month;
  std::uint8_t day;
  friend bool operator==(const DateParts&, const DateParts&) = default;
};

// The Julian day number: 1 January 4713 BC (Julian calendar) is day 0.
using DayNumber = std::int32_t;

namespace day_numbers {

inline constexpr DayNumber FirstGregorianDay = 2299161;  // 15 October 1582

// A value cut to its low 32 bits, two's complement. Within the calendar's
// days nothing wraps; for any other day number DayNumberToDate gives these
// wrapped values (and a meaningless date) rather than overflow.
constexpr std::int32_t Wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace day_numbers

// The Gregorian rule, on the year as given, with truncating remainders.
constexpr bool IsLeapYear(std::int16_t year) {
  if (year % 400 == 0) return true;
  if (year % 4 != 0) return false;
  return year % 100 != 0;
}

constexpr DayNumber DateToDayNumber(DateParts date) {
  std::int32_t y = date.year;  // [-32768, 32767]
  // Years counted from 4716 BC, the year before 1 BC being 2 BC.
  std::int32_t t = y < 0 ? y + 4717 : y + 4716;  // [-28051, 37483]
  std::int32_t m = date.month;                    // [0, 255]
  if (m < 3) {
    // January and February count as months 13 and 14 of the year before.
    m = m + 12;  // [12, 14]
    t = t - 1;   // [-28052, 37482]
    y = y - 1;   // [-32769, 32766]
  }
  // The day in the Julian calendar, then in the Gregorian one; for the
  // calendar's dates j is [0, 5373557].
  const std::int32_t j = (t * 1461) / 4 + ((m + 1) * 153) / 5 + date.day - 1524;  // [-10247120, 13697229]
  const std::int32_t g = j + 2 - (y / 100) + (y / 400) - (y / 4000);               // [-10246864, 13696977]
  return g >= day_numbers::FirstGregorianDay ? g : j;
}

constexpr DateParts DayNumberToDate(DayNumber n) {
  using day_numbers::Wrap32;
  // The day number whose date in the Julian calendar is the date of n: n
  // itself before the reform, after it n moved on by the leap days that the
  // Gregorian calendar leaves out.
  std::int32_t a;
  if (n < day_numbers::FirstGregorianDay) {
    a = n;  // [0, 2299160]
  } else {
    std::int32_t w = n - 1721120;  // [578041, 3652363]
    // The leap days left out: 31 in each 4000 years (1460969 days), 3 in
    // each further 400 years (146097 days) and one in each further century
    // (36524 days), the last day of 400 years counting as the fourth
    // century's.
    std::int32_t k = (w / 1460969) * 31;
    w = w % 1460969;
    k = k + (w / 146097) * 3;
    w = w % 146097;
    if (w == 146096) {
      k = k + 3;
    } else {
      k = k + w / 36524;
    }
    a = Wrap32(std::int64_t{n} + k - 2);  // k [12, 77]; a [2299171, 5373558]
  }
  const std::int32_t b = Wrap32(std::int64_t{a} + 1524);              // [1524, 5375082]
  const std::int32_t c = Wrap32(std::int64_t{b} * 20 - 2442) / 7305;  // years from 4716 BC, [3, 14715]
  const std::int32_t d = Wrap32(std::int64_t{c} * 1461) / 4;          // their days, [1095, 5374653]
  // The day in a year that starts with March: 1 March is 123.
  const std::int32_t bd = Wrap32(std::int64_t{b} - d);                // [123, 488]
  const std::int32_t e = Wrap32(std::int64_t{bd} * 10000) / 306001;  // March is 4: [4, 15]
  const std::int32_t day = Wrap32(std::int64_t{bd} - Wrap32(std::int64_t{e} * 306001) / 10000);  // [1, 31]
  const std::int32_t month = e < 14 ? e - 1 : e - 13;                                              // [1, 12]
  std::int32_t year = month > 2 ? c - 4716 : c - 4715;
  if (year < 1) year = year - 1;  // [-4713, 10000]
  return DateParts{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day)};
}

static_assert(DateToDayNumber({2000, 1, 1}) == 2451545);
static_assert(DateToDayNumber({-4713, 1, 1}) == 0);
static_assert(DateToDayNumber({1582, 10, 4}) == day_numbers::FirstGregorianDay - 1);
static_assert(DateToDayNumber({1582, 10, 15}) == day_numbers::FirstGregorianDay);
static_assert(DayNumberToDate(2451545) == DateParts{2000, 1, 1});
static_assert(DayNumberToDate(0) == DateParts{-4713, 1, 1});
static_assert(DayNumberToDate(5373483) == DateParts{10000, 1, 1});
// The widest arguments of both: nothing overflows.
static_assert(DateToDayNumber({-32768, 0, 0}) < 0 && DateToDayNumber({32767, 255, 255}) > 0);
static_assert([] {
  DayNumberToDate(std::numeric_limits<DayNumber>::min());
  DayNumberToDate(std::numeric_limits<DayNumber>::max());
  DayNumberToDate(std::numeric_limits<DayNumber>::max() - 1524);
  return true;
}());

}  // namespace vorlix
