// Day numbers: the leap-year rule and the conversions between a
// date and its Julian day number, Julian calendar before 15 October 1582 and
// Gregorian (with one leap day dropped every 4000 years) from then on.
#include "dates/DateLibrary.h"

namespace vorlix {

namespace {

constexpr DayNumber FirstGregorianDay = 2299161;  // 15 October 1582

// A value as the 32-bit registers of the original hold it: the low 32 bits,
// two's complement. Within the dates the library is used for nothing wraps;
// for any other day number the routines give the original's wrapped results
// instead of overflowing.
constexpr std::int32_t Wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

bool DateLibrary::IsLeapYear(std::int16_t year) {
  if (year % 400 == 0) return true;
  if (year % 4 != 0) return false;
  return year % 100 != 0;
}

DayNumber DateLibrary::DateToDayNumber(DateParts date) {
  // From 16-bit years and 8-bit months and days nothing here leaves 32 bits.
  std::int32_t y = date.year;
  std::int32_t t = y < 0 ? y + 4717 : y + 4716;
  std::int32_t m = date.month;
  if (m < 3) {
    m = m + 12;
    t = t - 1;
    y = y - 1;
  }
  const std::int32_t j = (t * 1461) / 4 + ((m + 1) * 153) / 5 + date.day - 1524;
  const std::int32_t g = j + 2 - (y / 100) + (y / 400) - (y / 4000);
  return g >= FirstGregorianDay ? g : j;
}

DateParts DateLibrary::DayNumberToDate(DayNumber n) {
  std::int32_t a;
  if (n < FirstGregorianDay) {
    a = n;
  } else {
    std::int32_t w = n - 1721120;
    std::int32_t k = (w / 1460969) * 31;
    w = w % 1460969;
    k = k + (w / 146097) * 3;
    w = w % 146097;
    if (w == 146096) {
      k = k + 3;
    } else {
      k = k + w / 36524;
    }
    a = Wrap32(std::int64_t{n} + k - 2);
  }
  const std::int32_t b = Wrap32(std::int64_t{a} + 1524);
  const std::int32_t c = Wrap32(std::int64_t{b} * 20 - 2442) / 7305;
  const std::int32_t d = Wrap32(std::int64_t{c} * 1461) / 4;
  const std::int32_t bd = Wrap32(std::int64_t{b} - d);
  const std::int32_t e = Wrap32(std::int64_t{bd} * 10000) / 306001;
  const std::int32_t day = Wrap32(std::int64_t{bd} - Wrap32(std::int64_t{e} * 306001) / 10000);
  const std::int32_t month = e < 14 ? e - 1 : e - 13;
  std::int32_t year = month > 2 ? c - 4716 : c - 4715;
  if (year < 1) year = year - 1;
  return DateParts{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day)};
}

}  // namespace vorlix
