// CountrySettings: from a country to its date-format code and language.
#include "common/country/CountrySettings.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorlix {
namespace {

// The four yes/no pairs, "no" letter first.
constexpr std::string_view YesNoPairs = "NYNSNONJ";

struct Language {
  char decimalPoint;
  int yesNoPair;  // index of the pair in YesNoPairs
  std::string_view trueLetters;
  std::string_view falseLetters;
  std::string_view logicalLetters;
};

// Indexed by date-format code; code 1 (year, month, day) has no language of
// its own and keeps whatever is in force.
constexpr std::array<Language, date_format::Last + 1> Languages = {{
    {'.', 0, "TY", " FN", "FNTYfnty"},  // 0: month, day, year
    {'.', 0, "TY", " FN", "FNTYfnty"},  // 1: not applied
    {'.', 0, "TY", " FN", "FNTYfnty"},  // 2: United Kingdom
    {',', 1, "SV", " IN", "INSVinsv"},  // 3: Italy
    {',', 2, "OV", " IN", "INOVinov"},  // 4: France
    {',', 3, "JR", " FN", "FJNRfjnr"},  // 5: Germany
    {',', 1, "SV", " FN", "FNSVfnsv"},  // 6: Spain
}};

}  // namespace

CountrySettings::CountrySettings(Environment& env, std::uint8_t& dateFormat, TextSettings& text)
    : env_(env), dateFormat_(dateFormat), text_(text) {}

std::uint16_t CountrySettings::GetCountryCode() { return env_.SystemCountry(); }

std::uint8_t CountrySettings::DateFormatOfCountry(int country) {
  switch (country) {
    case 33: return date_format::France;
    case 34: return date_format::Spain;
    case 39: return date_format::Italy;
    case 44: return date_format::UnitedKingdom;
    case 49: return date_format::Germany;
    default: return date_format::MonthDayYear;
  }
}

int CountrySettings::CountryOfVariable(std::string_view value) {
  std::string text(value);
  std::erase(text, ' ');
  text.resize(std::min<std::size_t>(text.size(), 3));
  text.erase(0, text.find_first_not_of('0'));  // npos: all zeros, nothing left

  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos >= text.size()) return 0;
  int number = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return 0;
    number = number * 10 + (text[pos] - '0');
  }
  return negative ? -number : number;
}

void CountrySettings::SetCountryDefaults() {
  int country = GetCountryCode();
  // A set variable overrides the system's country, even when its value is
  // of no use (it then counts as country 0). An empty one counts as unset.
  if (const auto value = env_.Variable("COUNTRY"); value && !value->empty()) {
    country = CountryOfVariable(*value);
  }
  const std::uint8_t code = DateFormatOfCountry(country);
  CountryDateFormat = code;
  dateFormat_ = code;
  text_.DecimalPoint = code >= date_format::Italy ? ',' : '.';
}

void CountrySettings::SetLanguage(std::uint8_t code) {
  if (code >= Languages.size()) code = date_format::MonthDayYear;
  CountryDateFormat = code;
  dateFormat_ = code;
  if (code == date_format::YearMonthDay) return;
  const Language& language = Languages[code];
  LogicalTrueLetters = language.trueLetters;
  LogicalFalseLetters = language.falseLetters;
  YesNoLetters = YesNoPairs.substr(static_cast<std::size_t>(language.yesNoPair) * 2, 2);
  LogicalLetters = language.logicalLetters;
  text_.DecimalPoint = language.decimalPoint;
}

}  // namespace vorlix
