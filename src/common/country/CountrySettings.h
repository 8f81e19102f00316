// CountrySettings: the date-format code of the user's country and the
// language that goes with it (decimal separator, yes/no letters, the letters
// of logical fields). The country comes from the system, or from the
// environment variable "COUNTRY" when it is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/country/DateFormats.h"
#include "common/platform/Environment.h"
#include "common/text/TextHelpers.h"

namespace vorlix {

class CountrySettings {
 public:
  // `dateFormat` is the date library's DateFormat and `text` holds the text
  // helpers' DecimalPoint; both are set together with CountryDateFormat.
  CountrySettings(Environment& env, std::uint8_t& dateFormat, TextSettings& text);

  std::uint8_t CountryDateFormat = date_format::MonthDayYear;
  std::string YesNoLetters = "NY";  // [0] = no, [1] = yes
  std::string LogicalLetters = "FNTYfnty";
  std::string LogicalTrueLetters = "TY";
  std::string LogicalFalseLetters = " FN";

  // The international telephone code of the system's country; 0 when it
  // cannot be had.
  std::uint16_t GetCountryCode();
  // The start-up step: the country (the system's, or the COUNTRY variable's)
  // gives CountryDateFormat, DateFormat and DecimalPoint.
  void SetCountryDefaults();
  // Applies the language of a date-format code (0..6; others count as 0).
  // Code 1 sets only the two codes.
  void SetLanguage(std::uint8_t code);

  // The date-format code of a country: 33 -> 4, 34 -> 6, 39 -> 3, 44 -> 2,
  // 49 -> 5, any other -> 0.
  static std::uint8_t DateFormatOfCountry(int country);
  // The country named by a value of the COUNTRY variable: blanks removed,
  // at most 3 characters, leading zeros dropped, then a decimal number with
  // an optional sign; 0 when that is not a number.
  static int CountryOfVariable(std::string_view value);

 private:
  Environment& env_;
  std::uint8_t& dateFormat_;
  TextSettings& text_;
};

}  // namespace vorlix
