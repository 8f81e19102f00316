// Options: what the purge benchmark's command line asks (--quick, --reps,
// --case, --no-strace, --without, --root, --vorlix, --floor, --timeout,
// --verbose): the options both benchmarks share, none of its own.
#pragma once

#include "common/Options.h"

// The programs under test, as the build names them.
#ifndef VORLIX_BINARY
#define VORLIX_BINARY "vorlix"
#endif
#ifndef PURGE_FLOOR_BINARY
#define PURGE_FLOOR_BINARY "purge_floor"
#endif

namespace vorlix::purgebench {

using Options = bench::Options;

// The options of the command line; a wrong one writes the usage and exits 2.
Options ParseOptions(int argc, char** argv);

}  // namespace vorlix::purgebench
