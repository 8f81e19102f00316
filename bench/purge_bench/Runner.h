// Runner: the purge benchmark's runs, made by the runner process forked at
// start-up (see RunnerProcess), its requests and results plain structs.
#pragma once

#include "common/RunnerProcess.h"
#include "purge_bench/Contenders.h"
#include "purge_bench/Options.h"

namespace vorlix::purgebench {

class Runner {
 public:
  // Forks the runner process, which runs each request it reads with `opt`.
  explicit Runner(const Options& opt);

  // One run made by the runner process.
  RunResult Run(const Request& req);

 private:
  bench::RunnerProcess process_;
};

}  // namespace vorlix::purgebench
