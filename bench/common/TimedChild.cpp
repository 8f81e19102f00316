// TimedChild: wait4 polled without blocking, so that the deadline is kept;
// SIGKILL once it has passed.
#include "common/TimedChild.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/Fatal.h"

namespace vorlix::bench {
namespace {

// The exit status, 128 + the signal that ended it, or -1.
int StatusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGKILL is 9, so a child killed at its deadline gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Seconds in a timeval.
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

bool DrainUntil(int fd, Clock::time_point deadline) {
  char buf[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // Waits at most 100 ms, so that the deadline is also looked at while the child writes nothing.
    const int n = ::poll(&p, 1, 100);
    if (n < 0 && errno != EINTR) Fatal("poll");
    if (n > 0) {
      const ssize_t got = ::read(fd, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      // An error counts as the end too: on Linux a pseudo-terminal's master reads EIO once the
      // other side is closed.
      if (got <= 0) return true;
    }
    if (Clock::now() > deadline) return false;
  }
}

ChildTimes WaitTimed(pid_t pid, Clock::time_point start, Clock::time_point deadline, bool killed) {
  ChildTimes t;
  t.timedOut = killed;
  rusage usage{};
  int status = 0;
  for (;;) {
    const pid_t w = ::wait4(pid, &status, WNOHANG, &usage);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) Fatal("wait4");
    // Setting timedOut keeps the kill to one; with killed passed in, none is sent. The loop still
    // goes on until wait4 has reaped the child and filled in usage.
    if (Clock::now() > deadline && !t.timedOut) {
      t.timedOut = true;
      ::kill(pid, SIGKILL);
    }
    ::usleep(100);
  }
  t.seconds = SecondsSince(start);
  t.maxRssKiB = usage.ru_maxrss;
  t.userSeconds = Seconds(usage.ru_utime);
  t.systemSeconds = Seconds(usage.ru_stime);
  t.exitStatus = StatusCode(status);
  return t;
}

std::string Verdict(const ChildTimes& t) {
  // Comes first, since a killed child has a non-zero status as well.
  if (t.timedOut) return "timed out";
  if (t.exitStatus != 0) return "exit status " + std::to_string(t.exitStatus);
  return "";
}

}  // namespace vorlix::bench
