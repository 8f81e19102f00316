// purge_bench: the command-line purge of vorlix against what a user would
// pick instead, over directories of 2,000 to 1,000,000 entries.
//
// Contenders (the mask '*.tmp', files 30 or more days old):
//   vorlix (pipe)      vorlix '*.tmp' 30 A, standard output a pipe, standard
//                      input a pipe holding "Y" (the answer to the warning);
//   vorlix (pty)       the same in a pseudo-terminal of 80x25 (TERM=xterm):
//                      the benchmark plays the terminal, answers the cursor
//                      position query and types "Y" at the question;
//   find -delete       find DIR -maxdepth 1 -iname '*.tmp' -mtime +30 -delete;
//   tmpreaper          tmpreaper --mtime --protect '*.log' 30d DIR;
//   systemd-tmpfiles   systemd-tmpfiles --clean with "d DIR - - - m:30d" and
//                      "x DIR/*.log";
//   floor              purge_floor: getdents64 and unlinkat of the old names,
//                      no stat (the least any purge can do);
//   floor + stat       the same, sorted by name, with one fstatat per file
//                      just before its unlinkat (the least a purge that looks
//                      at each file once, as vorlix does, can do);
// and in manual mode, every file answered Y:
//   vorlix M (pipe)    yes | vorlix '*.tmp' 30 M;
//   vorlix M (pty)     in a pseudo-terminal, the benchmark typing y ahead;
//   find -ok           yes | find DIR -maxdepth 1 -iname '*.tmp' -mtime +30
//                      -ok rm -- {} ';'.
//
// Each directory holds old *.tmp files named f0000001.tmp and on (so the
// floor can tell them by name), three that must stay (new.tmp, recent.tmp of
// 20 days, old.log), and for the larger cases empty old *.log and new *.tmp
// files up to the entry count. Every run gets a fresh directory, made by the
// benchmark (not timed); the contenders take turns, in an order turned by one
// each repetition; after every run the directory is listed: exactly the old
// *.tmp files must be gone. A ratio to find is taken within one repetition,
// and the table shows the median of those ratios. System calls are counted by
// strace -f -c in one extra, untimed run of each contender, which also warms
// the caches; peak memory is the child's ru_maxrss.
//
// The figures are a measurement: the program exits 0 when a goal is missed
// (it prints MISSED), and non-zero only when a contender deleted the wrong
// files or failed, or the benchmark itself could not run.
//
// The parts: purge_bench/Cases (the directories), Contenders (one run of
// each program), Runner (the process that makes the runs), Measurement (a
// case's runs in turns), Report (the tables), Options (the command line).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Fatal.h"
#include "common/Machine.h"
#include "common/Programs.h"
#include "purge_bench/Cases.h"
#include "purge_bench/Contenders.h"
#include "purge_bench/Measurement.h"
#include "purge_bench/Options.h"
#include "purge_bench/Report.h"
#include "purge_bench/Runner.h"

using namespace vorlix::purgebench;
using vorlix::bench::Fatal;
using vorlix::bench::Locate;
using vorlix::bench::PrintMachine;

int main(int argc, char** argv) {
  const Options opt = ParseOptions(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  if (::access(opt.vorlix.c_str(), X_OK) != 0 || opt.vorlix[0] != '/') Fatal("vorlix executable (absolute path) " + opt.vorlix);
  if (::access(opt.floor.c_str(), X_OK) != 0) Fatal("purge_floor executable " + opt.floor);
  if (Locate("find").empty()) Fatal("find is not installed");
  const bool haveStrace = !Locate("strace").empty();
  Runner runner(opt);
  const Clock::time_point benchStart = Clock::now();

  std::string rootTemplate = opt.root + "/purge_bench.XXXXXX";
  if (!::mkdtemp(rootTemplate.data())) Fatal("mkdtemp in " + opt.root);
  const std::string root = rootTemplate;

  PrintMachine(opt.root);
  std::printf("vorlix: %s\n", opt.vorlix.c_str());
  if (opt.countCalls && !haveStrace) std::printf("note: strace is not installed: no system-call counts\n");
  std::vector<Case> cases = opt.quick ? QuickCases() : FullCases();

  Measurement measurement(opt, runner, root, haveStrace);
  std::vector<CaseResult> results;
  for (std::size_t ci = 0; ci < cases.size(); ++ci) {
    if (!opt.only.empty() && std::find(opt.only.begin(), opt.only.end(), static_cast<int>(ci + 1)) == opt.only.end())
      continue;
    Case shape = cases[ci];
    if (opt.repetitions > 0) shape.repetitions = opt.repetitions;
    results.push_back(measurement.Measure(shape, ci + 1));
  }
  RemoveDirectory(root);

  PrintSummary(results);
  PrintGoals(results);
  std::printf("\nbench took %.0f s\n", SecondsSince(benchStart));
  PrintMachine(opt.root);
  std::fflush(stdout);
  if (measurement.WrongFiles()) {
    std::fprintf(stderr, "\n*** purge_bench: A CONTENDER DELETED THE WRONG FILES (or left files it should have "
                         "deleted). The figures above are not valid. ***\n");
    return 1;
  }
  if (measurement.FailedRuns()) {
    std::fprintf(stderr, "\n*** purge_bench: %d run(s) failed; the figures above are not valid. ***\n",
                 measurement.FailedRuns());
    return 1;
  }
  return 0;
}
