// Report: the figures of each contender in a case, and how they are
// printed: a table per case, the summary as a Markdown table, the goals.
#pragma once

#include <string>
#include <vector>

#include "purge_bench/Cases.h"
#include "purge_bench/Contenders.h"

namespace vorlix::purgebench {

struct Figures {
  ContenderInfo info;
  std::vector<double> seconds;  // one per repetition
  std::vector<double> ratios;   // to the reference, within each repetition
  double callsPerFile = -1;
  long peakKiB = 0;
  int failures = 0;
  std::vector<double> userSeconds;  // CPU times, one per repetition
  std::vector<double> systemSeconds;
};

struct CaseResult {
  Case shape;
  std::vector<Figures> figures;  // the reference (find) is figures[reference]
  std::size_t reference = 0;
};

// The table of one case: a line per contender.
void PrintCaseTable(const CaseResult& c);
// Every case in one Markdown table, the ratios to find first.
void PrintSummary(const std::vector<CaseResult>& results);
// The goals, set for 9,999 old files in the page cache: met or MISSED.
void PrintGoals(const std::vector<CaseResult>& results);

}  // namespace vorlix::purgebench
