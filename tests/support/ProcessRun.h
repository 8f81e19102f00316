// ProcessRun: runs a program with its standard input from a string and its
// standard output and error captured through pipes (never a terminal), in a
// given working directory; gives the exit status. For end-to-end tests of the
// stream front-end.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorlix::testsupport {

struct ProcessResult {
  int status = -1;   // exit status, or 128 + signal
  int signal = 0;    // the signal that ended it, or 0 when it exited
  std::string out;   // standard output
  std::string err;   // standard error
};

// Runs argv[0] (a path) with the arguments, `input` on standard input (then
// end of input), in `cwd` (unless empty), with `env` added to the
// environment (an empty value unsets the variable). Kills it after
// timeoutMs.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::string& cwd = {}, const std::map<std::string, std::string>& env = {},
                         int timeoutMs = 20000);

// The same, with `beforeReading(pid, outFd)` run once the program has
// started and before any of its output is read: there a test may wait for
// the program to block on a full standard output (outFd is the pipe's
// reading end), and signal it.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                         const std::map<std::string, std::string>& env, int timeoutMs,
                         const std::function<void(pid_t pid, int outFd)>& beforeReading);

}  // namespace vorlix::testsupport
