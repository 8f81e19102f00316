// RunnerProcess: the process that makes a benchmark's runs. It is forked at
// start-up, while the benchmark is still small and has no threads: a child's
// ru_maxrss never reads below the resident size of the process that forked
// it, and the benchmark's lists of a large directory or tree would otherwise
// raise that floor by megabytes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace vorlix::bench {

class RunnerProcess {
 public:
  // What the runner does with one request (its bytes): the result's bytes.
  using Serve = std::function<std::string(const std::string& request)>;

  // Forks the runner process, which answers each request with `serve`.
  explicit RunnerProcess(const Serve& serve);
  // Ends the runner (its socket closed) and waits for it.
  ~RunnerProcess();
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;

  // Sends one request and waits for its result; ends the benchmark when the
  // runner is gone.
  std::string Ask(const std::string& request);

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace vorlix::bench
