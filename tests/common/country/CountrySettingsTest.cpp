// Country settings: the country from the system or the COUNTRY variable, its
// date-format code and decimal separator, and the language of every code.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/country/CountrySettings.h"
#include "memory/MemoryPlatform.h"

namespace vorlix {
namespace {

// Each test builds a fresh Settings, in which CountrySettings works on an in-memory environment, a
// date-format code and a TextSettings held outside it, so that a test can see what is written
// through to them. SetCountryDefaults takes the COUNTRY variable or the system's country and sets
// the code and the decimal separator; SetLanguage takes a code and sets the letters as well. The
// expected letters stand in LanguageRow and are compared by ExpectLanguage.
struct Settings {
  MemoryEnvironment env;
  std::uint8_t dateFormat = 0;
  TextSettings text;
  // Built from the three members above, which must be declared first because members are
  // initialized in declaration order.
  CountrySettings country{env, dateFormat, text};
};

TEST(CountrySettings, StartsWithTheLoadValues) {
  Settings s;
  EXPECT_EQ(s.country.CountryDateFormat, date_format::MonthDayYear);
  EXPECT_EQ(s.country.YesNoLetters, "NY");
  EXPECT_EQ(s.country.LogicalLetters, "FNTYfnty");
  EXPECT_EQ(s.country.LogicalTrueLetters, "TY");
  EXPECT_EQ(s.country.LogicalFalseLetters, " FN");
}

TEST(CountrySettings, GetCountryCodeIsTheSystemsCountry) {
  Settings s;
  s.env.country = 49;
  EXPECT_EQ(s.country.GetCountryCode(), 49);
  // The second answer follows this change, so the country is asked for at each call and not kept
  // from the first.
  s.env.country = 0;
  EXPECT_EQ(s.country.GetCountryCode(), 0);
}

TEST(CountrySettings, DefaultsComeFromTheSystemOrTheVariable) {
  struct Case {
    std::optional<std::string> variable;
    std::uint16_t system;
    std::uint8_t code;
  };
  // Blanks go first, then the cut to three characters, then the leading zeros: "  0 33 " becomes
  // "033", then 33, which is code 4, while "0033" is cut to "003" and leaves 3, a country without
  // a code of its own.
  const std::vector<Case> cases = {
      // The system's country, with no variable (or an empty one).
      {std::nullopt, 1, 0},
      {std::nullopt, 0, 0},
      {std::nullopt, 33, 4},
      {std::nullopt, 34, 6},
      {std::nullopt, 39, 3},
      {std::nullopt, 44, 2},
      {std::nullopt, 49, 5},
      {std::nullopt, 61, 0},
      {"", 49, 5},
      // The variable overrides the system.
      {"44", 49, 2},
      {"49", 1, 5},
      {"049", 1, 5},
      {"049,437", 1, 5},
      {"34", 1, 6},
      {" 3 9", 1, 3},
      {"  0 33 ", 1, 4},
      {"+39", 1, 3},
      // Only the first three characters count, zeros dropped after the cut.
      {"0033", 1, 0},
      {"0049", 44, 0},
      {"4412", 1, 0},
      {"330", 1, 0},
      // Unusable values count as country 0, not as the system's country.
      {"abc", 49, 0},
      {"0", 49, 0},
      {"000", 49, 0},
      {" ", 49, 0},
      {"4x", 49, 0},
      {"-", 49, 0},
      {"-33", 49, 0},
      {"+", 49, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("COUNTRY=" + c.variable.value_or("(unset)") + " system " + std::to_string(c.system));
    Settings s;
    // No case expects 9, so a call that left the outer code alone would fail below.
    s.dateFormat = 9;
    s.env.country = c.system;
    // An unset variable stays out of the map, which keeps that case apart from the empty string.
    if (c.variable) s.env.variables["COUNTRY"] = *c.variable;
    s.country.SetCountryDefaults();
    EXPECT_EQ(s.country.CountryDateFormat, c.code);
    EXPECT_EQ(s.dateFormat, c.code);
    EXPECT_EQ(s.text.DecimalPoint, c.code >= 3 ? ',' : '.');
    // The letters wait for SetLanguage.
    EXPECT_EQ(s.country.YesNoLetters, "NY");
    EXPECT_EQ(s.country.LogicalLetters, "FNTYfnty");
  }
}

struct LanguageRow {
  std::uint8_t code;
  char decimalPoint;
  const char* yesNo;
  const char* trueLetters;
  const char* falseLetters;
  // The true and false letters without the blank, sorted, first in capitals and then in small
  // letters: "JR" and " FN" give "FJNRfjnr".
  const char* logical;
};

void ExpectLanguage(const Settings& s, const LanguageRow& row) {
  EXPECT_EQ(s.text.DecimalPoint, row.decimalPoint);
  EXPECT_EQ(s.country.YesNoLetters, row.yesNo);
  EXPECT_EQ(s.country.LogicalTrueLetters, row.trueLetters);
  EXPECT_EQ(s.country.LogicalFalseLetters, row.falseLetters);
  EXPECT_EQ(s.country.LogicalLetters, row.logical);
}

TEST(CountrySettings, SetLanguageAppliesTheRowOfItsCode) {
  const std::vector<LanguageRow> rows = {
      {0, '.', "NY", "TY", " FN", "FNTYfnty"}, {2, '.', "NY", "TY", " FN", "FNTYfnty"},
      {3, ',', "NS", "SV", " IN", "INSVinsv"}, {4, ',', "NO", "OV", " IN", "INOVinov"},
      {5, ',', "NJ", "JR", " FN", "FJNRfjnr"}, {6, ',', "NS", "SV", " FN", "FNSVfnsv"},
  };
  for (const LanguageRow& row : rows) {
    SCOPED_TRACE(int(row.code));
    Settings s;
    // Start from another language, so that every field must change.
    s.country.SetLanguage(row.code == 4 ? 5 : 4);
    s.country.SetLanguage(row.code);
    EXPECT_EQ(s.country.CountryDateFormat, row.code);
    EXPECT_EQ(s.dateFormat, row.code);
    ExpectLanguage(s, row);
  }
}

TEST(CountrySettings, CodeOneChangesOnlyTheCodes) {
  Settings s;
  // Code 5 first brings in a comma and letters unlike the load values; code 1 must leave them
  // standing.
  s.country.SetLanguage(5);
  s.country.SetLanguage(1);
  EXPECT_EQ(s.country.CountryDateFormat, date_format::YearMonthDay);
  EXPECT_EQ(s.dateFormat, 1);
  ExpectLanguage(s, {1, ',', "NJ", "JR", " FN", "FJNRfjnr"});
}

TEST(CountrySettings, CodesOutOfRangeCountAsZero) {
  for (int code : {7, 8, 100, 255}) {
    SCOPED_TRACE(code);
    Settings s;
    // Without this step the load values would still be in place, and a call that ignored the bad
    // code would pass.
    s.country.SetLanguage(3);
    s.country.SetLanguage(static_cast<std::uint8_t>(code));
    EXPECT_EQ(s.country.CountryDateFormat, date_format::MonthDayYear);
    EXPECT_EQ(s.dateFormat, 0);
    ExpectLanguage(s, {0, '.', "NY", "TY", " FN", "FNTYfnty"});
  }
}

TEST(CountrySettings, StartUpOrderGivesTheCountrysLanguage) {
  Settings s;
  s.env.country = 49;
  s.country.SetCountryDefaults();
  // SetCountryDefaults leaves the letters alone, so its code has to be handed on here: country 49
  // gives 5, and 5 gives "NJ".
  s.country.SetLanguage(s.country.CountryDateFormat);
  EXPECT_EQ(s.dateFormat, 5);
  ExpectLanguage(s, {5, ',', "NJ", "JR", " FN", "FJNRfjnr"});
}

}  // namespace
}  // namespace vorlix
