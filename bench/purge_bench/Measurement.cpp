// Measurement: the strace run, the repetitions and the ratios to the
// reference within each repetition.
#include "purge_bench/Measurement.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/Programs.h"
#include "common/Strace.h"

namespace vorlix::purgebench {

// Measures one case at a time. Measure has ChooseContenders fill the result with one Figures per
// contender, may run each once under strace for its system calls, then times them in repetitions
// and prints the table. Every run goes through RunOnce, which builds a new directory, hands a
// Request to the runner, checks what was left and removes the directory. The flag for wrong files
// and the count of failed runs add up over all cases. Options and runner are held by reference, so
// both must outlive this object.
Measurement::Measurement(const Options& opt, Runner& runner, std::string root, bool haveStrace)
    : opt_(opt), runner_(runner), root_(std::move(root)), haveStrace_(haveStrace) {}

void Measurement::ChooseContenders(CaseResult& cr) const {
  const Case& c = cr.shape;
  for (const ContenderInfo& info : c.manual ? std::vector<ContenderInfo>(std::begin(ManualContenders), std::end(ManualContenders))
                                            : std::vector<ContenderInfo>(std::begin(AutomaticContenders), std::end(AutomaticContenders))) {
    const bool reference = info.kind == Find || info.kind == FindOk;  // the ratios need it
    // Names match whole, against label or program: "floor" drops the contender with that label but
    // keeps "floor + stat". A null program matches nothing.
    auto leftOut = [&](const char* name) {
      return name != nullptr && std::find(opt_.without.begin(), opt_.without.end(), name) != opt_.without.end();
    };
    if (!reference && (leftOut(info.label) || leftOut(info.program))) {
      std::printf("note: %s left out (--without)\n", info.label);
      continue;
    }
    if (info.program != nullptr && bench::Locate(info.program).empty()) {
      std::printf("note: %s is not installed: skipped (bench/run.sh installs it)\n", info.program);
      continue;
    }
    // The size before push_back is the index this entry is about to get: with nothing skipped in
    // an automatic case, find comes third and the reference is 2.
    if (info.kind == Find || info.kind == FindOk) cr.reference = cr.figures.size();
    // The values follow the field order of Figures; the -1 means that system calls were not
    // counted.
    cr.figures.push_back(Figures{info, {}, {}, -1, 0, 0, {}, {}});
  }
}

RunResult Measurement::RunOnce(const Case& c, Figures& f, const std::string& callsFile) {
  // The number is never reset, so no two runs share a path, even across cases.
  const std::string dir = root_ + "/run" + std::to_string(++copyNo_);
  ::sync();  // what earlier runs left to write is not charged to this one
  MakeDirectory(dir, c);
  // Without this second sync the new directory's own writes could still be pending when the timing
  // starts.
  if (c.synced) ::sync();
  // Zeroed, so configFile stays an empty string for all contenders but systemd-tmpfiles.
  Request req{};
  req.kind = f.info.kind;
  std::snprintf(req.dir, sizeof req.dir, "%s", dir.c_str());
  std::snprintf(req.callsFile, sizeof req.callsFile, "%s", callsFile.c_str());
  if (f.info.kind == Tmpfiles) {
    const std::string config = root_ + "/tmpfiles" + std::to_string(copyNo_) + ".conf";
    std::ofstream conf(config);
    conf << "d " << dir << " - - - m:" << Days << "d\n" << "x " << dir << "/*.log\n";
    std::snprintf(req.configFile, sizeof req.configFile, "%s", config.c_str());
  }
  RunResult r = runner_.Run(req);
  // Checked even after a failed run; a contender that exits cleanly still fails here if the wrong
  // files remain. SetProblem keeps an earlier problem text, but wrongFiles_ is set regardless.
  const std::string check = CheckDirectory(dir, c);
  if (!check.empty()) {
    wrongFiles_ = true;
    r.ok = 0;
    SetProblem(r, "WRONG FILES: " + check);
  }
  if (!r.ok) {
    ++f.failures;
    ++failedRuns_;
    std::fprintf(stderr, "  %-18s FAILED: %s\n", f.info.label, r.problem);
  } else if (opt_.verbose) {
    std::printf("  %-18s %8.4f s  user %7.4f s  system %7.4f s  %7.2f MiB%s\n", f.info.label, r.seconds,
                r.userSeconds, r.systemSeconds, r.maxRssKiB / 1024.0, callsFile.empty() ? "" : "  (strace)");
  }
  std::remove(req.configFile);
  RemoveDirectory(dir);
  return r;
}

CaseResult Measurement::Measure(const Case& shape, std::size_t number) {
  CaseResult cr;
  cr.shape = shape;
  const Case& c = cr.shape;
  ChooseContenders(cr);
  std::printf("\n== case %zu: %s (%d entries, %d deleted, %d repetitions)\n", number, c.name.c_str(), c.entries,
              c.oldFiles, c.repetitions);
  std::fflush(stdout);

  // Tracing slows a program, so the figures of these runs are dropped and only the call count is
  // kept. A failure here still counts in f.failures.
  if (opt_.countCalls && haveStrace_ && c.countCalls) {
    for (Figures& f : cr.figures) {
      const std::string calls = root_ + "/calls.txt";
      if (RunOnce(c, f, calls).ok) {
        const long total = bench::StraceCalls(calls);
        if (total >= 0) f.callsPerFile = static_cast<double>(total) / c.oldFiles;
      }
      std::remove(calls.c_str());
    }
  }
  const std::size_t n = cr.figures.size();
  for (int rep = 0; rep < c.repetitions; ++rep) {
    std::vector<double> times(n, -1);
    for (std::size_t turn = 0; turn < n; ++turn) {
      // Starts one contender later each repetition, so that none always runs first: with 7
      // contenders, repetition 1 runs 1, 2, 3, 4, 5, 6, 0.
      Figures& f = cr.figures[(static_cast<std::size_t>(rep) + turn) % n];
      const RunResult r = RunOnce(c, f, "");
      if (!r.ok) continue;
      // Stored by the contender's place in figures, not by its turn, because the reference is
      // looked up there below.
      times[static_cast<std::size_t>(&f - cr.figures.data())] = r.seconds;
      f.seconds.push_back(r.seconds);
      f.userSeconds.push_back(r.userSeconds);
      f.systemSeconds.push_back(r.systemSeconds);
      f.peakKiB = std::max(f.peakKiB, r.maxRssKiB);
    }
    // Dividing within a repetition lets slow spells of the machine weigh on both sides. If the
    // reference failed, its -1 remains and this repetition gives no ratio to anyone, so ratios can
    // be shorter than seconds.
    const double ref = times[cr.reference];
    for (std::size_t k = 0; k < n; ++k)
      if (ref > 0 && times[k] > 0) cr.figures[k].ratios.push_back(times[k] / ref);
  }

  PrintCaseTable(cr);
  std::fflush(stdout);
  return cr;
}

}  // namespace vorlix::purgebench
