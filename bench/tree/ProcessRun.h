// Running one contender: a program started with its output dropped, timed
// from its start to its end, with its CPU times and peak memory. The runs are
// made by a small runner process forked at start-up (see Runner).
#pragma once

#include <string>
#include <vector>

#include "common/Programs.h"
#include "common/RunnerProcess.h"

namespace treebench {

// What one run of a program measured.
struct RunResult {
  bool ok = false;
  int exitStatus = -1;
  double seconds = 0;
  double userSeconds = 0;  // CPU time of the program and its children
  double systemSeconds = 0;
  long maxRssKiB = 0;  // the largest resident size of the program or a child
  std::string problem;  // why it failed; empty when it did not
};

// One program to run: its arguments (the first names it, found on PATH),
// standard input /dev/null, standard output a pipe that is read and dropped
// (`pipeOutput`) or /dev/null, standard error /dev/null.
struct RunRequest {
  std::vector<std::string> argv;
  bool pipeOutput = false;
  double timeoutSeconds = 900;
};

// Runs the program in this process and waits for it.
RunResult RunProgram(const RunRequest& request);

// The runner process (see RunnerProcess), which runs every program.
class Runner {
 public:
  // Forks the runner; call before the benchmark starts any thread.
  Runner();

  // Runs the program in the runner process and waits for it.
  RunResult Run(const RunRequest& request);

 private:
  vorlix::bench::RunnerProcess process_;
};

// The output of a short program (standard output and error), or "" when it
// could not be started; for probing what a contender can do.
std::string OutputOf(const std::vector<std::string>& argv);

using vorlix::bench::Locate;

}  // namespace treebench
