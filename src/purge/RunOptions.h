// RunOptions: what the command line's options ask of one run. Without
// options every field keeps its default, and the run is the plain one: the
// same screens, texts and exit codes.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

struct RunOptions {
  bool dryRun = false;                // -n, --dry-run: delete nothing, ask nothing, list what would go
  bool recursive = false;             // -r, --recursive: the mask's directory and every one below it
  std::vector<std::string> excludes;  // --exclude=PATTERN, in the order given
  bool keepGoing = false;             // -k, --keep-going: a refused file is reported and kept
  bool verbose = false;               // -v, --verbose: automatic mode lists every erased file
  bool json = false;                  // --json: standard output carries JSON Lines only
  bool yes = false;                   // -y, --yes: the warning's confirmation answered with Y
  int jobs = 0;                       // -j, --jobs=N: workers of a recursive run; 0 follows the machine
};

}  // namespace vorlix
