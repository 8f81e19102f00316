// The figures of the tree benchmark, printed per case and as Markdown.
#include "Report.h"

#include <cstdio>

#include "common/Numbers.h"

namespace treebench {

namespace {

using vorlix::bench::Fixed;
using vorlix::bench::Median;
using vorlix::bench::MedianOf;

// Turns the collected figures into text on standard output: an aligned table when a case ends,
// then two Markdown tables over all cases. Samples are reduced to medians only here, at print
// time. The summary relies on position: index 0 is the find reference, and every case must list
// the same contenders in the same order, because the headings come from the first case alone.
std::string PeakOf(const Figures& f) { return vorlix::bench::PeakMiB(f.peakKiB); }

// A ratio as the summary shows it: the median, marked when a run went wrong,
// or why the contender did not run.
std::string RatioCell(const Figures& f) {
  // Tested before the general case below, which would otherwise catch it. Without ratios, a
  // contender with a note reads as not measured and one without a note as a dash.
  if (f.ratios.empty() && f.contender.kind == ContenderKind::Vorlix && !f.note.empty()) return "not yet measured";
  if (f.ratios.empty()) return f.note.empty() ? "-" : "not measured";
  std::string cell = Fixed(Median(f.ratios), 2);
  if (f.failures > 0) cell += " (wrong in " + std::to_string(f.failures) + " runs)";
  return cell;
}

std::string WithThousands(long n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one at
    // i = 1 (six left) and i = 4 (three left). The test on i keeps 100000 from starting with a
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

void PrintCase(const CaseResult& c) {
  std::printf("%-20s %8s %10s %8s %8s %14s %9s\n", "contender", "/ find", "median s", "user s", "system s",
              "calls/deleted", "peak MiB");
  for (const Figures& f : c.figures) {
    std::printf("%-20s %8s %10s %8s %8s %14s %9s", f.contender.label.c_str(), MedianOf(f.ratios, 2).c_str(),
                MedianOf(f.seconds, 3).c_str(), MedianOf(f.userSeconds, 3).c_str(),
                MedianOf(f.systemSeconds, 3).c_str(), Fixed(f.callsPerFile, 2).c_str(), PeakOf(f).c_str());
    // Contenders that did not run keep their row, and the note tells why.
    if (!f.note.empty()) std::printf("  (%s)", f.note.c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
}

void PrintSummary(const std::vector<CaseResult>& results) {
  // Needed before front(), which is undefined on an empty vector.
  if (results.empty()) return;
  const std::vector<Figures>& columns = results.front().figures;
  std::printf("\n| case | files deleted | find -delete s |");
  // Starts at 1, as find has its own column in seconds instead of a ratio to itself.
  for (std::size_t i = 1; i < columns.size(); ++i) std::printf(" %s / find |", columns[i].contender.label.c_str());
  std::printf("\n|---|---|---|");
  for (std::size_t i = 1; i < columns.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const CaseResult& c : results) {
    std::printf("| %s | %s | %s |", c.shape.name.c_str(), WithThousands(DeletedFiles(c.shape)).c_str(),
                MedianOf(c.figures.front().seconds, 3).c_str());
    for (std::size_t i = 1; i < c.figures.size(); ++i) std::printf(" %s |", RatioCell(c.figures[i]).c_str());
    std::printf("\n");
  }
  std::printf("\n| case | contender | median s | user s | system s | peak MiB | system calls per deleted file |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const CaseResult& c : results)
    for (const Figures& f : c.figures) {
      // No timed run, no row here, though the contender still has its cell in the ratio table
      // above.
      if (f.seconds.empty()) continue;
      std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", c.shape.name.c_str(), f.contender.label.c_str(),
                  MedianOf(f.seconds, 3).c_str(), MedianOf(f.userSeconds, 3).c_str(),
                  MedianOf(f.systemSeconds, 3).c_str(), PeakOf(f).c_str(), Fixed(f.callsPerFile, 2).c_str());
    }
  std::fflush(stdout);
}

}  // namespace treebench
