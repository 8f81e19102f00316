// Fatal: a benchmark's end when it cannot go on (a directory it cannot make,
// a process it cannot start): the reason on standard error, status 2.
#pragma once

#include <string>

namespace vorlix::bench {

// Writes "PROGRAM: WHAT: " and errno's message to standard error and exits 2.
[[noreturn]] void Fatal(const std::string& what);

}  // namespace vorlix::bench
