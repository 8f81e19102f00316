// tree_bench: recursive clean-ups of whole trees side by side: find -delete,
// find under xargs -P, fdfind -X rm, tmpreaper, systemd-tmpfiles --clean,
// vorlix -r (once it has the option) and the floor for a tree (tree_floor),
// each deleting the *.tmp files of 30 or more days and nothing else.
//
// Every run gets a fresh tree, built anew by the benchmark (not timed; made
// by several threads, one directory each, so that building is quick): no copy
// by hard links, whose unlink would leave the inodes alive and take the cost
// of freeing them out of the measure. `sync` before every run, so that what
// the build or an earlier run left to write is not charged to it; the tree
// itself is in the page cache. The contenders take turns, the order turned
// by one each repetition; a ratio to find -delete is taken within one
// repetition and the table shows the median of those ratios. After every run
// the tree is listed: exactly the old *.tmp files must be gone; a contender
// that got it wrong is reported. One extra run of each contender under
// strace -f -c, untimed, counts the system calls.
//
// The exit status is 0 when every run deleted the right files, 1 when some
// contender got it wrong or failed (the figures are printed all the same),
// 2 when the benchmark itself could not run.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Contenders.h"
#include "common/Machine.h"
#include "common/Options.h"
#include "common/Strace.h"
#include "ProcessRun.h"
#include "Report.h"
#include "TreeCases.h"

using namespace treebench;
using vorlix::bench::PrintMachine;
using vorlix::bench::StraceCalls;

namespace {

#ifndef VORLIX_BINARY
#define VORLIX_BINARY "vorlix"
#endif
#ifndef TREE_FLOOR_BINARY
#define TREE_FLOOR_BINARY "tree_floor"
#endif

// The shared options and the tree benchmark's own: the floor's workers and
// the find processes at once under xargs -P.
struct Options : vorlix::bench::Options {
  ContenderSettings settings;
};

constexpr const char* UsageText =
    "usage: tree_bench [--quick] [--reps N] [--case N]... [--no-strace] [--without C]...\n"
    "                  [--workers N] [--parallel-finds N] [--root DIR] [--vorlix PATH]\n"
    "                  [--floor PATH] [--timeout SECONDS] [--verbose]\n"
    "  --quick             the same shapes, smaller, 3 repetitions\n"
    "  --reps N            repetitions of every case (default 5, quick 3)\n"
    "  --case N            only case N (1-4); may be repeated\n"
    "  --no-strace         no system-call counts (no extra run per contender)\n"
    "  --without C         leave out contender C (tmpreaper, fdfind, floor, ...)\n"
    "  --workers N         the floor's worker threads (default: the cores)\n"
    "  --parallel-finds N  find processes at once under xargs -P (default 8)\n"
    "  --root DIR          where the trees are made (default /tmp)\n";

Options ParseOptions(int argc, char** argv) {
  Options opt;
  opt.vorlix = VORLIX_BINARY;
  opt.floor = TREE_FLOOR_BINARY;
  opt.timeoutSeconds = 900;
  vorlix::bench::ReadOptions(argc, argv, opt, 4, UsageText,
                             [&opt](const std::string& word, const vorlix::bench::NextValue& value) {
                               if (word == "--workers") opt.settings.floorWorkers = std::stoi(value());
                               else if (word == "--parallel-finds") opt.settings.parallelFinds = std::stoi(value());
                               else return false;
                               return true;
                             });
  if (opt.settings.floorWorkers < 0 || opt.settings.parallelFinds < 1) vorlix::bench::Usage(UsageText);
  opt.settings.vorlix = opt.vorlix;
  opt.settings.floor = opt.floor;
  return opt;
}

bool LeftOut(const Options& opt, const Contender& c) {
  return std::any_of(opt.without.begin(), opt.without.end(),
                     [&](const std::string& w) { return w == c.label || w == c.program; });
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = ParseOptions(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  if (Locate("find").empty()) {
    std::fprintf(stderr, "tree_bench: find is not installed: it is the reference of every ratio\n");
    return 2;
  }
  Runner runner;  // before any thread and any large list
  const auto benchStart = std::chrono::steady_clock::now();
  std::string rootTemplate = opt.root + "/tree_bench.XXXXXX";
  if (!::mkdtemp(rootTemplate.data())) {
    std::perror(("tree_bench: mkdtemp in " + opt.root).c_str());
    return 2;
  }
  char* resolved = ::realpath(rootTemplate.c_str(), nullptr);
  const std::string root = resolved ? resolved : rootTemplate;
  std::free(resolved);
  const int buildThreads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

  PrintMachine(opt.root);
  std::printf("vorlix: %s\nfloor: %s\n", opt.settings.vorlix.c_str(), opt.settings.floor.c_str());
  const bool haveStrace = !Locate("strace").empty();
  if (opt.countCalls && !haveStrace) std::printf("note: strace is not installed: no system-call counts\n");

  // The contenders that run, and a note for each that does not.
  std::vector<Figures> lineUp;
  for (const Contender& c : AllContenders(opt.settings)) {
    Figures f{c, {}, {}, {}, {}, 0, -1, 0, false, {}};
    if (c.kind != ContenderKind::Find && LeftOut(opt, c)) f.note = "left out (--without)";
    else f.note = WhyNotRunnable(c);
    if (!f.note.empty()) std::printf("note: %s: %s\n", c.label.c_str(), f.note.c_str());
    lineUp.push_back(f);
  }

  std::vector<TreeCase> cases = TreeCases(opt.quick);
  int copyNo = 0;
  int wrongRuns = 0;
  std::vector<CaseResult> results;
  for (std::size_t ci = 0; ci < cases.size(); ++ci) {
    if (!opt.only.empty() && std::find(opt.only.begin(), opt.only.end(), static_cast<int>(ci + 1)) == opt.only.end())
      continue;
    CaseResult cr{cases[ci], lineUp};
    if (opt.repetitions > 0) cr.shape.repetitions = opt.repetitions;
    const TreeCase& shape = cr.shape;
    const long deleted = DeletedFiles(shape);
    std::printf("\n== case %zu: %s (%zu directories, %ld files deleted, %d repetitions)\n", ci + 1,
                shape.name.c_str(), shape.directories.size(), deleted, shape.repetitions);
    std::fflush(stdout);

    // One run of a contender on a fresh tree; false when it went wrong.
    auto runOnce = [&](Figures& f, const std::string& callsFile, RunResult& r) {
      const std::string top = root + "/tree" + std::to_string(++copyNo);
      const std::string scratch = root + "/rules" + std::to_string(copyNo) + ".conf";
      BuildTree(top, shape, buildThreads);
      ::sync();
      RunRequest request{CommandOf(f.contender, opt.settings, shape, top, scratch), PipesOutput(f.contender),
                         opt.timeoutSeconds};
      if (!callsFile.empty())
        request.argv.insert(request.argv.begin(), {"strace", "-f", "-c", "-o", callsFile});
      r = runner.Run(request);
      const std::string check = CheckTree(top, shape);
      if (!check.empty()) {
        r.ok = false;
        r.problem = "WRONG FILES: " + check + (r.problem.empty() ? "" : "; " + r.problem);
      } else if (!r.ok) {
        // It did not finish its work (it could not start, stopped with an
        // error or timed out): skipped for the rest of the case, with the note.
        f.dropped = true;
      }
      if (!r.ok) {
        ++f.failures;
        ++wrongRuns;
        if (f.note.empty()) f.note = r.problem;
        std::fprintf(stderr, "  %-20s FAILED: %s\n", f.contender.label.c_str(), r.problem.c_str());
      } else if (opt.verbose) {
        std::printf("  %-20s %8.3f s  user %7.3f s  system %7.3f s  %7.1f MiB%s\n", f.contender.label.c_str(),
                    r.seconds, r.userSeconds, r.systemSeconds, static_cast<double>(r.maxRssKiB) / 1024.0,
                    callsFile.empty() ? "" : "  (strace)");
      }
      std::remove(scratch.c_str());
      RemoveTree(top);
      return r.ok;
    };
    // Wrong files are timed all the same (and marked); a contender that
    // could not run, or failed to finish, is skipped.
    auto runs = [](const Figures& f) { return !f.dropped && (f.note.empty() || f.failures > 0); };

    if (opt.countCalls && haveStrace) {
      for (Figures& f : cr.figures) {
        if (!runs(f)) continue;
        const std::string calls = root + "/calls.txt";
        RunResult r;
        if (runOnce(f, calls, r)) {
          const long total = StraceCalls(calls);
          if (total >= 0 && deleted > 0) f.callsPerFile = static_cast<double>(total) / static_cast<double>(deleted);
        }
        std::remove(calls.c_str());
      }
    }
    const std::size_t n = cr.figures.size();
    for (int rep = 0; rep < shape.repetitions; ++rep) {
      std::vector<double> times(n, -1);
      for (std::size_t turn = 0; turn < n; ++turn) {
        const std::size_t k = (static_cast<std::size_t>(rep) + turn) % n;
        Figures& f = cr.figures[k];
        if (!runs(f)) continue;
        RunResult r;
        // A run that deleted the wrong files is timed all the same (and its
        // figures marked), so that a wrong answer is never hidden as a gap.
        if (!runOnce(f, "", r) && f.dropped) continue;
        times[k] = r.seconds;
        f.seconds.push_back(r.seconds);
        f.userSeconds.push_back(r.userSeconds);
        f.systemSeconds.push_back(r.systemSeconds);
        f.peakKiB = std::max(f.peakKiB, r.maxRssKiB);
      }
      for (std::size_t k = 1; k < n; ++k)
        if (times[0] > 0 && times[k] > 0) cr.figures[k].ratios.push_back(times[k] / times[0]);
    }
    PrintCase(cr);
    results.push_back(std::move(cr));
  }
  RemoveTree(root);
  PrintSummary(results);
  std::printf("\nbench took %.0f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - benchStart).count());
  PrintMachine(opt.root);
  std::fflush(stdout);
  if (wrongRuns > 0) {
    std::fprintf(stderr, "\n*** tree_bench: %d run(s) failed or deleted the wrong files: see the notes above. ***\n",
                 wrongRuns);
    return 1;
  }
  return 0;
}
