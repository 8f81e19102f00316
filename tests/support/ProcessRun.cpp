// ProcessRun: fork, exec and pump three pipes against a deadline.
#include "support/ProcessRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace vorlix::testsupport {

// Runs a child program with its three standard streams on pipes and returns what it wrote and how
// it ended. One poll loop both feeds standard input and empties standard output and error, so
// neither side can stall on a full pipe while the other waits. The loop ends once both output
// pipes reach end of file or the deadline passes; only then is the child reaped and its status
// decoded. This shorter form passes an empty callback, which is skipped.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                         const std::map<std::string, std::string>& env, int timeoutMs) {
  return RunProcess(argv, input, cwd, env, timeoutMs, {});
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                         const std::map<std::string, std::string>& env, int timeoutMs,
                         const std::function<void(pid_t pid, int outFd)>& beforeReading) {
  ProcessResult result;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    // The copies made by dup2 lose the close-on-exec flag, so the program keeps just descriptors 0
    // to 2 of these pipes.
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : env) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held a writing end of out or err, reading them would never give end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Writing to a child that has closed its input then fails with an error instead of killing the
  // test process; the setting stays for the whole process.
  signal(SIGPIPE, SIG_IGN);
  if (beforeReading) beforeReading(pid, out[0]);

  std::size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  // The time spent in beforeReading does not count against the timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3];
    int n = 0;
    int outIdx = -1, errIdx = -1, inIdx = -1;
    if (outOpen) { fds[n] = {out[0], POLLIN, 0}; outIdx = n++; }
    if (errOpen) { fds[n] = {err[0], POLLIN, 0}; errIdx = n++; }
    if (inFd >= 0) { fds[n] = {inFd, POLLOUT, 0}; inIdx = n++; }
    if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count())) < 0) continue;
    auto drain = [&](int idx, int fd, std::string& to, bool& open) {
      // A hang-up also leads to a read, since bytes may remain in the pipe; the stream closes when
      // read returns 0.
      if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) open = false;
      else to.append(buffer, static_cast<std::size_t>(got));
    };
    drain(outIdx, out[0], result.out, outOpen);
    drain(errIdx, err[0], result.err, errOpen);
    if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put = write(inFd, input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written >= input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  close(out[0]);
  close(err[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A child killed at the deadline gives status 128 + 9 = 137 and signal 9.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
  return result;
}

}  // namespace vorlix::testsupport
