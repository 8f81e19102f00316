// Options: what both benchmarks' command lines ask (--quick, --reps, --case,
// --no-strace, --without, --root, --vorlix, --floor, --timeout, --verbose),
// and the reading of a command line that may add a benchmark's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorlix::bench {

struct Options {
  std::string vorlix;  // the vorlix executable
  std::string floor;   // the benchmark's floor executable
  bool quick = false;
  int repetitions = 0;  // 0: each case's own
  std::vector<int> only;  // case numbers from 1; empty: all
  std::vector<std::string> without;  // contenders left out, by label or program
  bool countCalls = true;
  bool verbose = false;
  double timeoutSeconds = 600;
  std::string root = "/tmp";
};

// The next word of the command line, as an option's value.
using NextValue = std::function<std::string()>;
// Reads one option of a benchmark's own (`value` takes its value, and may
// throw on a wrong one); false when the word is not one.
using OwnOption = std::function<bool(const std::string& word, const NextValue& value)>;

// Reads the command line into `opt` (its defaults already set), the words
// `own` does not know as the shared options; a word that is neither, a wrong
// value or a case outside 1 to `cases` writes `usage` to standard error and
// exits 2.
void ReadOptions(int argc, char** argv, Options& opt, int cases, const char* usage, const OwnOption& own);

// Writes `usage` to standard error and exits 2.
[[noreturn]] void Usage(const char* usage);

}  // namespace vorlix::bench
