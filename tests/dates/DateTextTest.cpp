// Date text: zero fill, current century, display and internal
// forms in every DateFormat, splitting, the validity test and today's date.
#include <string>
#include <vector>

#include "support/DateFixture.h"

namespace vorlix {
namespace {

using testsupport::DateTest;

TEST_F(DateTest, SettingsStartOffAndCenturyOnTurnsFourDigitYearsOn) {
  EXPECT_FALSE(dates.CenturyDisplay);
  EXPECT_EQ(dates.DateFormat, date_format::MonthDayYear);
  dates.CenturyOn();
  EXPECT_TRUE(dates.CenturyDisplay);
  dates.CenturyOn();
  EXPECT_TRUE(dates.CenturyDisplay);
}

TEST(DateZeroFill, EveryBlankBecomesZero) {
  struct Case { std::string in, out; };
  const std::vector<Case> cases = {
      {"", ""},
      {"12/31/1994", "12/31/1994"},
      {"  /  /    ", "00/00/0000"},
      {" 1/ 2/  94", "01/02/0094"},
      {"a b\tc ", "a0b\tc0"},  // only character 32
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    DateLibrary::DateZeroFill(text);
    EXPECT_EQ(text, c.out) << "'" << c.in << "'";
  }
}

TEST_F(DateTest, CurrentCenturyIsTodaysYearRoundedDownToHundreds) {
  struct Case { int year; int century; };
  for (const Case c : {Case{1994, 1900}, Case{1900, 1900}, Case{1999, 1900}, Case{2000, 2000}, Case{2099, 2000},
                       Case{9999, 9900}, Case{1980, 1900}, Case{50, 0}}) {
    SetYear(c.year);
    EXPECT_EQ(dates.CurrentCentury(), c.century) << c.year;
  }
}

struct NormalizeCase {
  std::uint8_t format;
  std::string in;
  std::string out;
};

TEST_F(DateTest, DateNormalizeTurnsTheDisplayFormIntoTheInternalForm) {
  const std::vector<NormalizeCase> cases = {
      // Month, day, year.
      {0, "1/2/1994", "01/02/1994"},
      {0, "12-31-94", "12/31/94"},
      {0, "12.31.1994", "12/31/1994"},
      {0, "12/31/1994", "12/31/1994"},
      {0, "1.2.3", "01/02/03"},
      {0, "  /  /    ", "  /  /    "},  // blank parts have two characters already
      // Without a separator the text stays as it is, however long.
      {0, "19941231", "19941231"},
      {0, "", ""},
      {0, "no separator at all in this long text", "no separator at all in this long text"},
      // "-" is taken before "." and "." before "/".
      {0, "12/31-1994", "12/3/00/19"},
      {0, "12.31/1994-", "12.3/00/00"},
      {0, "1-2.3", "01/00/2.3"},
      // A missing separator leaves an empty part, which becomes "00".
      {0, "12/31", "12/00/31"},
      {0, "/", "00/00/00"},
      {0, "7//", "07/00/00"},
      {0, "//", "00/00/00"},
      // Parts are cut to four characters, the result to ten.
      {0, "12345/678901/1994567", "1234/6789/"},
      {0, "1-2-3-4", "01/02/3-4"},
      {0, "123/4/5", "123/04/05"},
      // Year, month, day.
      {1, "1994.12.31", "12/31/1994"},
      {1, "94.1.2", "01/02/94"},
      {1, "1994-12-31", "12/31/1994"},
      {1, "1994/12/31", "12/31/1994"},
      {1, "19941231", "19941231"},
      // Day, month, year for every other code.
      {2, "31.12.1994", "12/31/1994"},
      {3, "31-12-1994", "12/31/1994"},
      {3, "1.2.94", "02/01/94"},
      {4, "31.12.1994", "12/31/1994"},
      {5, "31.12.94", "12/31/94"},
      {6, "31/12/1994", "12/31/1994"},
      {7, "31.12.1994", "12/31/1994"},
      {255, "2-1-1994", "01/02/1994"},
  };
  for (const auto& c : cases) {
    dates.DateFormat = c.format;
    std::string text = c.in;
    dates.DateNormalize(text);
    EXPECT_EQ(text, c.out) << "format " << int(c.format) << " '" << c.in << "'";
  }
}

struct DisplayCase {
  std::uint8_t format;
  bool century;
  std::string in;
  std::string out;
};

TEST_F(DateTest, DateToDisplayBuildsTheFormOfEveryDateFormat) {
  const std::vector<DisplayCase> cases = {
      {0, true, "12/31/1994", "12/31/1994"},
      {1, true, "12/31/1994", "1994.12.31"},
      {2, true, "12/31/1994", "31.12.1994"},
      {3, true, "12/31/1994", "31-12-1994"},
      {4, true, "12/31/1994", "31.12.1994"},
      {5, true, "12/31/1994", "31.12.1994"},
      {6, true, "12/31/1994", "31.12.1994"},
      {7, true, "12/31/1994", "31.12.1994"},
      // Two-digit years.
      {0, false, "12/31/94", "12/31/94"},
      {1, false, "12/31/94", "94.12.31"},
      {2, false, "12/31/94", "31.12.94"},
      {3, false, "12/31/94", "31-12-94"},
      {4, false, "12/31/94", "31.12.94"},
      {5, false, "12/31/94", "31.12.94"},
      {6, false, "12/31/94", "31.12.94"},
      // The width follows CenturyDisplay, not the text.
      {1, false, "12/31/1994", "19.12.31"},
      {3, false, "12/31/1994", "31-12-19"},
      {1, true, "12/31/94", "94.12.31"},
      {2, true, "12/31/94", "31.12.94"},
      // Code 0 leaves any text as it is.
      {0, true, "", ""},
      {0, false, "anything at all, longer than ten", "anything at all, longer than ten"},
      // Short and long texts: only the characters that are there are taken,
      // and characters 3 and 6 are changed only where the text has them.
      {2, true, "", "//"},
      {1, true, "", ".."},
      {2, true, "1", "/1."},
      {3, true, "1", "/1-"},
      {1, true, "1", ".1."},
      {2, true, "12/3", "3/.2/"},
      {2, true, "12/31/1994 and more", "31.12.1994"},
      {1, true, "12/31/1994 and more", "1994.12.31"},
      {3, true, "abcdefghijkl", "de-ab-ghij"},
  };
  for (const auto& c : cases) {
    dates.DateFormat = c.format;
    dates.CenturyDisplay = c.century;
    std::string text = c.in;
    dates.DateToDisplay(text);
    EXPECT_EQ(text, c.out) << "format " << int(c.format) << " century " << c.century << " '" << c.in << "'";
  }
}

TEST_F(DateTest, DisplayAndNormalizeAreInversesForEveryFormat) {
  for (const bool century : {true, false}) {
    dates.CenturyDisplay = century;
    const std::string internal = century ? "03/07/1994" : "03/07/94";
    for (std::uint8_t format = 0; format <= 6; ++format) {
      dates.DateFormat = format;
      std::string text = internal;
      dates.DateToDisplay(text);
      dates.DateNormalize(text);
      EXPECT_EQ(text, internal) << int(format) << " " << century;
    }
  }
}

struct SplitCase {
  std::string in;
  DateParts parts;
};

TEST_F(DateTest, DateSplitReadsMonthDayAndYear) {
  const std::vector<SplitCase> cases = {
      {"12/31/1994", {1994, 12, 31}},
      {"01/02/1994", {1994, 1, 2}},
      {"12/31/94", {1994, 12, 31}},  // 8 characters: a year of the current century
      {"12/31/00", {1900, 12, 31}},
      {"  /  /    ", {0, 0, 0}},     // zero-filled first
      {" 1/ 2/  94", {94, 1, 2}},
      {"12/31/1994xyz", {1994, 12, 31}},  // only the first 10 characters
      {"1A/3 /19 4", {1904, 0, 30}},      // "1A" is not a whole number
      {"12/31/-999", {-999, 12, 31}},
      {"12/31/+999", {999, 12, 31}},
      {"12/31/ABCD", {0, 12, 31}},
      {"12/31/9", {9, 12, 31}},      // 7 characters: characters 7 to 10
      {"12/31/199", {199, 12, 31}},  // 9 characters
      {"12/31/", {0, 12, 31}},
      {"", {0, 0, 0}},
      {"1", {0, 1, 0}},
      {"99/99/9999", {9999, 99, 99}},
      {"-1/-2/1994", {1994, 255, 254}},  // the 8-bit fields keep the low 8 bits
  };
  for (const auto& c : cases) EXPECT_EQ(dates.DateSplit(c.in), c.parts) << "'" << c.in << "'";
  SetYear(2005);
  EXPECT_EQ(dates.DateSplit("01/01/05"), (DateParts{2005, 1, 1}));
  EXPECT_EQ(dates.DateSplit("01/01/-5"), (DateParts{1995, 1, 1}));
}

struct ValidCase {
  std::string text;
  bool valid;
};

TEST_F(DateTest, DateValidWithMonthDayYear) {
  const std::vector<ValidCase> cases = {
      {"12/31/1994", true},
      {"12/31/94", true},
      {"1/2/1994", true},
      {"12-31-1994", true},
      {"12.31.1994", true},
      {"1/2/3", true},
      {"01/31/1994", true},
      {"04/30/1994", true},
      {"02/28/1993", true},
      {"02/29/1996", true},
      {"02/29/2000", true},
      {"02/29/1600", true},
      {"02/29/4000", true},  // a leap year by IsLeapYear, with no day number of its own
      {"02/28/1900", true},
      {"12/31/1994xyz", true},  // characters beyond the tenth are never seen
      {"02/29/1993", false},
      {"04/31/1994", false},
      {"06/31/1994", false},
      {"09/31/1994", false},
      {"11/31/1994", false},
      {"13/01/1994", false},
      {"00/10/1994", false},
      {"12/00/1994", false},
      {"12/32/1994", false},
      {"02/30/2000", false},
      {"02/29/1900", false},
      {"02/29/2100", false},
      {"02/29/94", false},
      {"02/29/96", true},
      {"02/29/00", false},  // 1900 in the 1900s
      // Blank fields.
      {"  /  /    ", false},
      {"12/31/    ", false},
      {"12/31/  ", false},
      {"  /31/1994", false},
      {"12/  /1994", false},
      {"", false},
      // Lengths other than 8 and 10.
      {"12/31/199", false},
      {"12/31/1", true},  // normalized to 12/31/01
      {"1231199", false},
      {"12/31/19945", true},  // cut to 10 characters first
      // The fields are compared as texts, not tested for digits.
      {"12/1A/1994", true},
      {"0A/01/1994", true},
      {"12/31/ABCD", true},
      {"12/31/ 9 4", true},
      {"1A/01/1994", false},  // "1A" is above "12"
      {"12/3A/1994", false},  // "3A" is above "31"
      {"12/31/1994", true},
      // Without a separator the text is taken as it is.
      {"1231199411", true},  // M "12", D "11", Y "9411"
      {"19941231", false},   // M "19"
  };
  for (const auto& c : cases) EXPECT_EQ(dates.DateValid(c.text), c.valid) << "'" << c.text << "'";
}

TEST_F(DateTest, DateValidReadsTwoDigitYearsInTheCurrentCentury) {
  EXPECT_TRUE(dates.DateValid("01/01/94"));
  EXPECT_FALSE(dates.DateValid("02/29/00"));
  SetYear(2000);
  EXPECT_TRUE(dates.DateValid("02/29/00"));
  SetYear(2100);
  EXPECT_FALSE(dates.DateValid("02/29/00"));
  EXPECT_TRUE(dates.DateValid("02/29/04"));
}

TEST_F(DateTest, DateValidReadsTheOrderOfTheDateFormat) {
  struct Case { std::uint8_t format; std::string text; bool valid; };
  const std::vector<Case> cases = {
      {1, "1994.12.31", true}, {1, "1994.02.29", false}, {1, "1996.2.29", true},  {1, "12/31/1994", false},
      {2, "31.12.1994", true}, {2, "29.02.2000", true},  {2, "12.31.1994", false}, {3, "31-12-1994", true},
      {3, "31-04-1994", false}, {4, "1.2.94", true},     {5, "31.12.94", true},    {6, "31/12/1994", true},
  };
  for (const auto& c : cases) {
    dates.DateFormat = c.format;
    EXPECT_EQ(dates.DateValid(c.text), c.valid) << int(c.format) << " '" << c.text << "'";
  }
}

TEST_F(DateTest, DateTodayIsTheSystemDateInDisplayForm) {
  EXPECT_EQ(dates.DateToday(), "12/31/94");
  dates.CenturyOn();
  EXPECT_EQ(dates.DateToday(), "12/31/1994");
  dates.DateFormat = date_format::YearMonthDay;
  EXPECT_EQ(dates.DateToday(), "1994.12.31");
  dates.DateFormat = date_format::Italy;
  EXPECT_EQ(dates.DateToday(), "31-12-1994");
  dates.DateFormat = date_format::UnitedKingdom;
  EXPECT_EQ(dates.DateToday(), "31.12.1994");
  dates.DateFormat = date_format::MonthDayYear;
  clock.Set(LocalDateTime{2005, 3, 7, 0, 0, 0, 0});
  EXPECT_EQ(dates.DateToday(), "03/07/2005");
  dates.CenturyDisplay = false;
  EXPECT_EQ(dates.DateToday(), "03/07/05");
}

TEST_F(DateTest, DateTodayIsTheTextDateFromBuilds) {
  EXPECT_EQ(dates.DateToday(), dates.DateFrom(94, 12, 31));
  dates.CenturyOn();
  EXPECT_EQ(dates.DateToday(), dates.DateFrom(1994, 12, 31));
  EXPECT_EQ(dates.DateToday(), dates.DateFrom(94, 12, 31));
}

TEST_F(DateTest, SyncTimerTicksHasNothingToDoAndChangesNothing) {
  dates.SyncTimerTicks();
  EXPECT_EQ(dates.DateToday(), "12/31/94");
  EXPECT_EQ(errors.ErrorCode, 0);
}

}  // namespace
}  // namespace vorlix
