// LinuxEnvironment: the process environment, and the configured country as
// the territory of the locale (the first set of LC_ALL, LC_MESSAGES and
// LANG, as in de_DE.UTF-8) turned into its international telephone code,
// whether NO_COLOR asks for no colours, and the processors the process may
// use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/Environment.h"

namespace vorlix {

class LinuxEnvironment : public Environment {
 public:
  std::optional<std::string> Variable(std::string_view name) override;
  std::uint16_t SystemCountry() override;
  // The CPUs of the affinity mask, capped by the control group's CPU quota
  // (UsableProcessors.h).
  int UsableProcessors() override;

  // Whether the user asks for no colours: NO_COLOR present and not empty (set
  // but empty, it asks for nothing).
  bool ColoursRefused();

  // The locale name in force: the first of LC_ALL, LC_MESSAGES and LANG that
  // is set and not empty; empty when none is.
  static std::string LocaleName();
  // The telephone code of a locale's territory ("de_DE.UTF-8" gives 49); 0
  // for C, POSIX, a locale without a territory and an unknown territory.
  static std::uint16_t CountryOfLocale(std::string_view locale);
  // The telephone code of a two-letter territory code ("DE" gives 49); 0
  // when it is not known.
  static std::uint16_t CountryOfTerritory(std::string_view territory);
};

}  // namespace vorlix
