// TimedChild: a started child waited for against a deadline, with its wall
// time from its start, its CPU times and its peak memory (those of its
// children included, as wait4 reports them).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace vorlix::bench {

using Clock = std::chrono::steady_clock;

// Seconds from `from` to now.
inline double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// What the wait for one child measured.
struct ChildTimes {
  int exitStatus = -1;  // the exit status, 128 + the signal, or -1
  bool timedOut = false;  // killed at the deadline
  double seconds = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
  long maxRssKiB = 0;  // the largest resident size of the child or one of its children
};

// Reads and drops `fd` until its end; false when `deadline` passed first.
bool DrainUntil(int fd, Clock::time_point deadline);

// Waits for child `pid`, started at `start`, killing it once `deadline` has
// passed; `killed`: it was killed already (it timed out while being fed or read).
ChildTimes WaitTimed(pid_t pid, Clock::time_point start, Clock::time_point deadline, bool killed);

// Why a run failed, as the tables note it ("timed out", "exit status N"); ""
// when it did not.
std::string Verdict(const ChildTimes& t);

}  // namespace vorlix::bench
