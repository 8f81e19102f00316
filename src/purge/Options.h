// Options: the two options a Linux user tries first, --help and --version,
// each alone on the command line. They are answered on standard output
// before anything of the program starts (no screen, no keyboard).
#pragma once

#include <optional>
#include <string>

#include "common/platform/Parameters.h"

namespace vorlix {

// The text to write for the parameters when they are exactly one of the
// options; nothing otherwise (the parameters then go to the program).
std::optional<std::string> OptionText(const Parameters& parameters);

}  // namespace vorlix
