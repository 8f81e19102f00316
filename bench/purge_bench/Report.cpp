// Report: the tables printed as the full run's figures in
// docs/performance.md show them.
#include "purge_bench/Report.h"

#include <cstdio>

#include "common/Numbers.h"

namespace vorlix::purgebench {
namespace {

using bench::Fixed;
using bench::Median;
using bench::MedianOf;
using bench::PeakMiB;

// The figures of contender `kind` in the case; nullptr when it was not run.
const Figures* FiguresOf(const CaseResult& c, Kind kind) {
  // A kind occurs at most once in a case, so the first match is the only one. The pointer leads
  // into c.figures and is valid only while that vector is unchanged.
  for (const Figures& f : c.figures)
    if (f.info.kind == kind) return &f;
  return nullptr;
}

// The median ratio to the reference, the system calls per deleted file and
// the peak memory in MiB of contender `kind`, as the summary shows them.
std::string RatioOf(const CaseResult& c, Kind kind) {
  const Figures* f = FiguresOf(c, kind);
  // The dash covers two cases: the contender was not run, or no repetition had both it and the
  // reference succeed.
  return f && !f->ratios.empty() ? Fixed(Median(f->ratios), 2) : "-";
}

std::string CallsOf(const CaseResult& c, Kind kind) {
  const Figures* f = FiguresOf(c, kind);
  return f ? Fixed(f->callsPerFile, 2) : "-";
}

std::string MemoryOf(const CaseResult& c, Kind kind) {
  const Figures* f = FiguresOf(c, kind);
  return f ? PeakMiB(f->peakKiB) : "-";
}

}  // namespace

// Rows keep the order of the contender tables, not of speed. The medians cover successful timed
// runs only, while the FAILED mark also appears when just the strace run failed.
void PrintCaseTable(const CaseResult& c) {
  std::printf("%-20s %9s %10s %8s %8s %18s %9s\n", "contender", "/ ref", "median s", "user s", "system s",
              "calls/deleted", "peak MiB");
  for (const Figures& f : c.figures)
    std::printf("%-20s %9s %10s %8s %8s %18s %9s%s\n", f.info.label, MedianOf(f.ratios, 2).c_str(),
                MedianOf(f.seconds, 4).c_str(), MedianOf(f.userSeconds, 4).c_str(),
                MedianOf(f.systemSeconds, 4).c_str(), Fixed(f.callsPerFile, 2).c_str(),
                PeakMiB(f.peakKiB).c_str(), f.failures ? "  (FAILED runs)" : "");
}

void PrintSummary(const std::vector<CaseResult>& results) {
  std::printf("\n| case | vorlix (pipe) / find | vorlix (pty) / find | floor / find | floor + stat / find | "
              "tmpreaper / find | systemd-tmpfiles / find | find s | system calls per deleted file: vorlix pipe, "
              "pty, find, floor | peak MiB: vorlix, find, tmpreaper, tmpfiles |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const CaseResult& c : results) {
    // Relies on the index that ChooseContenders stored; figures must not be reordered or filtered
    // after that.
    const Figures& ref = c.figures[c.reference];
    const std::string refSeconds = ref.seconds.empty() ? "-" : Fixed(Median(ref.seconds), 3);
    // Manual cases have other kinds and no floor, tmpreaper or systemd-tmpfiles. Their row leaves
    // those four cells blank to keep the ten columns of the header, so a new column has to be
    // added to the header, the separator and both rows.
    if (c.shape.manual) {
      std::printf("| %s, vs find -ok | %s | %s | | | | | %s | %s, %s, %s | %s, %s |\n", c.shape.name.c_str(),
                  RatioOf(c, VorlixPipeM).c_str(), RatioOf(c, VorlixPtyM).c_str(), refSeconds.c_str(),
                  CallsOf(c, VorlixPipeM).c_str(), CallsOf(c, VorlixPtyM).c_str(), CallsOf(c, FindOk).c_str(),
                  MemoryOf(c, VorlixPipeM).c_str(), MemoryOf(c, FindOk).c_str());
    } else {
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s, %s, %s, %s | %s, %s, %s, %s |\n", c.shape.name.c_str(),
                  RatioOf(c, VorlixPipe).c_str(), RatioOf(c, VorlixPty).c_str(), RatioOf(c, Floor).c_str(),
                  RatioOf(c, FloorStat).c_str(),
                  RatioOf(c, Tmpreaper).c_str(), RatioOf(c, Tmpfiles).c_str(), refSeconds.c_str(),
                  CallsOf(c, VorlixPipe).c_str(), CallsOf(c, VorlixPty).c_str(), CallsOf(c, Find).c_str(),
                  CallsOf(c, Floor).c_str(), MemoryOf(c, VorlixPipe).c_str(), MemoryOf(c, Find).c_str(),
                  MemoryOf(c, Tmpreaper).c_str(), MemoryOf(c, Tmpfiles).c_str());
    }
  }
}

void PrintGoals(const std::vector<CaseResult>& results) {
  for (const CaseResult& c : results) {
    // Only automatic cases with 9999 old files and no sync before the run are judged; for others
    // nothing is printed, not even the heading.
    if (c.shape.manual || c.shape.oldFiles != 9999 || c.shape.synced) continue;
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\ngoals (%s)                 measured  limit  verdict\n", c.shape.name.c_str());
    for (Kind k : {VorlixPipe, VorlixPty}) {
      const Figures* f = FiguresOf(c, k);
      if (!f || f->ratios.empty()) continue;
      const double ratio = Median(f->ratios);
      // The limit itself still passes, and the verdict uses the unrounded ratio: 0.954 is printed
      // as 0.95 but is MISSED.
      std::printf("%-20s / find                            %6.2f   0.95   %s\n", f->info.label, ratio, verdict(ratio <= 0.95));
    }
    for (Kind k : {VorlixPipe, VorlixPty}) {
      const Figures* f = FiguresOf(c, k);
      // A negative value means no count was obtained, as with --no-strace. Without this test -1
      // would pass as being under 2.05 and be reported as met.
      if (!f || f->callsPerFile < 0) continue;
      std::printf("%-20s system calls per deleted file      %6.2f   2.05   %s\n", f->info.label, f->callsPerFile,
                  verdict(f->callsPerFile <= 2.05));
    }
  }
}

}  // namespace vorlix::purgebench
