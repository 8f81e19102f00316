// LinuxEnvironment: getenv, the locale's territory, NO_COLOR and the usable
// processors.
#include "linux/system/LinuxEnvironment.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "linux/system/UsableProcessors.h"

namespace vorlix {
namespace {

// Two-letter territory codes and their international telephone codes.
constexpr std::array<std::pair<std::string_view, std::uint16_t>, 70> Territories{{
    {"AE", 971}, {"AR", 54},  {"AT", 43},  {"AU", 61},  {"BE", 32},  {"BG", 359}, {"BR", 55},
    {"BY", 375}, {"CA", 1},   {"CH", 41},  {"CL", 56},  {"CN", 86},  {"CO", 57},  {"CY", 357},
    {"CZ", 420}, {"DE", 49},  {"DK", 45},  {"EE", 372}, {"EG", 20},  {"ES", 34},  {"FI", 358},
    {"FR", 33},  {"GB", 44},  {"GR", 30},  {"HK", 852}, {"HR", 385}, {"HU", 36},  {"ID", 62},
    {"IE", 353}, {"IL", 972}, {"IN", 91},  {"IS", 354}, {"IT", 39},  {"JP", 81},  {"KR", 82},
    {"KZ", 7},   {"LI", 423}, {"LT", 370}, {"LU", 352}, {"LV", 371}, {"MC", 377}, {"MT", 356},
    {"MX", 52},  {"MY", 60},  {"NL", 31},  {"NO", 47},  {"NZ", 64},  {"PE", 51},  {"PH", 63},
    {"PK", 92},  {"PL", 48},  {"PR", 1},   {"PT", 351}, {"RO", 40},  {"RS", 381}, {"RU", 7},
    {"SA", 966}, {"SE", 46},  {"SG", 65},  {"SI", 386}, {"SK", 421}, {"TH", 66},  {"TR", 90},
    {"TW", 886}, {"UA", 380}, {"US", 1},   {"UY", 598}, {"VE", 58},  {"VN", 84},  {"ZA", 27},
}};

// The ranges are spelled out so that the answer does not depend on the C locale, as isalpha's
// would.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<std::string> LinuxEnvironment::Variable(std::string_view name) {
  // A string_view need not end in a zero byte, which getenv relies on, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  // Unset gives nullopt and set but empty gives an empty string, so a caller can tell the two
  // apart.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool LinuxEnvironment::ColoursRefused() {
  const std::optional<std::string> value = Variable("NO_COLOR");
  return value && !value->empty();
}

std::uint16_t LinuxEnvironment::SystemCountry() { return CountryOfLocale(LocaleName()); }

// The qualified name reaches the free function; unqualified, it would find this member and recurse
// without end.
int LinuxEnvironment::UsableProcessors() { return vorlix::UsableProcessors(); }

std::string LinuxEnvironment::LocaleName() {
  // The order is the precedence, and the first non-empty value ends the search even if it names no
  // territory: with LC_ALL=C and LANG=de_DE.UTF-8 the result is "C", and the country 0.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::uint16_t LinuxEnvironment::CountryOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; C and POSIX have no territory.
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return 0;
  std::string_view territory = locale.substr(underscore + 1);
  // Cuts at whichever suffix comes first: "DE.UTF-8" and "DE@euro" both leave "DE". With no suffix
  // the search gives npos and substr keeps the whole.
  territory = territory.substr(0, territory.find_first_of(".@"));
  return CountryOfTerritory(territory);
}

std::uint16_t LinuxEnvironment::CountryOfTerritory(std::string_view territory) {
  // The length is tested first, so both index reads stay in range; an empty territory, as from
  // "de_", ends here too.
  if (territory.size() != 2 || !IsAsciiLetter(territory[0]) || !IsAsciiLetter(territory[1])) return 0;
  std::string upper(territory);
  // The table holds capitals only, so "de" has to become "DE" to match.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto it = std::find_if(Territories.begin(), Territories.end(),
                               [&](const auto& entry) { return entry.first == upper; });
  // No entry has the code 0, so it can only mean unknown.
  return it == Territories.end() ? 0 : it->second;
}

}  // namespace vorlix
