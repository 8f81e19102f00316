// SearchErrors: why a directory cannot be searched, from an errno value:
// the system's own message and the error-table code the run ends with.
#pragma once

#include <string>

#include "common/platform/FileSystem.h"

namespace vorlix {

// The system's message for an errno value ("No such file or directory"),
// safe to call from several threads at once.
std::string SystemMessage(int error);

// The system's message and the code: 3 a path that does not exist or is no
// directory, 5 access refused, 4 no descriptor left, 8 no memory, 31 the
// rest.
SearchError SearchErrorOf(int error);

}  // namespace vorlix
