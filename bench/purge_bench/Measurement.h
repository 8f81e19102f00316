// Measurement: one case measured. Its contenders are chosen (left out by
// --without, skipped when not installed), counted once under strace, then
// run in turns, in an order turned by one each repetition, each in a fresh
// directory that is checked afterwards.
#pragma once

#include <cstddef>
#include <string>

#include "purge_bench/Cases.h"
#include "purge_bench/Options.h"
#include "purge_bench/Report.h"
#include "purge_bench/Runner.h"

namespace vorlix::purgebench {

class Measurement {
 public:
  // Runs through `runner`, in directories made under `root`; `haveStrace`:
  // the system calls can be counted.
  Measurement(const Options& opt, Runner& runner, std::string root, bool haveStrace);

  // Measures `shape` as case `number` (from 1) and prints its table.
  CaseResult Measure(const Case& shape, std::size_t number);

  // Whether any run deleted the wrong files (or left files it should have deleted).
  bool WrongFiles() const { return wrongFiles_; }
  // The runs that failed, wrong files included.
  int FailedRuns() const { return failedRuns_; }

 private:
  // The contenders of a case, the reference (find) among them.
  void ChooseContenders(CaseResult& cr) const;
  // One run of a contender in a fresh directory; its `ok` is 0 when it went
  // wrong, and the failure is told on standard error.
  RunResult RunOnce(const Case& c, Figures& f, const std::string& callsFile);

  const Options& opt_;
  Runner& runner_;
  std::string root_;
  bool haveStrace_;
  int copyNo_ = 0;
  bool wrongFiles_ = false;
  int failedRuns_ = 0;
};

}  // namespace vorlix::purgebench
