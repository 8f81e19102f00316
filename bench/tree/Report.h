// The figures of the tree benchmark and how they are printed: one table per
// case as it ends, and at the end two Markdown tables for docs/performance.md.
#pragma once

#include <string>
#include <vector>

#include "Contenders.h"
#include "TreeCases.h"

namespace treebench {

// What the runs of one contender on one case measured.
struct Figures {
  Contender contender;
  std::vector<double> seconds;  // one per repetition
  std::vector<double> ratios;   // to find -delete, within each repetition
  std::vector<double> userSeconds;
  std::vector<double> systemSeconds;
  long peakKiB = 0;
  double callsPerFile = -1;  // strace's count over the deleted files; -1: not counted
  int failures = 0;  // runs that failed or deleted the wrong files
  bool dropped = false;  // a run failed to finish: the case's further runs skip it
  std::string note;  // why it did not run, or the first thing that went wrong
};

// One case and every contender's figures, find -delete first.
struct CaseResult {
  TreeCase shape;
  std::vector<Figures> figures;
};

// The table of one case, as it ends.
void PrintCase(const CaseResult& c);

// The two Markdown tables of the whole run: ratios to find by case, and the
// times, memory and system calls of every contender.
void PrintSummary(const std::vector<CaseResult>& results);

}  // namespace treebench
