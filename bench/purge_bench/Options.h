// Options: what the purge benchmark's command line asks (--quick, --reps,
// --case, --no-strace, --without, --root, --vorlix, --floor, --timeout,
// --verbose).
#pragma once

#include <string>
#include <vector>

// The programs under test, as the build names them.
#ifndef VORLIX_BINARY
#define VORLIX_BINARY "vorlix"
#endif
#ifndef PURGE_FLOOR_BINARY
#define PURGE_FLOOR_BINARY "purge_floor"
#endif

namespace vorlix::purgebench {

struct Options {
  std::string vorlix = VORLIX_BINARY;
  std::string floor = PURGE_FLOOR_BINARY;
  bool quick = false;
  int repetitions = 0;  // 0: each case's own
  std::vector<int> only;  // case numbers from 1; empty: all
  std::vector<std::string> without;  // contenders left out, by label or program
  bool countCalls = true;
  bool verbose = false;
  double timeoutSeconds = 600;
  std::string root = "/tmp";
};

// The options of the command line; a wrong one writes the usage and exits 2.
Options ParseOptions(int argc, char** argv);

}  // namespace vorlix::purgebench
