// Environment: environment variables and the system's configured country.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class Environment {
 public:
  virtual ~Environment() = default;
  // The variable's value, or nothing when it is not set.
  virtual std::optional<std::string> Variable(std::string_view name) = 0;
  // The international telephone code of the configured country; 0 when it
  // cannot be had.
  virtual std::uint16_t SystemCountry() = 0;
  // How many processors this process may run on (its affinity, and a
  // quota of its control group where one is set); 0 when it cannot be told.
  virtual int UsableProcessors() { return 0; }
};

}  // namespace vorlix
