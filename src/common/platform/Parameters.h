// Parameters: the command-line parameters, as the shell split them.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

using Parameters = std::vector<std::string>;

}  // namespace vorlix
