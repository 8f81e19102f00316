// Fuzz target: the date routines against a reference calendar. For any
// valid date: DateValid accepts it, its day number is the Julian day number
// of the reference (Julian calendar before the reform, Gregorian after, less
// the leap day the library drops every 4000 years), the day number comes
// back as the date, the next day is one more, DatePlus agrees with the
// reference and with DateDiff, and every date format shows it and reads it
// back. Any text at all: no crash, and DatePlus and DateDiff either give a
// result or end the program with error 220.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorCodes.h"
#include "common/errors/ErrorReporter.h"
#include "memory/MemoryPlatform.h"
#include "dates/DateFloor.h"
#include "dates/DateLibrary.h"

namespace {

using namespace vorlix;

struct Civil {
  int y, m, d;
};

void Fail(const char* what, const Civil& c) {
  std::fprintf(stderr, "dates: %s for %04d-%02d-%02d\n", what, c.y, c.m, c.d);
  std::abort();
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : days[m - 1];
}

// Julian day numbers of the two calendars (astronomical years).
long GregorianJdn(const Civil& c) {
  const long a = (14 - c.m) / 12, y = c.y + 4800 - a, m = c.m + 12 * a - 3;
  return c.d + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}
long JulianJdn(const Civil& c) {
  const long a = (14 - c.m) / 12, y = c.y + 4800 - a, m = c.m + 12 * a - 3;
  return c.d + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// 15 October 1582 and later.
bool Gregorian(const Civil& c) { return c.y > 1582 || (c.y == 1582 && (c.m > 10 || (c.m == 10 && c.d >= 15))); }
// The ten days the reform left out.
bool Skipped(const Civil& c) { return c.y == 1582 && c.m == 10 && c.d >= 5 && c.d <= 14; }

long ReferenceDayNumber(const Civil& c) {
  if (!Gregorian(c)) return JulianJdn(c);
  const int yearOfMarch = c.m < 3 ? c.y - 1 : c.y;  // the leap day belongs to the year before March
  return GregorianJdn(c) - yearOfMarch / 4000;
}

Civil Next(Civil c) {
  if (++c.d > DaysIn(c.y, c.m)) {
    c.d = 1;
    if (++c.m > 12) {
      c.m = 1;
      ++c.y;
    }
  }
  return c;
}

// Days since 1970-01-01 and back, Gregorian (for DatePlus in 1583..3999).
long DaysFromCivil(Civil c) { return GregorianJdn(c) - 2440588; }
Civil CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Civil{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

std::string Two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }
std::string Text(const Civil& c, bool century) {
  const std::string year = std::to_string(10000 + c.y).substr(1);
  return Two(c.m) + "/" + Two(c.d) + "/" + (century ? year : year.substr(2));
}

// The date library and the parts below it on the in-memory platform, the
// clock at 31 December 1994.
struct Rig : MemoryPlatform, DateFloor {
  Rig() : DateFloor(Services()) {}
};

// Runs a routine that may end the program; true when it returned.
template <typename F>
bool Returns(Rig& rig, F&& routine) {
  try {
    routine();
    return true;
  } catch (const ProgramEnd& end) {
    if (end.status != error_code::InvalidParameter || rig.errors.ErrorCode != error_code::InvalidParameter)
      std::abort();
    return false;
  }
}

void CheckValidDate(Rig& rig, const Civil& c, int days, int format) {
  DateLibrary& dates = rig.dates;
  dates.DateFormat = date_format::MonthDayYear;
  dates.CenturyDisplay = true;
  const std::string text = Text(c, true);
  if (!dates.DateValid(text)) Fail("DateValid refuses a valid date", c);
  if (Skipped(c)) return;
  const DateParts parts{static_cast<std::int16_t>(c.y), static_cast<std::uint8_t>(c.m), static_cast<std::uint8_t>(c.d)};
  const DayNumber n = DateToDayNumber(parts);
  if (c.y > 0 && n != ReferenceDayNumber(c)) Fail("day number differs from the reference", c);
  const bool sharedLeapDay = c.m == 2 && c.d == 29 && c.y % 4000 == 0;
  if (c.y > 0 && !sharedLeapDay && !(DayNumberToDate(n) == parts)) Fail("day number does not come back", c);
  const Civil next = Next(c);
  // Before the reform the day numbers count the calendar of the time, in
  // which every fourth year has a leap day, while the date texts follow the
  // leap-year rule of today: after 28 February of such a year (500, 1500)
  // come a leap day that no date text names, and then 1 March, two on.
  const bool julianOnlyLeapDay = !Gregorian(c) && c.m == 2 && c.d == 28 && c.y % 4 == 0 && !Leap(c.y);
  if (next.y <= 9999 && !Skipped(next) && !(next.m == 2 && next.d == 29 && next.y % 4000 == 0) && !sharedLeapDay &&
      !julianOnlyLeapDay) {
    const DayNumber m = DateToDayNumber(DateParts{static_cast<std::int16_t>(next.y),
                                                               static_cast<std::uint8_t>(next.m),
                                                               static_cast<std::uint8_t>(next.d)});
    if (m != n + 1) Fail("the next day is not one more", c);
    if (dates.DateDiff(Text(next, true), text) != 1) Fail("DateDiff of the next day", c);
  }

  // DatePlus, against DateDiff, and in 1583..3999 against the Gregorian reference.
  std::string moved;
  if (!Returns(rig, [&] { moved = dates.DatePlus(text, static_cast<std::int16_t>(days)); })) Fail("DatePlus refused", c);
  const long target = n + days;
  if (c.y > 0 && target >= 2299161 && target < 5373484) {  // up to 12/31/9999
    if (dates.DateDiff(moved, text) != days) Fail("DateDiff(DatePlus(d, n), d) is not n", c);
  }
  if (c.y >= 1583 && c.y <= 3999) {
    const Civil expect = CivilFromDays(DaysFromCivil(c) + days);
    if (expect.y >= 1583 && expect.y <= 3999 && moved != Text(expect, true)) Fail("DatePlus differs from the reference", c);
  }

  // Every date format shows the date and reads it back, with either year form.
  for (const bool century : {true, false}) {
    dates.CenturyDisplay = century;
    dates.DateFormat = static_cast<std::uint8_t>(format);
    const std::string internal = Text(c, century);
    std::string shown = internal;
    dates.DateToDisplay(shown);
    // (A two-digit year is read in the current century, where 29 February
    // may not exist.)
    if ((century || !(c.m == 2 && c.d == 29)) && !dates.DateValid(shown)) Fail("DateValid refuses the display form", c);
    std::string back = shown;
    dates.DateNormalize(back);
    if (back != internal) Fail("display form does not read back", c);
  }
}

void CheckAnyText(Rig& rig, const std::string& text, const std::string& other, int days, int format, bool century) {
  DateLibrary& dates = rig.dates;
  dates.DateFormat = static_cast<std::uint8_t>(format);
  dates.CenturyDisplay = century;
  const bool valid = dates.DateValid(text);
  (void)dates.DateSplit(text);
  std::string copy = text;
  dates.DateNormalize(copy);
  copy = text;
  if (copy.size() >= 10) dates.DateToDisplay(copy);
  // DatePlus tests the date with its blanks turned into zeros.
  std::string filled = text.substr(0, 10);
  DateLibrary::DateZeroFill(filled);
  const bool filledValid = dates.DateValid(filled);
  const bool plus = Returns(rig, [&] { (void)dates.DatePlus(text, static_cast<std::int16_t>(days)); });
  if (!plus && (filledValid || days == 0)) Fail("DatePlus refused a valid date", Civil{0, 0, 0});
  if (plus && !filledValid && days != 0) Fail("DatePlus took an invalid date", Civil{0, 0, 0});
  const bool diff = Returns(rig, [&] { (void)dates.DateDiff(text, other); });
  if (diff != (valid && dates.DateValid(other))) Fail("DateDiff and DateValid disagree", Civil{0, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  Rig rig;
  const int days = data.ConsumeIntegral<std::int16_t>();
  const int format = data.ConsumeIntegralInRange<int>(0, 6);
  if (data.ConsumeBool()) {
    Civil c{data.ConsumeIntegralInRange<int>(0, 9999), data.ConsumeIntegralInRange<int>(1, 12), 1};
    c.d = data.ConsumeIntegralInRange<int>(1, DaysIn(c.y, c.m));
    CheckValidDate(rig, c, days, format);
  } else {
    const bool century = data.ConsumeBool();
    const std::string other = data.ConsumeRandomLengthString(12);
    const std::string text = data.ConsumeRandomLengthString(14);
    CheckAnyText(rig, text, other, days, format, century);
  }
  return 0;
}
