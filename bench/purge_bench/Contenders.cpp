// Contenders: each program started as a user would start it (find,
// tmpreaper and systemd-tmpfiles with output to /dev/null, vorlix through a
// pipe or in a pseudo-terminal that the benchmark plays), optionally under
// strace, and waited for with a deadline.
#include "purge_bench/Contenders.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/Fatal.h"
#include "common/Programs.h"
#include "common/Strace.h"
#include "purge_bench/Cases.h"

extern char** environ;

namespace vorlix::purgebench {

void SetProblem(RunResult& r, const std::string& text) {
  if (r.problem[0] == 0) std::snprintf(r.problem, sizeof r.problem, "%s", text.c_str());
}


namespace {

using bench::CArgs;
using bench::Fatal;

// The run's figures from the wait for its child; its problem, if it had one.
void Finish(RunResult& r, const bench::ChildTimes& t) {
  r.seconds = t.seconds;
  r.maxRssKiB = t.maxRssKiB;
  r.userSeconds = t.userSeconds;
  r.systemSeconds = t.systemSeconds;
  r.exitStatus = t.exitStatus;
  SetProblem(r, bench::Verdict(t));
  r.ok = r.problem[0] == 0;
}

// The contender's command, under strace when the request asks for it.
std::vector<std::string> WithStrace(const Request& req, std::vector<std::string> argv) {
  return bench::WithStrace(req.callsFile, std::move(argv));
}

// `yes` writing into a pipe; returns its pid and the read end.
pid_t StartYes(int& readEnd) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) Fatal("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, p[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv{"yes"};
  std::vector<char*> args = CArgs(argv);
  pid_t pid = 0;
  if (const int rc = ::posix_spawnp(&pid, "yes", &actions, nullptr, args.data(), environ); rc != 0) {
    errno = rc;
    Fatal("spawn yes");
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(p[1]);
  readEnd = p[0];
  return pid;
}

void StopYes(pid_t pid, int readEnd) {
  ::close(readEnd);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// A program with its output to /dev/null and its input from `stdinFd`
// (/dev/null when negative), timed from its start to its end.
RunResult RunProgram(const Options& opt, std::vector<std::string> argv, int stdinFd) {
  RunResult r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = CArgs(argv);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    SetProblem(r, std::string("cannot start ") + args[0] + ": " + std::strerror(rc));
    return r;
  }
  Finish(r, bench::WaitTimed(pid, start, start + std::chrono::seconds(static_cast<long>(opt.timeoutSeconds)), false));
  return r;
}

// vorlix with standard output a pipe that is read and dropped; standard input
// is a pipe holding "Y" (automatic) or fed by yes (manual).
RunResult RunVorlixPipe(const Options& opt, const Request& req, bool manual) {
  RunResult r;
  int in = -1;
  pid_t yes = -1;
  if (manual) {
    yes = StartYes(in);
  } else {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0 || ::write(p[1], "Y", 1) != 1) Fatal("pipe");
    ::close(p[1]);
    in = p[0];
  }
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) Fatal("pipe");
  std::vector<std::string> argv = WithStrace(req, {opt.vorlix, "*.tmp", std::to_string(Days), manual ? "M" : "A"});
  std::vector<char*> args = CArgs(argv);
  // Started as find is, so that neither pays for a fork of the runner.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, req.dir);

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    errno = rc;
    Fatal(std::string("spawn ") + args[0]);
  }
  ::close(out[1]);
  if (!manual) ::close(in);
  const Clock::time_point deadline = start + std::chrono::seconds(static_cast<long>(opt.timeoutSeconds));
  const bool timedOut = !bench::DrainUntil(out[0], deadline);
  if (timedOut) ::kill(pid, SIGKILL);
  ::close(out[0]);
  Finish(r, bench::WaitTimed(pid, start, deadline, timedOut));
  if (manual) StopYes(yes, in);
  return r;
}

// What a terminal would show of a stream, roughly: control sequences are
// dropped and a cursor move to the right counts as blanks, so that a text
// drawn in pieces is still found.
struct TextOnly {
  std::string text;
  int state = 0;  // 0 text, 1 after ESC, 2 in a control sequence
  std::string params;

  void Feed(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(data[i]);
      if (state == 0) {
        if (c == 27) state = 1;
        else if (c >= 32) text += static_cast<char>(c);
      } else if (state == 1) {
        state = c == '[' ? 2 : 0;
        params.clear();
      } else if (c >= 0x40 && c <= 0x7e) {
        if (c == 'C') text.append(static_cast<std::size_t>(std::max(1, std::atoi(params.c_str()))), ' ');
        state = 0;
      } else {
        params += static_cast<char>(c);
      }
    }
  }
  // Keeps only what could be the start of a text split across reads.
  void KeepTail() {
    if (text.size() > 16) text.erase(0, text.size() - 16);
  }
};

// vorlix in a pseudo-terminal, the benchmark playing the terminal: it answers
// the cursor-position query, and types "Y" at the warning's question
// (automatic) or keeps "y" typed ahead from the first question on (manual).
RunResult RunVorlixPty(const Options& opt, const Request& req, bool manual) {
  RunResult r;
  std::vector<std::string> argv = WithStrace(req, {opt.vorlix, "*.tmp", std::to_string(Days), manual ? "M" : "A"});
  std::vector<char*> args = CArgs(argv);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  const Clock::time_point start = Clock::now();
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) Fatal("forkpty");
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    if (::chdir(req.dir) != 0) _exit(126);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  const Clock::time_point deadline = start + std::chrono::seconds(static_cast<long>(opt.timeoutSeconds));
  bool timedOut = false, answered = false, typing = false;
  std::string scan;  // output not yet searched for the query
  TextOnly text;
  char buf[65536];
  const std::string ys(256, 'y');
  for (;;) {
    pollfd p{master, static_cast<short>(POLLIN | (typing ? POLLOUT : 0)), 0};
    const int n = ::poll(&p, 1, 100);
    if (n < 0 && errno != EINTR) Fatal("poll");
    if (n > 0 && (p.revents & POLLOUT)) {
      if (::write(master, ys.data(), ys.size()) < 0 && errno != EAGAIN) typing = false;
    }
    if (n > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = ::read(master, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;  // EIO once the child has closed the terminal
      scan.append(buf, static_cast<std::size_t>(got));
      for (std::size_t at; (at = scan.find("\x1b[6n")) != std::string::npos;) {
        if (::write(master, "\x1b[25;1R", 7) != 7) Fatal("write to pty");
        scan.erase(0, at + 4);
      }
      if (scan.size() > 16) scan.erase(0, scan.size() - 16);
      if (!answered) {
        text.Feed(buf, static_cast<std::size_t>(got));
        if (!manual && text.text.find("(Y or N)") != std::string::npos) {
          if (::write(master, "Y", 1) != 1) Fatal("write to pty");
          answered = true;
        } else if (manual && text.text.find("Erase ") != std::string::npos) {
          answered = typing = true;
        }
        text.KeepTail();
      }
    }
    if (Clock::now() > deadline) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(master);
  const bench::ChildTimes times = bench::WaitTimed(pid, start, deadline, timedOut);
  if (!answered) SetProblem(r, "the question never appeared");
  Finish(r, times);
  return r;
}

}  // namespace

RunResult RunContender(const Options& opt, const Request& req) {
  const std::string dir = req.dir;
  const std::string age = std::string("+").append(std::to_string(Days));
  switch (static_cast<Kind>(req.kind)) {
    case VorlixPipe:
    case VorlixPipeM:
      return RunVorlixPipe(opt, req, req.kind == VorlixPipeM);
    case VorlixPty:
    case VorlixPtyM:
      return RunVorlixPty(opt, req, req.kind == VorlixPtyM);
    case Find:
      return RunProgram(opt, WithStrace(req, {"find", dir, "-maxdepth", "1", "-iname", "*.tmp", "-mtime", age, "-delete"}),
                        -1);
    case FindOk: {
      int in = -1;
      const pid_t yes = StartYes(in);
      RunResult r = RunProgram(
          opt, WithStrace(req, {"find", dir, "-maxdepth", "1", "-iname", "*.tmp", "-mtime", age, "-ok", "rm", "--", "{}", ";"}),
          in);
      StopYes(yes, in);
      return r;
    }
    case Tmpreaper:
      return RunProgram(opt,
                        WithStrace(req, {"tmpreaper", "--mtime", "--runtime=3600", "--protect", "*.log",
                                         std::to_string(Days) + "d", dir}),
                        -1);
    case Tmpfiles:
      return RunProgram(opt, WithStrace(req, {"systemd-tmpfiles", "--clean", req.configFile}), -1);
    case Floor:
      return RunProgram(opt, WithStrace(req, {opt.floor, dir, "f", ".tmp"}), -1);
    case FloorStat:
      return RunProgram(opt, WithStrace(req, {opt.floor, dir, "f", ".tmp", "stat"}), -1);
  }
  return {};
}

}  // namespace vorlix::purgebench
