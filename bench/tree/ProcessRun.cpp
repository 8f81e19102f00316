// Running one contender: spawn, drain, time, and what the runner process
// is sent and sends back.
#include "ProcessRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "common/Fatal.h"
#include "common/Programs.h"
#include "common/TimedChild.h"
#include "common/Wire.h"

// Starts programs with posix_spawnp and turns what they did into results. A timed run crosses to
// the runner process and back: Runner::Run packs the request into bytes, the runner's handler
// unpacks it, calls RunProgram and packs the result, and the caller unpacks that. Each pack and
// unpack pair must name the same fields in the same order. OutputOf stays outside this path and
// spawns straight from the calling process, with no time limit.
extern char** environ;

namespace treebench {

namespace {

using vorlix::bench::CArgs;
using vorlix::bench::Clock;
using vorlix::bench::Fatal;
using vorlix::bench::PutPlain;
using vorlix::bench::PutString;
using vorlix::bench::TakePlain;
using vorlix::bench::TakeString;

// A request as the runner's socket carries it: the argument count, the
// output's way, the timeout, then each argument.
std::string RequestBytes(const RunRequest& r) {
  std::string out;
  // The count goes first because RequestFrom sizes its argument list from it before it takes any
  // string.
  PutPlain(out, r.argv.size());
  PutPlain(out, r.pipeOutput);
  PutPlain(out, r.timeoutSeconds);
  for (const std::string& a : r.argv) PutString(out, a);
  return out;
}

RunRequest RequestFrom(std::string_view in) {
  RunRequest r;
  std::size_t count = 0;
  if (!TakePlain(in, count) || !TakePlain(in, r.pipeOutput) || !TakePlain(in, r.timeoutSeconds)) Fatal("runner request");
  r.argv.assign(count, {});
  for (std::string& a : r.argv)
    if (!TakeString(in, a)) Fatal("runner request");
  return r;
}

// A result as the runner's socket carries it: its figures, then the problem.
std::string ResultBytes(const RunResult& r) {
  std::string out;
  PutPlain(out, r.ok);
  PutPlain(out, r.exitStatus);
  PutPlain(out, r.seconds);
  PutPlain(out, r.userSeconds);
  PutPlain(out, r.systemSeconds);
  PutPlain(out, r.maxRssKiB);
  PutString(out, r.problem);
  return out;
}

RunResult ResultFrom(std::string_view in) {
  RunResult r;
  if (!TakePlain(in, r.ok) || !TakePlain(in, r.exitStatus) || !TakePlain(in, r.seconds) ||
      !TakePlain(in, r.userSeconds) || !TakePlain(in, r.systemSeconds) || !TakePlain(in, r.maxRssKiB) ||
      !TakeString(in, r.problem))
    Fatal("runner process");
  return r;
}

}  // namespace

RunResult RunProgram(const RunRequest& request) {
  RunResult r;
  std::vector<std::string> argv = request.argv;
  // The pointers are built over a local copy, since the request is const and the spawn call wants
  // char*; the copy must outlive the spawn.
  std::vector<char*> args = CArgs(argv);
  int out[2] = {-1, -1};
  // With O_CLOEXEC the child loses both pipe ends at exec and keeps only the duplicate on
  // descriptor 1, as dup2 does not carry the flag over.
  if (request.pipeOutput && ::pipe2(out, O_CLOEXEC) != 0) Fatal("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (request.pipeOutput) posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  // Counted from before the spawn, so start-up uses up the timeout too. Whole milliseconds: 900 s
  // gives 900000, and 0.0015 s is cut to 1.
  const Clock::time_point deadline =
      start + std::chrono::milliseconds(static_cast<long>(request.timeoutSeconds * 1000));
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, the reader below would never see the end of the output.
  if (request.pipeOutput) ::close(out[1]);
  if (rc != 0) {
    if (request.pipeOutput) ::close(out[0]);
    // posix_spawnp returns its error number, so the text comes from rc and not from errno.
    r.problem = std::string("cannot start ") + args[0] + ": " + std::strerror(rc);
    return r;
  }
  bool timedOut = false;
  if (request.pipeOutput) {
    // Drained before the wait: a child blocked on a full pipe would never exit. One that outlasts
    // the deadline is killed here, so that the wait can end.
    timedOut = !vorlix::bench::DrainUntil(out[0], deadline);
    if (timedOut) ::kill(pid, SIGKILL);
    ::close(out[0]);
  }
  const vorlix::bench::ChildTimes t = vorlix::bench::WaitTimed(pid, start, deadline, timedOut);
  r.seconds = t.seconds;
  r.maxRssKiB = t.maxRssKiB;
  r.userSeconds = t.userSeconds;
  r.systemSeconds = t.systemSeconds;
  r.exitStatus = t.exitStatus;
  r.problem = vorlix::bench::Verdict(t);
  // Success is defined by an empty verdict, so ok and problem cannot disagree.
  r.ok = r.problem.empty();
  return r;
}

Runner::Runner() : process_([](const std::string& request) { return ResultBytes(RunProgram(RequestFrom(request))); }) {}

RunResult Runner::Run(const RunRequest& request) { return ResultFrom(process_.Ask(RequestBytes(request))); }

std::string OutputOf(const std::vector<std::string>& argv) {
  std::vector<std::string> copy = argv;
  std::vector<char*> args = CArgs(copy);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) Fatal("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (rc == 0) {
    char buf[4096];
    // Ends when every write end is closed, including those of the program's own children. An
    // interrupted read is tried again; another error keeps the text read so far.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    ::waitpid(pid, nullptr, 0);
  }
  ::close(out[0]);
  return text;
}

}  // namespace treebench
