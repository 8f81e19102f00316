// The contenders of the tree benchmark: each deletes the *.tmp files (any
// case) of 30 or more days in a tree and keeps everything else; what each
// runs, and whether it is there to run.
#pragma once

#include <string>
#include <vector>

#include "TreeCases.h"

namespace treebench {

enum class ContenderKind { Find, FindParallel, Fd, Tmpreaper, Tmpfiles, Floor, Vorlix };

// One contender as the report names it, and the program it needs.
struct Contender {
  ContenderKind kind;
  std::string label;
  std::string program;  // the program that must be installed (or was built)
};

// Where the programs built with the benchmark are, and its settings.
struct ContenderSettings {
  std::string vorlix;  // the vorlix executable
  std::string floor;   // the tree_floor executable
  int floorWorkers = 0;  // 0: the machine's cores
  int parallelFinds = 8;  // find processes at once under xargs -P
};

// Every contender, find -delete first (the reference of the ratios).
std::vector<Contender> AllContenders(const ContenderSettings& settings);

// Why a contender cannot run here ("" when it can): its program missing, or
// vorlix without its recursive option yet.
std::string WhyNotRunnable(const Contender& c);

// The command that runs the contender over the tree at `top` (an absolute
// path); `scratch` is a file it may use for its settings (systemd-tmpfiles'
// rules), written here.
std::vector<std::string> CommandOf(const Contender& c, const ContenderSettings& settings, const TreeCase& shape,
                                   const std::string& top, const std::string& scratch);

// Whether the contender's standard output is a pipe (vorlix's is, as in a
// cron job) rather than /dev/null.
bool PipesOutput(const Contender& c);

}  // namespace treebench
