// Day numbers: the leap-year rule, the Julian day number of a date
// in the Julian and the Gregorian calendar (with the 4000-year rule), the way
// back, and the exhaustive round trip from 15 October 1582 to 31 December 9999.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "dates/DayNumbers.h"

namespace vorlix {
namespace {

// Reference day numbers, computed independently of the library (in 64 bits,
// on the astronomical year: 1 BC is year 0).
std::int64_t GregorianJdn(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}
std::int64_t JulianJdn(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}
std::int64_t Astronomical(std::int64_t historicalYear) {
  return historicalYear < 0 ? historicalYear + 1 : historicalYear;
}

bool GregorianLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
bool JulianLeap(int historicalYear) { return Astronomical(historicalYear) % 4 == 0; }
int DaysInMonth(int month, bool leap) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap ? 29 : days[month - 1];
}

DateParts Date(int year, int month, int day) {
  return DateParts{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
}

TEST(IsLeapYear, FollowsTheGregorianRuleWithTruncatingRemainders) {
  struct Case { std::int16_t year; bool leap; };
  const std::vector<Case> cases = {
      {1994, false}, {1996, true},  {1900, false}, {2000, true},  {2100, false}, {1600, true},
      {4000, true},  {8000, true},  {1582, false}, {4, true},     {1, false},    {0, true},
      {-1, false},   {-4, true},    {-100, false}, {-400, true},  {-4713, false}, {9999, false},
      {32767, false}, {-32768, true}, {32000, true}, {100, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

struct DayCase {
  DateParts date;
  DayNumber number;
};

TEST(DateToDayNumber, GivesTheJulianDayNumber) {
  const std::vector<DayCase> cases = {
      {Date(2000, 1, 1), 2451545},
      {Date(1994, 12, 31), 2449718},
      {Date(1970, 1, 1), 2440588},
      {Date(1858, 11, 17), 2400001},
      {Date(1582, 10, 15), 2299161},  // the first Gregorian day
      {Date(1582, 10, 4), 2299160},   // the last Julian day
      {Date(1582, 10, 14), 2299170},  // the days dropped by the reform read as Julian days
      {Date(1, 1, 1), 1721424},
      {Date(-1, 12, 31), 1721423},
      {Date(0, 12, 31), 1721423},  // year 0 counts like 1 BC
      {Date(0, 1, 1), 1721058},
      {Date(-1, 1, 1), 1721058},
      {Date(-4713, 1, 1), 0},
      {Date(-4713, 1, 2), 1},
      {Date(-4714, 12, 31), -1},
      {Date(4000, 2, 28), 3182088},  // the standard number
      {Date(4000, 3, 1), 3182089},   // one less than the standard 3182090
      {Date(4000, 2, 29), 3182089},  // shares its number with 1 March
      {Date(8000, 3, 1), 4643058},   // two less than the standard 4643060
      {Date(8000, 2, 29), 4643058},
      {Date(9999, 12, 31), 5373482},  // two less than the standard 5373484
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateToDayNumber(c.date), c.number)
        << c.date.year << "-" << int(c.date.month) << "-" << int(c.date.day);
  }
}

TEST(DateToDayNumber, TheGregorianBranchDropsALeapDayEvery4000Years) {
  EXPECT_EQ(DateToDayNumber(Date(4000, 2, 28)), GregorianJdn(4000, 2, 28));
  EXPECT_EQ(DateToDayNumber(Date(4000, 3, 1)), GregorianJdn(4000, 3, 1) - 1);
  EXPECT_EQ(DateToDayNumber(Date(7999, 12, 31)), GregorianJdn(7999, 12, 31) - 1);
  EXPECT_EQ(DateToDayNumber(Date(8000, 2, 28)), GregorianJdn(8000, 2, 28) - 1);
  EXPECT_EQ(DateToDayNumber(Date(8000, 3, 1)), GregorianJdn(8000, 3, 1) - 2);
  EXPECT_EQ(DateToDayNumber(Date(3999, 12, 31)), GregorianJdn(3999, 12, 31));
}

TEST(DayNumberToDate, GivesTheDateOfADayNumber) {
  const std::vector<DayCase> cases = {
      {Date(1582, 10, 4), 2299160},  {Date(1582, 10, 15), 2299161}, {Date(2000, 1, 1), 2451545},
      {Date(1994, 12, 31), 2449718}, {Date(1, 1, 1), 1721424},      {Date(-1, 12, 31), 1721423},
      {Date(-4713, 1, 1), 0},        {Date(4000, 2, 28), 3182088},  {Date(4000, 3, 1), 3182089},
      {Date(8000, 3, 1), 4643058},   {Date(9999, 12, 31), 5373482}, {Date(10000, 1, 1), 5373483},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumberToDate(c.number), c.date) << c.number;
  }
}

TEST(DayNumbers, RoundTripForEveryGregorianDayTo9999) {
  DayNumber expected = 2299161;
  int checked = 0;
  for (int year = 1582; year <= 9999; ++year) {
    for (int month = year == 1582 ? 10 : 1; month <= 12; ++month) {
      const int days = DaysInMonth(month, GregorianLeap(year));
      for (int day = year == 1582 && month == 10 ? 15 : 1; day <= days; ++day) {
        const DateParts date = Date(year, month, day);
        const DayNumber n = DateToDayNumber(date);
        const bool dropped = (year == 4000 || year == 8000) && month == 2 && day == 29;
        ASSERT_EQ(n, expected) << year << "-" << month << "-" << day;
        if (dropped) {
          // The dropped leap day shares its number with 1 March.
          ASSERT_EQ(n, DateToDayNumber(Date(year, 3, 1)));
          ASSERT_EQ(DayNumberToDate(n), Date(year, 3, 1));
        } else {
          ASSERT_EQ(DayNumberToDate(n), date) << n;
          ++expected;
        }
        ++checked;
      }
    }
  }
  EXPECT_EQ(expected, 5373483);
  EXPECT_EQ(checked, 5373483 - 2299161 + 2);
}

TEST(DayNumbers, RoundTripForEveryJulianDayFrom4713BC) {
  DayNumber expected = 0;
  for (int year = -4713; year <= 1582; ++year) {
    if (year == 0) continue;  // historical years have no year 0
    for (int month = 1; month <= (year == 1582 ? 10 : 12); ++month) {
      const int days = year == 1582 && month == 10 ? 4 : DaysInMonth(month, JulianLeap(year));
      for (int day = 1; day <= days; ++day) {
        const DateParts date = Date(year, month, day);
        const DayNumber n = DateToDayNumber(date);
        ASSERT_EQ(n, expected) << year << "-" << month << "-" << day;
        ASSERT_EQ(n, JulianJdn(Astronomical(year), month, day));
        ASSERT_EQ(DayNumberToDate(n), date) << n;
        ++expected;
      }
    }
  }
  EXPECT_EQ(expected, 2299161);
}

TEST(DayNumbers, AnyArgumentGivesAResultWithoutOverflow) {
  // Out of the calendar's range the routines give what 32-bit arithmetic,
  // wrapping, gives; they must not overflow (checked under the sanitizers).
  for (const DayNumber n : {std::numeric_limits<DayNumber>::min(), std::numeric_limits<DayNumber>::max(),
                            DayNumber{-1}, DayNumber{2299160}, DayNumber{2299161}, DayNumber{-107374182},
                            DayNumber{107374182}, DayNumber{2147483647 - 1524}}) {
    (void)DayNumberToDate(n);
  }
  for (std::int64_t n = std::numeric_limits<DayNumber>::min(); n <= std::numeric_limits<DayNumber>::max();
       n += 999983) {
    (void)DayNumberToDate(static_cast<DayNumber>(n));
  }
  std::int64_t sum = 0;
  for (int year = -32768; year <= 32767; ++year) {
    for (const int month : {0, 1, 2, 3, 12, 13, 255}) {
      for (const int day : {0, 1, 31, 255}) sum += DateToDayNumber(Date(year, month, day));
    }
  }
  EXPECT_NE(sum, 0);
  // Beyond 9999, within the 16-bit years, the conversion still goes back to
  // the same date (before 4716 BC, where t is negative, it does not).
  for (const int year : {10000, 12000, 20000, 32000, 32767}) {
    EXPECT_EQ(DayNumberToDate(DateToDayNumber(Date(year, 6, 15))), Date(year, 6, 15));
  }
}

}  // namespace
}  // namespace vorlix
