// Options: the command line read, the usage on any word it does not know.
#include "common/Options.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace vorlix::bench {

// Goes through the words once, offering each to the benchmark's own reader before the shared
// options, and checks the ranges only after the last word. Bad input ends in Usage, which does not
// return.
[[noreturn]] void Usage(const char* usage) {
  std::fputs(usage, stderr);
  std::exit(2);
}

void ReadOptions(int argc, char** argv, Options& opt, int cases, const char* usage, const OwnOption& own) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Taking a value moves i on, so that the loop does not read it again as an option: after
    // "--reps 5" the next word looked at follows the 5.
    const NextValue value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(usage);
      return argv[++i];
    };
    try {
      if (own && own(a, value)) continue;
      if (a == "--quick") opt.quick = true;
      else if (a == "--reps") opt.repetitions = std::stoi(value());
      else if (a == "--case") opt.only.push_back(std::stoi(value()));
      else if (a == "--no-strace") opt.countCalls = false;
      else if (a == "--without") opt.without.push_back(value());
      else if (a == "--root") opt.root = value();
      else if (a == "--vorlix") opt.vorlix = value();
      else if (a == "--floor") opt.floor = value();
      else if (a == "--timeout") opt.timeoutSeconds = std::stod(value());
      else if (a == "--verbose" || a == "-v") opt.verbose = true;
      else Usage(usage);
    } catch (const std::exception&) {
      // std::stoi and std::stod throw on text without a leading number.
      Usage(usage);
    }
  }
  if (opt.repetitions < 0) Usage(usage);
  for (int n : opt.only)
    if (n < 1 || n > cases) Usage(usage);
}

}  // namespace vorlix::bench
