// Date arithmetic: DatePlus, DateDiff and DateFrom, their results
// in the display form, and the exact texts of their error 220.
#include <random>
#include <string>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "support/DateFixture.h"

namespace vorlix {
namespace {

using testsupport::DateTest;

struct PlusCase {
  std::string date;
  std::int16_t days;
  std::string result;
};

TEST_F(DateTest, DatePlusMovesADateByDays) {
  dates.CenturyOn();
  // The case "12/31/-999" shows the order of the steps. "-" is the separator, so the parts
  // "12/31/", "" and "999" are cut and joined to "12/3/00/99". Day and year are not numbers there
  // and count as 0. Day 0 of December is 30 November, year 0 counts as -1, and one day later is
  // "12/01/  -1", which zero filling turns into "12/01/00-1".
  const std::vector<PlusCase> cases = {
      {"12/31/1994", 1, "01/01/1995"},
      {"03/01/1996", -1, "02/29/1996"},
      {"03/01/1995", -1, "02/28/1995"},
      {"03/01/1900", -1, "02/28/1900"},
      {"03/01/2000", -1, "02/29/2000"},
      {"1/2/1994", 30, "02/01/1994"},
      {"12-31-1994", 1, "01/01/1995"},  // any separator is read
      {"12/31/1994", 32767, "09/16/2084"},
      {"01/01/1995", -32768, "04/15/1905"},
      {"12/31/1994 and more", 1, "01/01/1995"},
      // The Gregorian reform and the 4000-year rule.
      {"10/04/1582", 1, "10/15/1582"},
      {"10/15/1582", -1, "10/04/1582"},
      {"02/28/4000", 1, "03/01/4000"},
      {"03/01/4000", -1, "02/28/4000"},
      {"02/29/4000", 1, "03/02/4000"},  // 29 February 4000 has the number of 1 March
      {"02/29/4000", -1, "02/28/4000"},
      {"02/28/8000", 1, "03/01/8000"},
      // Near the limits of the four-digit year: the year text is cut to 10
      // characters, the arithmetic does not overflow.
      {"12/31/9999", 1, "01/01/1000"},  // 01/01/10000
      {"12/31/9999", 32767, "09/16/1008"},  // 09/16/10089
      {"12-31--999", 1, "01/01/-998"},  // a negative year needs "-" as the separator
      {"12/31/-999", 1, "12/01/00-1"},  // "-" separates: 12/3/00/99, day "3/" reads as 0
      {"01/01/0001", -1, "12/31/00-1"},  // year -1 as "  -1", zero-filled
      // Fields that are not numbers count as 0.
      {"12/31/ABCD", 1, "01/01/0001"},  // the year 0 counts like 1 BC
      {"12/1A/1994", 1, "12/01/1994"},  // day 0 is 30 November
  };
  for (const auto& c : cases) {
    // The code 5 is planted so that the 0 expected afterwards can only come from DatePlus clearing
    // it.
    errors.SetError(5, "");
    EXPECT_EQ(dates.DatePlus(c.date, c.days), c.result) << "'" << c.date << "' " << c.days;
    EXPECT_EQ(errors.ErrorCode, 0);
  }
}

// With 0 days the text is cut to 10 characters and zero-filled, but neither tested nor rebuilt:
// "13/45/1994" passes, and "1/2/94" keeps its short fields. That is why the same results hold in
// each of the three formats tried.
TEST_F(DateTest, DatePlusByZeroDaysOnlyTurnsBlanksIntoZeros) {
  const std::vector<PlusCase> cases = {
      {"12/31/1994", 0, "12/31/1994"},
      {"ab c", 0, "ab0c"},
      {"  /  /    ", 0, "00/00/0000"},
      {"13/45/1994", 0, "13/45/1994"},
      {"12/31/1994 and more", 0, "12/31/1994"},
      {"1/2/94", 0, "1/2/94"},
      {"", 0, ""},
  };
  for (const std::uint8_t format : {0, 1, 3}) {
    dates.DateFormat = format;
    for (const auto& c : cases) {
      errors.SetError(5, "");
      EXPECT_EQ(dates.DatePlus(c.date, 0), c.result) << "'" << c.date << "'";
      EXPECT_EQ(errors.ErrorCode, 0);
    }
  }
}

TEST_F(DateTest, DatePlusWithTwoDigitYears) {
  // The clock starts in 1994, so two-digit years are read as 19xx, and a short result is written
  // as its year less 1900: 2000 becomes 100 and 1899 becomes -1.
  EXPECT_EQ(dates.DatePlus("12/31/94", 1), "01/01/95");
  EXPECT_EQ(dates.DatePlus("02/28/96", 1), "02/29/96");
  // A result outside the current century gets a year text of three
  // characters or a negative one.
  EXPECT_EQ(dates.DatePlus("12/31/99", 1), "01/01/100");
  EXPECT_EQ(dates.DatePlus("01/01/00", -1), "12/31/-1");
  // The years 1890 to 1899 have 3652 days, with 1892 and 1896 as leap years. One day more before 1
  // January 1900 leads to 31 December 1889, written as 1889 - 1900 = -11.
  EXPECT_EQ(dates.DatePlus("01/01/00", -3653), "12/31/-11");
  // A four-digit text keeps its four digits; the display form is cut to the
  // two-digit width of CenturyDisplay.
  EXPECT_EQ(dates.DatePlus("12/31/1994", 1), "01/01/1995");
  dates.DateFormat = date_format::YearMonthDay;
  // The arithmetic gives 1995, but this format puts the year first and takes only two characters
  // of it, which are "19". Month/day/year leaves the text uncut, hence the full 1995 above.
  EXPECT_EQ(dates.DatePlus("1994.12.31", 1), "19.01.01");
  EXPECT_EQ(dates.DatePlus("94.12.31", 1), "95.01.01");
  SetYear(2005);
  dates.DateFormat = date_format::MonthDayYear;
  EXPECT_EQ(dates.DatePlus("12/31/05", 1), "01/01/06");
  EXPECT_EQ(dates.DatePlus("01/01/00", -1), "12/31/-1");
  // The clock at the last century the two-digit form can read.
  SetYear(9999);
  // The current century is 9900, so "99" is 9999. The result lies in the year 10089, and 10089 -
  // 9900 = 189.
  EXPECT_EQ(dates.DatePlus("12/31/99", 32767), "09/16/189");
}

TEST_F(DateTest, DatePlusReadsAndWritesTheDisplayForm) {
  dates.CenturyOn();
  dates.DateFormat = date_format::Italy;
  EXPECT_EQ(dates.DatePlus("31-12-1994", 1), "01-01-1995");
  dates.DateFormat = date_format::YearMonthDay;
  EXPECT_EQ(dates.DatePlus("1994.12.31", 1), "1995.01.01");
  dates.DateFormat = date_format::UnitedKingdom;
  EXPECT_EQ(dates.DatePlus("29.02.1996", 1), "01.03.1996");
  dates.DateFormat = date_format::Spain;
  EXPECT_EQ(dates.DatePlus("1.3.1996", -1), "29.02.1996");
}

struct ErrorCase {
  std::string date;
  std::int16_t days;
  std::string text;
};

// The date is cut to 10 characters and zero-filled before it is tested, and the error text quotes
// that form. EndStatus gives the end of the program back as a value, so the loop can go on to the
// next case.
TEST_F(DateTest, DatePlusOfAnInvalidDateEndsTheProgramWithError220) {
  const std::vector<ErrorCase> cases = {
      {"00/00/1980", 35, "[DatePlus(00/00/1980,35)]"},
      {"  /  /    ", -3, "[DatePlus(00/00/0000,-3)]"},  // zero-filled before the test
      {"13/01/1994xyz", 1, "[DatePlus(13/01/1994,1)]"},
      {"02/29/1993", -32768, "[DatePlus(02/29/1993,-32768)]"},
      {"02/29/1900", 32767, "[DatePlus(02/29/1900,32767)]"},
      {"04/31/1994", 1, "[DatePlus(04/31/1994,1)]"},
      {"", 1, "[DatePlus(,1)]"},
      {"12/31/199", 1, "[DatePlus(12/31/199,1)]"},
  };
  for (const auto& c : cases) {
    errors.SetError(0, "");
    EXPECT_EQ(EndStatus([&] { dates.DatePlus(c.date, c.days); }), error_code::InvalidParameter) << "'" << c.date << "'";
    EXPECT_EQ(errors.ErrorCode, error_code::InvalidParameter);
    EXPECT_EQ(errors.ErrorText, c.text);
  }
  // A date of another order is not valid in month/day/year.
  dates.DateFormat = date_format::YearMonthDay;
  // Read as year, month and day, this text has month 31 and fails. The error text still quotes the
  // date as it was passed, not the reordered form.
  EXPECT_EQ(EndStatus([&] { dates.DatePlus("12/31/1994", 1); }), error_code::InvalidParameter);
  EXPECT_EQ(errors.ErrorText, "[DatePlus(12/31/1994,1)]");
}

struct DiffCase {
  std::string a;
  std::string b;
  std::int32_t days;
};

// Each argument is read by itself, so short and full years can be mixed. From 1900 to 2000 there
// are 100 * 365 + 24 = 36524 days, as 1900 is no leap year; from 1600 to 2000 there are 400 * 365
// + 97 = 146097. Such differences need the 32-bit result, although DatePlus takes only 16-bit
// days.
TEST_F(DateTest, DateDiffIsTheFirstDayNumberLessTheSecond) {
  const std::vector<DiffCase> cases = {
      {"12/31/1994", "12/1/1994", 30},
      {"12/1/1994", "12/31/1994", -30},
      {"01/01/1995", "12/31/1994", 1},
      {"12/31/1994", "12/31/1994", 0},
      {"12/31/1994", "12/31/94", 0},
      {"01/01/95", "12/31/94", 1},
      {"02/29/1996", "02/28/1996", 1},
      {"03/01/1996", "02/28/1996", 2},
      {"01/01/2000", "01/01/1900", 36524},
      {"01/01/2000", "01/01/1600", 146097},
      {"10/15/1582", "10/04/1582", 1},  // across the Gregorian reform
      {"03/01/4000", "02/28/4000", 1},  // the 4000-year rule
      {"03/01/4000", "02/29/4000", 0},
      {"02/29/4000", "02/28/4000", 1},
      {"12/31/9999", "01/01/0001", 3652058},
      {"12/31/1994 and more", "12/1/1994", 30},
      {"12/1A/1994", "12/01/1994", -1},  // "1A" reads as day 0
      {"12-31-1994", "12.01.1994", 30},
  };
  for (const auto& c : cases) {
    errors.SetError(5, "");
    EXPECT_EQ(dates.DateDiff(c.a, c.b), c.days) << "'" << c.a << "' '" << c.b << "'";
    EXPECT_EQ(errors.ErrorCode, 0);
  }
  dates.DateFormat = date_format::YearMonthDay;
  EXPECT_EQ(dates.DateDiff("1994.12.31", "1994.12.1"), 30);
  dates.DateFormat = date_format::Italy;
  EXPECT_EQ(dates.DateDiff("31-12-1994", "1-12-1994"), 30);
}

// One invalid date is enough to end the program, and the error text quotes both. Each is cut to 10
// characters but keeps its blanks, where DatePlus would quote "00/00/0000".
TEST_F(DateTest, DateDiffOfAnInvalidDateEndsTheProgramWithError220) {
  struct Case { std::string a, b, text; };
  const std::vector<Case> cases = {
      {"12/31/1994", "02/30/1994", "[DateDiff(12/31/1994,02/30/1994)]"},
      {"02/30/1994", "12/31/1994", "[DateDiff(02/30/1994,12/31/1994)]"},
      {"  /  /    ", "x", "[DateDiff(  /  /    ,x)]"},  // not zero-filled
      {"13/01/1994 and more", "12/31/1994", "[DateDiff(13/01/1994,12/31/1994)]"},
      {"", "", "[DateDiff(,)]"},
  };
  for (const auto& c : cases) {
    errors.SetError(0, "");
    EXPECT_EQ(EndStatus([&] { dates.DateDiff(c.a, c.b); }), error_code::InvalidParameter)
        << "'" << c.a << "' '" << c.b << "'";
    EXPECT_EQ(errors.ErrorCode, error_code::InvalidParameter);
    EXPECT_EQ(errors.ErrorText, c.text);
  }
}

TEST_F(DateTest, DateDiffOfDatePlusGivesTheDaysBack) {
  dates.CenturyOn();
  std::mt19937 random(1994);
  // The range is drawn in by 32768 at both ends, so a date moved by any 16-bit number of days
  // stays between 2299161 and 5373482. Starting from day numbers instead of random fields also
  // avoids 02/29/4000, which shares its number with 1 March and could not be moved and returned
  // unambiguously.
  std::uniform_int_distribution<DayNumber> numbers(2299161 + 32768, 5373482 - 32768);
  std::uniform_int_distribution<int> days(-32768, 32767);
  for (int i = 0; i < 3000; ++i) {
    const DateParts parts = DayNumberToDate(numbers(random));
    const std::string date = dates.DateFrom(parts.year, static_cast<std::int8_t>(parts.month),
                                            static_cast<std::int8_t>(parts.day));
    ASSERT_TRUE(dates.DateValid(date)) << date;
    const auto n = static_cast<std::int16_t>(days(random));
    ASSERT_EQ(dates.DateDiff(dates.DatePlus(date, n), date), n) << date << " " << n;
  }
}

struct FromCase {
  std::int16_t year;
  std::int8_t month;
  std::int8_t day;
  bool century;
  std::string result;
};

TEST_F(DateTest, DateFromBuildsADateText) {
  // A year below 100 has the current century added: 94 is 1994, -5 is 1895 and -32768 is -30868.
  // With CenturyDisplay off, such a year is shown by characters 9 and 10 of the full text, so
  // "01/01/-30868" gives "08". A year of 100 or more counts as given in full and keeps four
  // characters with either setting.
  const std::vector<FromCase> cases = {
      {1994, 12, 31, true, "12/31/1994"},
      {1994, 12, 31, false, "12/31/1994"},  // a year given in full stays in full
      {94, 12, 31, true, "12/31/1994"},
      {94, 12, 31, false, "12/31/94"},
      {5, 3, 7, false, "03/07/05"},
      {5, 3, 7, true, "03/07/1905"},
      {0, 1, 1, false, "01/01/00"},
      {-5, 1, 1, false, "01/01/95"},  // 1895, given short
      {-5, 1, 1, true, "01/01/1895"},
      {99, 1, 1, true, "01/01/1999"},
      {100, 1, 1, true, "01/01/0100"},
      {100, 1, 1, false, "01/01/0100"},
      {-32768, 1, 1, false, "01/01/08"},    // -30868, given short
      {-32768, 1, 1, true, "01/01/-308"},   // cut to 10 characters
      {32767, 1, 1, true, "01/01/3276"},
      // DateFrom tests less than DateValid.
      {1994, 4, 31, true, "04/31/1994"},
      {1996, 2, 30, true, "02/30/1996"},
      {2000, 2, 31, true, "02/31/2000"},
      {1994, 2, 28, true, "02/28/1994"},
      {96, 2, 29, false, "02/29/96"},
  };
  for (const auto& c : cases) {
    dates.CenturyDisplay = c.century;
    errors.SetError(5, "");
    // Month and day are cast to int for the message because a stream would print 8-bit integers as
    // characters.
    EXPECT_EQ(dates.DateFrom(c.year, c.month, c.day), c.result)
        << c.year << " " << int(c.month) << " " << int(c.day) << " " << c.century;
    EXPECT_EQ(errors.ErrorCode, 0);
  }
}

TEST_F(DateTest, DateFromGivesTheDisplayFormAndReadsTheCurrentCentury) {
  dates.CenturyOn();
  dates.DateFormat = date_format::Italy;
  EXPECT_EQ(dates.DateFrom(1994, 12, 31), "31-12-1994");
  dates.DateFormat = date_format::YearMonthDay;
  EXPECT_EQ(dates.DateFrom(1994, 12, 31), "1994.12.31");
  dates.DateFormat = date_format::France;
  EXPECT_EQ(dates.DateFrom(1994, 12, 31), "31.12.1994");
  dates.DateFormat = date_format::MonthDayYear;
  SetYear(2005);
  EXPECT_EQ(dates.DateFrom(5, 3, 7), "03/07/2005");
  SetYear(2000);
  // The year 0 becomes 2000 here, a leap year, so 29 February is accepted. With the clock in the
  // 1900s it would be 1900, which has no such day.
  EXPECT_EQ(dates.DateFrom(0, 2, 29), "02/29/2000");
}

TEST_F(DateTest, DateFromOfABadArgumentEndsTheProgramWithError220) {
  struct Case { std::int16_t year; std::int8_t month, day; bool century; std::string text; };
  // The error text shows the year as the result would have shown it, after the century is added:
  // 94 appears as 1994 or 94 depending on CenturyDisplay, and -5 appears as 95. Month and day are
  // zero-padded to two characters but never cut, so -1 and -128 stay whole. 29 February is checked
  // against the leap year, while 32 fails in any month.
  const std::vector<Case> cases = {
      {1994, 13, 5, true, "[DateFrom(1994,13,05)]"},
      {1994, 2, 29, true, "[DateFrom(1994,02,29)]"},
      {1900, 2, 29, true, "[DateFrom(1900,02,29)]"},
      {94, 2, 29, false, "[DateFrom(94,02,29)]"},
      {94, 2, 29, true, "[DateFrom(1994,02,29)]"},
      {1994, -1, 5, true, "[DateFrom(1994,-1,05)]"},
      {1994, 1, 0, true, "[DateFrom(1994,01,00)]"},
      {1994, 1, 32, true, "[DateFrom(1994,01,32)]"},
      {1994, 0, 1, true, "[DateFrom(1994,00,01)]"},
      {1996, 2, 32, true, "[DateFrom(1996,02,32)]"},
      {100, 13, 1, true, "[DateFrom(0100,13,01)]"},
      {-5, 13, 1, false, "[DateFrom(95,13,01)]"},
      {1994, -128, -128, true, "[DateFrom(1994,-128,-128)]"},
      {1994, 127, 127, true, "[DateFrom(1994,127,127)]"},
  };
  for (const auto& c : cases) {
    dates.CenturyDisplay = c.century;
    errors.SetError(0, "");
    EXPECT_EQ(EndStatus([&] { dates.DateFrom(c.year, c.month, c.day); }), error_code::InvalidParameter)
        << c.year << " " << int(c.month) << " " << int(c.day);
    EXPECT_EQ(errors.ErrorCode, error_code::InvalidParameter);
    EXPECT_EQ(errors.ErrorText, c.text);
  }
}

}  // namespace
}  // namespace vorlix
