// Runner: the process that makes the benchmark's runs. It is forked at
// start-up, while the benchmark is still small: a child's ru_maxrss can never
// read below the resident size of the process that forked it, and the lists
// of a large directory would otherwise raise that floor by megabytes.
#pragma once

#include <sys/types.h>

#include "purge_bench/Contenders.h"
#include "purge_bench/Options.h"

namespace vorlix::purgebench {

class Runner {
 public:
  // Forks the runner process, which runs each request it reads with `opt`.
  explicit Runner(const Options& opt);
  // Ends the runner (its socket closed) and waits for it.
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // One run made by the runner process.
  RunResult Run(const Request& req);

 private:
  pid_t pid_ = -1;
  int sock_ = -1;
};

}  // namespace vorlix::purgebench
