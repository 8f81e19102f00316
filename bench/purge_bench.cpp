// purge_bench: the command-line purge of vorlix against what a user would
// pick instead, over directories of 2,000 to 1,000,000 entries.
//
// Contenders (the mask '*.tmp', files 30 or more days old):
//   vorlix (pipe)      vorlix '*.tmp' 30 A, standard output a pipe, standard
//                      input a pipe holding "Y" (the answer to the warning);
//   vorlix (pty)       the same in a pseudo-terminal of 80x25 (TERM=xterm):
//                      the benchmark plays the terminal, answers the cursor
//                      position query and types "Y" at the question;
//   find -delete       find DIR -maxdepth 1 -iname '*.tmp' -mtime +30 -delete;
//   tmpreaper          tmpreaper --mtime --protect '*.log' 30d DIR;
//   systemd-tmpfiles   systemd-tmpfiles --clean with "d DIR - - - m:30d" and
//                      "x DIR/*.log";
//   floor              purge_floor: getdents64 and unlinkat of the old names,
//                      no stat (the least any purge can do);
//   floor + stat       the same, sorted by name, with one fstatat per file
//                      just before its unlinkat (the least a purge that looks
//                      at each file once, as vorlix does, can do);
// and in manual mode, every file answered Y:
//   vorlix M (pipe)    yes | vorlix '*.tmp' 30 M;
//   vorlix M (pty)     in a pseudo-terminal, the benchmark typing y ahead;
//   find -ok           yes | find DIR -maxdepth 1 -iname '*.tmp' -mtime +30
//                      -ok rm -- {} ';'.
//
// Each directory holds old *.tmp files named f0000001.tmp and on (so the
// floor can tell them by name), three that must stay (new.tmp, recent.tmp of
// 20 days, old.log), and for the larger cases empty old *.log and new *.tmp
// files up to the entry count. Every run gets a fresh directory, made by the
// benchmark (not timed); the contenders take turns, in an order turned by one
// each repetition; after every run the directory is listed: exactly the old
// *.tmp files must be gone. A ratio to find is taken within one repetition,
// and the table shows the median of those ratios. System calls are counted by
// strace -f -c in one extra, untimed run of each contender, which also warms
// the caches; peak memory is the child's ru_maxrss.
//
// The figures are a measurement: the program exits 0 when a goal is missed
// (it prints MISSED), and non-zero only when a contender deleted the wrong
// files or failed, or the benchmark itself could not run.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifndef VORLIX_BINARY
#define VORLIX_BINARY "vorlix"
#endif
#ifndef PURGE_FLOOR_BINARY
#define PURGE_FLOOR_BINARY "purge_floor"
#endif

using Clock = std::chrono::steady_clock;
constexpr int kDays = 30;
constexpr int kSurvivors = 3;  // new.tmp, recent.tmp, old.log

[[noreturn]] void fatal(const std::string& what) {
  std::fprintf(stderr, "purge_bench: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(2);
}

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// ---------------------------------------------------------------- cases

struct Case {
  std::string name;
  int oldFiles;      // old *.tmp files, all deleted
  int entries;       // entries in the directory
  bool synced;       // the directory written to disk before the run
  bool manual;       // M mode, every file answered Y
  int repetitions;
  bool countCalls;   // an strace run of each contender
};

std::vector<Case> fullCases() {
  return {
      {"9,999 old of 10,002, page cache", 9999, 10002, false, false, 15, true},
      {"9,999 old of 100,003, synced", 9999, 100003, true, false, 5, true},
      {"100 old of 100,003", 100, 100003, false, false, 5, true},
      {"100 old of 1,000,003", 100, 1000003, false, false, 3, false},
      {"M mode, 2,000 files all answered Y", 2000, 2003, false, true, 5, true},
  };
}

// The same shapes, smaller, in about two minutes; the first case is the one
// the goals are set for and stays whole.
std::vector<Case> quickCases() {
  return {
      {"9,999 old of 10,002, page cache", 9999, 10002, false, false, 3, true},
      {"2,000 old of 10,003, synced", 2000, 10003, true, false, 3, true},
      {"100 old of 20,003", 100, 20003, false, false, 3, true},
      {"100 old of 50,003", 100, 50003, false, false, 3, false},
      {"M mode, 200 files all answered Y", 200, 203, false, true, 3, true},
  };
}

struct Entry {
  std::string name;
  int ageDays;
  bool old;  // an old *.tmp file: every contender deletes it
  std::size_t size;
  int earlierSeconds = 0;  // further back than the whole days
};

// The i-th entry of a case's directory, i from 0; the same every time.
Entry entryOf(const Case& c, int i) {
  char name[32];
  if (i < c.oldFiles) {
    // 100 days old and more, a hundred files a day, each at its own time of day.
    std::snprintf(name, sizeof name, "f%07d.tmp", i + 1);
    return {name, 100 + i / 100, true, 16 + static_cast<std::size_t>(i % 200), (i * 37) % 86400};
  }
  i -= c.oldFiles;
  if (i == 0) return {"new.tmp", 0, false, 11};
  if (i == 1) return {"recent.tmp", 20, false, 17};
  if (i == 2) return {"old.log", 100, false, 29};
  i -= kSurvivors;
  if (i % 2 == 0) {
    std::snprintf(name, sizeof name, "k%07d.log", i / 2 + 1);
    return {name, 100, false, 0};
  }
  std::snprintf(name, sizeof name, "n%07d.tmp", i / 2 + 1);
  return {name, 5, false, 0};
}

void makeDirectory(const std::string& dir, const Case& c) {
  if (::mkdir(dir.c_str(), 0755) != 0) fatal("mkdir " + dir);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) fatal("open " + dir);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::string contents(256, 'x');
  for (int i = 0; i < c.entries; ++i) {
    const Entry e = entryOf(c, i);
    const int fd = ::openat(dirFd, e.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fatal("create " + e.name);
    if (e.size > 0 && ::write(fd, contents.data(), e.size) != static_cast<ssize_t>(e.size)) fatal("write " + e.name);
    timespec t = now;
    t.tv_sec -= static_cast<time_t>(e.ageDays) * 86400 + e.earlierSeconds;
    const timespec times[2] = {t, t};
    if (::futimens(fd, times) != 0) fatal("futimens " + e.name);
    ::close(fd);
  }
  ::close(dirFd);
}

std::vector<std::string> listDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) fatal("opendir " + dir);
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

void removeDirectory(const std::string& dir) {
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  for (const std::string& name : listDirectory(dir)) ::unlinkat(dirFd, name.c_str(), 0);
  ::close(dirFd);
  ::rmdir(dir.c_str());
}

// Exactly the old *.tmp files gone, every other entry still there, nothing new.
std::string checkDirectory(const std::string& dir, const Case& c) {
  std::vector<std::string> expected;
  expected.reserve(static_cast<std::size_t>(c.entries - c.oldFiles));
  for (int i = c.oldFiles; i < c.entries; ++i) expected.push_back(entryOf(c, i).name);
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> left = listDirectory(dir);
  if (left == expected) return {};
  std::vector<std::string> kept, lost;
  std::set_difference(left.begin(), left.end(), expected.begin(), expected.end(), std::back_inserter(kept));
  std::set_difference(expected.begin(), expected.end(), left.begin(), left.end(), std::back_inserter(lost));
  std::string msg = std::to_string(kept.size()) + " entr(ies) left that should be gone, " +
                    std::to_string(lost.size()) + " that must stay were deleted";
  if (!kept.empty()) msg += "; first left: " + kept.front();
  if (!lost.empty()) msg += "; first deleted: " + lost.front();
  return msg;
}

// ---------------------------------------------------------------- contenders

enum Kind {
  kVorlixPipe, kVorlixPty, kFind, kTmpreaper, kTmpfiles, kFloor, kFloorStat, kVorlixPipeM, kVorlixPtyM, kFindOk
};

struct ContenderInfo {
  Kind kind;
  const char* label;
  const char* program;  // what must be installed; nullptr: built here
};

const ContenderInfo kAutomatic[] = {
    {kVorlixPipe, "vorlix (pipe)", nullptr},   {kVorlixPty, "vorlix (pty)", nullptr},
    {kFind, "find -delete", "find"},           {kTmpreaper, "tmpreaper", "tmpreaper"},
    {kTmpfiles, "systemd-tmpfiles", "systemd-tmpfiles"}, {kFloor, "floor", nullptr},
    {kFloorStat, "floor + stat", nullptr},
};
const ContenderInfo kManual[] = {
    {kVorlixPipeM, "vorlix M (pipe)", nullptr},
    {kVorlixPtyM, "vorlix M (pty)", nullptr},
    {kFindOk, "find -ok", "find"},
};

bool installed(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
  std::stringstream in(dirs);
  for (std::string d; std::getline(in, d, ':');)
    if (!d.empty() && ::access((d + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

struct Request {
  int kind;
  char dir[512];
  char callsFile[512];  // run under strace -f -c writing here; empty: not
  char configFile[512];
};

struct RunResult {
  int ok = 0;
  int exitStatus = -1;
  double seconds = 0;
  long maxRssKiB = 0;
  double userSeconds = 0;    // CPU time of the contender and its children
  double systemSeconds = 0;
  char problem[512] = {};
};

struct Options {
  std::string vorlix = VORLIX_BINARY;
  std::string floor = PURGE_FLOOR_BINARY;
  bool quick = false;
  int repetitions = 0;  // 0: each case's own
  std::vector<int> only;  // case numbers from 1; empty: all
  std::vector<std::string> without;  // contenders left out, by label or program
  bool countCalls = true;
  bool verbose = false;
  double timeoutSeconds = 600;
  std::string root = "/tmp";
};

int statusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void setProblem(RunResult& r, const std::string& text) {
  if (r.problem[0] == 0) std::snprintf(r.problem, sizeof r.problem, "%s", text.c_str());
}

// Waits for the child, killing it once the deadline has passed.
int waitChild(pid_t pid, rusage& usage, Clock::time_point deadline, bool& timedOut) {
  int status = 0;
  for (;;) {
    const pid_t r = ::wait4(pid, &status, WNOHANG, &usage);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) fatal("wait4");
    if (Clock::now() > deadline && !timedOut) {
      timedOut = true;
      ::kill(pid, SIGKILL);
    }
    ::usleep(100);
  }
}

void finish(RunResult& r, Clock::time_point start, const rusage& usage, int status, bool timedOut) {
  r.seconds = secondsSince(start);
  r.maxRssKiB = usage.ru_maxrss;
  r.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
  r.systemSeconds = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
  r.exitStatus = statusCode(status);
  if (timedOut) setProblem(r, "timed out");
  else if (r.exitStatus != 0) setProblem(r, "exit status " + std::to_string(r.exitStatus));
  r.ok = r.problem[0] == 0;
}

std::vector<std::string> withStrace(const Request& req, std::vector<std::string> argv) {
  if (req.callsFile[0] == 0) return argv;
  std::vector<std::string> traced{"strace", "-f", "-c", "-o", req.callsFile};
  traced.insert(traced.end(), argv.begin(), argv.end());
  return traced;
}

std::vector<char*> cArgs(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (std::string& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

// `yes` writing into a pipe; returns its pid and the read end.
pid_t startYes(int& readEnd) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) fatal("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, p[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv{"yes"};
  std::vector<char*> args = cArgs(argv);
  pid_t pid = 0;
  if (const int rc = ::posix_spawnp(&pid, "yes", &actions, nullptr, args.data(), environ); rc != 0) {
    errno = rc;
    fatal("spawn yes");
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(p[1]);
  readEnd = p[0];
  return pid;
}

void stopYes(pid_t pid, int readEnd) {
  ::close(readEnd);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// A program with its output to /dev/null and its input from `stdinFd`
// (/dev/null when negative), timed from its start to its end.
RunResult runProgram(const Options& opt, std::vector<std::string> argv, int stdinFd) {
  RunResult r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = cArgs(argv);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    setProblem(r, std::string("cannot start ") + args[0] + ": " + std::strerror(rc));
    return r;
  }
  rusage usage{};
  bool timedOut = false;
  const int status = waitChild(pid, usage, start + std::chrono::seconds(static_cast<long>(opt.timeoutSeconds)), timedOut);
  finish(r, start, usage, status, timedOut);
  return r;
}

// vorlix with standard output a pipe that is read and dropped; standard input
// is a pipe holding "Y" (automatic) or fed by yes (manual).
RunResult runVorlixPipe(const Options& opt, const Request& req, bool manual) {
  RunResult r;
  int in = -1;
  pid_t yes = -1;
  if (manual) {
    yes = startYes(in);
  } else {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0 || ::write(p[1], "Y", 1) != 1) fatal("pipe");
    ::close(p[1]);
    in = p[0];
  }
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) fatal("pipe");
  std::vector<std::string> argv = withStrace(req, {opt.vorlix, "*.tmp", std::to_string(kDays), manual ? "M" : "A"});
  std::vector<char*> args = cArgs(argv);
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
    fatal(std::string("spawn ") + args[0]);
  }
  ::close(out[1]);
  if (!manual) ::close(in);
  const Clock::time_point deadline = start + std::chrono::seconds(static_cast<long>(opt.timeoutSeconds));
  bool timedOut = false;
  char buf[65536];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    const int n = ::poll(&p, 1, 100);
    if (n < 0 && errno != EINTR) fatal("poll");
    if (n > 0) {
      const ssize_t got = ::read(out[0], buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
    }
    if (Clock::now() > deadline) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(out[0]);
  rusage usage{};
  const int status = waitChild(pid, usage, deadline, timedOut);
  finish(r, start, usage, status, timedOut);
  if (manual) stopYes(yes, in);
  return r;
}

// What a terminal would show of a stream, roughly: control sequences are
// dropped and a cursor move to the right counts as blanks, so that a text
// drawn in pieces is still found.
struct TextOnly {
  std::string text;
  int state = 0;  // 0 text, 1 after ESC, 2 in a control sequence
  std::string params;

  void feed(const char* data, std::size_t n) {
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
  void keepTail() {
    if (text.size() > 16) text.erase(0, text.size() - 16);
  }
};

// vorlix in a pseudo-terminal, the benchmark playing the terminal: it answers
// the cursor-position query, and types "Y" at the warning's question
// (automatic) or keeps "y" typed ahead from the first question on (manual).
RunResult runVorlixPty(const Options& opt, const Request& req, bool manual) {
  RunResult r;
  std::vector<std::string> argv = withStrace(req, {opt.vorlix, "*.tmp", std::to_string(kDays), manual ? "M" : "A"});
  std::vector<char*> args = cArgs(argv);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  const Clock::time_point start = Clock::now();
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) fatal("forkpty");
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
    if (n < 0 && errno != EINTR) fatal("poll");
    if (n > 0 && (p.revents & POLLOUT)) {
      if (::write(master, ys.data(), ys.size()) < 0 && errno != EAGAIN) typing = false;
    }
    if (n > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = ::read(master, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;  // EIO once the child has closed the terminal
      scan.append(buf, static_cast<std::size_t>(got));
      for (std::size_t at; (at = scan.find("\x1b[6n")) != std::string::npos;) {
        if (::write(master, "\x1b[25;1R", 7) != 7) fatal("write to pty");
        scan.erase(0, at + 4);
      }
      if (scan.size() > 16) scan.erase(0, scan.size() - 16);
      if (!answered) {
        text.feed(buf, static_cast<std::size_t>(got));
        if (!manual && text.text.find("(Y or N)") != std::string::npos) {
          if (::write(master, "Y", 1) != 1) fatal("write to pty");
          answered = true;
        } else if (manual && text.text.find("Erase ") != std::string::npos) {
          answered = typing = true;
        }
        text.keepTail();
      }
    }
    if (Clock::now() > deadline) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(master);
  rusage usage{};
  const int status = waitChild(pid, usage, deadline, timedOut);
  if (!answered) setProblem(r, "the question never appeared");
  finish(r, start, usage, status, timedOut);
  return r;
}

RunResult runContender(const Options& opt, const Request& req) {
  const std::string dir = req.dir;
  const std::string age = std::string("+").append(std::to_string(kDays));
  switch (static_cast<Kind>(req.kind)) {
    case kVorlixPipe:
    case kVorlixPipeM:
      return runVorlixPipe(opt, req, req.kind == kVorlixPipeM);
    case kVorlixPty:
    case kVorlixPtyM:
      return runVorlixPty(opt, req, req.kind == kVorlixPtyM);
    case kFind:
      return runProgram(opt, withStrace(req, {"find", dir, "-maxdepth", "1", "-iname", "*.tmp", "-mtime", age, "-delete"}),
                        -1);
    case kFindOk: {
      int in = -1;
      const pid_t yes = startYes(in);
      RunResult r = runProgram(
          opt, withStrace(req, {"find", dir, "-maxdepth", "1", "-iname", "*.tmp", "-mtime", age, "-ok", "rm", "--", "{}", ";"}),
          in);
      stopYes(yes, in);
      return r;
    }
    case kTmpreaper:
      return runProgram(opt,
                        withStrace(req, {"tmpreaper", "--mtime", "--runtime=3600", "--protect", "*.log",
                                         std::to_string(kDays) + "d", dir}),
                        -1);
    case kTmpfiles:
      return runProgram(opt, withStrace(req, {"systemd-tmpfiles", "--clean", req.configFile}), -1);
    case kFloor:
      return runProgram(opt, withStrace(req, {opt.floor, dir, "f", ".tmp"}), -1);
    case kFloorStat:
      return runProgram(opt, withStrace(req, {opt.floor, dir, "f", ".tmp", "stat"}), -1);
  }
  return {};
}

// ---------------------------------------------------------------- runner

// The runs are made by a runner process forked at start-up, while the
// benchmark is still small: a child's ru_maxrss can never read below the
// resident size of the process that forked it, and the lists of a large
// directory would otherwise raise that floor by megabytes.

bool readAll(int fd, void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool writeAll(int fd, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t r = ::write(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

class Runner {
 public:
  explicit Runner(const Options& opt) {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) fatal("socketpair");
    pid_ = ::fork();
    if (pid_ < 0) fatal("fork runner");
    if (pid_ == 0) {
      ::close(sv[0]);
      Request req{};
      while (readAll(sv[1], &req, sizeof req)) {
        const RunResult r = runContender(opt, req);
        if (!writeAll(sv[1], &r, sizeof r)) break;
      }
      _exit(0);
    }
    ::close(sv[1]);
    sock_ = sv[0];
  }
  ~Runner() {
    ::close(sock_);
    ::waitpid(pid_, nullptr, 0);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  RunResult run(const Request& req) {
    RunResult r;
    if (!writeAll(sock_, &req, sizeof req) || !readAll(sock_, &r, sizeof r)) fatal("runner process");
    r.problem[sizeof r.problem - 1] = 0;
    return r;
  }

 private:
  pid_t pid_ = -1;
  int sock_ = -1;
};

// ---------------------------------------------------------------- report

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The total of the "calls" column of an strace -c summary; -1 when unread.
long straceCalls(const std::string& file) {
  std::ifstream in(file);
  long total = -1;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() >= 5 && w.back() == "total") total = std::atol(w[3].c_str());
  }
  return total;
}

struct Figures {
  ContenderInfo info;
  std::vector<double> seconds;  // one per repetition
  std::vector<double> ratios;   // to the reference, within each repetition
  double callsPerFile = -1;
  long peakKiB = 0;
  int failures = 0;
  std::vector<double> userSeconds;  // CPU times, one per repetition
  std::vector<double> systemSeconds;
};

struct CaseResult {
  Case shape;
  std::vector<Figures> figures;  // the reference (find) is figures[referenceIndex]
  std::size_t reference = 0;
};

std::string fixed(double v, int decimals) {
  if (v < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const Figures* figuresOf(const CaseResult& c, Kind kind) {
  for (const Figures& f : c.figures)
    if (f.info.kind == kind) return &f;
  return nullptr;
}

std::string ratioOf(const CaseResult& c, Kind kind) {
  const Figures* f = figuresOf(c, kind);
  return f && !f->ratios.empty() ? fixed(median(f->ratios), 2) : "-";
}

std::string callsOf(const CaseResult& c, Kind kind) {
  const Figures* f = figuresOf(c, kind);
  return f ? fixed(f->callsPerFile, 2) : "-";
}

std::string memoryOf(const CaseResult& c, Kind kind) {
  const Figures* f = figuresOf(c, kind);
  return f && f->peakKiB > 0 ? fixed(f->peakKiB / 1024.0, 1) : "-";
}

void printMachine(const std::string& root) {
  utsname u{};
  ::uname(&u);
  std::string cpu = "?";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);)
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  struct statfs fs{};
  ::statfs(root.c_str(), &fs);
  const char* fsName = fs.f_type == 0xEF53 ? "ext4" : fs.f_type == 0x01021994 ? "tmpfs" : fs.f_type == 0x9123683E ? "btrfs"
                                                                               : fs.f_type == 0x58465342 ? "xfs" : "other";
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  std::printf("machine: %s, %ld cores; Linux %s; %s on %s; load %.2f %.2f %.2f\n", cpu.c_str(),
              ::sysconf(_SC_NPROCESSORS_ONLN), u.release, root.c_str(), fsName, load[0], load[1], load[2]);
}

void usage() {
  std::fprintf(stderr,
               "usage: purge_bench [--quick] [--reps N] [--case N]... [--no-strace] [--without C]...\n"
               "                   [--root DIR]\n"
               "                   [--vorlix PATH] [--floor PATH] [--timeout SECONDS] [--verbose]\n"
               "  --quick      smaller directories and 3 repetitions: about two minutes\n"
               "  --reps N     repetitions of every case (default: 15, 5 or 3 by case)\n"
               "  --case N     only case N (1-5); may be repeated\n"
               "  --no-strace  no system-call counts (and no warm-up runs)\n"
               "  --without C  leave out contender C (tmpreaper, systemd-tmpfiles, floor, ...);\n"
               "               tmpreaper alone takes about 12 of the full run's 30 minutes\n"
               "  --root DIR   where the directories are made (default /tmp)\n");
  std::exit(2);
}

Options parseOptions(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    try {
      if (a == "--quick") opt.quick = true;
      else if (a == "--reps") opt.repetitions = std::stoi(value());
      else if (a == "--case") opt.only.push_back(std::stoi(value()));
      else if (a == "--no-strace") opt.countCalls = false;
      else if (a == "--without") opt.without.push_back(value());
      else if (a == "--root") opt.root = value();
      else if (a == "--vorlix") opt.vorlix = value();
      else if (a == "--floor") opt.floor = value();
      else if (a == "--timeout") opt.timeoutSeconds = std::stod(value());
      else if (a == "--verbose" || a == "-v") opt.verbose = true;
      else usage();
    } catch (const std::exception&) {
      usage();
    }
  }
  if (opt.repetitions < 0) usage();
  for (int n : opt.only)
    if (n < 1 || n > 5) usage();
  return opt;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parseOptions(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  if (::access(opt.vorlix.c_str(), X_OK) != 0 || opt.vorlix[0] != '/') fatal("vorlix executable (absolute path) " + opt.vorlix);
  if (::access(opt.floor.c_str(), X_OK) != 0) fatal("purge_floor executable " + opt.floor);
  if (!installed("find")) fatal("find is not installed");
  const bool haveStrace = installed("strace");
  Runner runner(opt);
  const Clock::time_point benchStart = Clock::now();

  std::string rootTemplate = opt.root + "/purge_bench.XXXXXX";
  if (!::mkdtemp(rootTemplate.data())) fatal("mkdtemp in " + opt.root);
  const std::string root = rootTemplate;

  printMachine(opt.root);
  std::printf("vorlix: %s\n", opt.vorlix.c_str());
  if (opt.countCalls && !haveStrace) std::printf("note: strace is not installed: no system-call counts\n");
  std::vector<Case> cases = opt.quick ? quickCases() : fullCases();

  int copyNo = 0;
  bool wrongFiles = false;
  int failedRuns = 0;
  std::vector<CaseResult> results;
  for (std::size_t ci = 0; ci < cases.size(); ++ci) {
    if (!opt.only.empty() && std::find(opt.only.begin(), opt.only.end(), static_cast<int>(ci + 1)) == opt.only.end())
      continue;
    CaseResult cr;
    cr.shape = cases[ci];
    if (opt.repetitions > 0) cr.shape.repetitions = opt.repetitions;
    const Case& c = cr.shape;
    for (const ContenderInfo& info : c.manual ? std::vector<ContenderInfo>(std::begin(kManual), std::end(kManual))
                                              : std::vector<ContenderInfo>(std::begin(kAutomatic), std::end(kAutomatic))) {
      const bool reference = info.kind == kFind || info.kind == kFindOk;  // the ratios need it
      auto leftOut = [&](const char* name) {
        return name != nullptr && std::find(opt.without.begin(), opt.without.end(), name) != opt.without.end();
      };
      if (!reference && (leftOut(info.label) || leftOut(info.program))) {
        std::printf("note: %s left out (--without)\n", info.label);
        continue;
      }
      if (info.program != nullptr && !installed(info.program)) {
        std::printf("note: %s is not installed: skipped (bench/run.sh installs it)\n", info.program);
        continue;
      }
      if (info.kind == kFind || info.kind == kFindOk) cr.reference = cr.figures.size();
      cr.figures.push_back(Figures{info, {}, {}, -1, 0, 0, {}, {}});
    }
    std::printf("\n== case %zu: %s (%d entries, %d deleted, %d repetitions)\n", ci + 1, c.name.c_str(), c.entries,
                c.oldFiles, c.repetitions);
    std::fflush(stdout);

    // One run of a contender in a fresh directory; false when it went wrong.
    auto runOnce = [&](Figures& f, const std::string& callsFile, double& seconds, long& rssKiB, double (&cpu)[2]) {
      const std::string dir = root + "/run" + std::to_string(++copyNo);
      ::sync();  // what earlier runs left to write is not charged to this one
      makeDirectory(dir, c);
      if (c.synced) ::sync();
      Request req{};
      req.kind = f.info.kind;
      std::snprintf(req.dir, sizeof req.dir, "%s", dir.c_str());
      std::snprintf(req.callsFile, sizeof req.callsFile, "%s", callsFile.c_str());
      if (f.info.kind == kTmpfiles) {
        const std::string config = root + "/tmpfiles" + std::to_string(copyNo) + ".conf";
        std::ofstream conf(config);
        conf << "d " << dir << " - - - m:" << kDays << "d\n" << "x " << dir << "/*.log\n";
        std::snprintf(req.configFile, sizeof req.configFile, "%s", config.c_str());
      }
      RunResult r = runner.run(req);
      const std::string check = checkDirectory(dir, c);
      if (!check.empty()) {
        wrongFiles = true;
        r.ok = 0;
        setProblem(r, "WRONG FILES: " + check);
      }
      if (!r.ok) {
        ++f.failures;
        ++failedRuns;
        std::fprintf(stderr, "  %-18s FAILED: %s\n", f.info.label, r.problem);
      } else if (opt.verbose) {
        std::printf("  %-18s %8.4f s  user %7.4f s  system %7.4f s  %7.2f MiB%s\n", f.info.label, r.seconds,
                    r.userSeconds, r.systemSeconds, r.maxRssKiB / 1024.0, callsFile.empty() ? "" : "  (strace)");
      }
      std::remove(req.configFile);
      removeDirectory(dir);
      seconds = r.seconds;
      rssKiB = r.maxRssKiB;
      cpu[0] = r.userSeconds;
      cpu[1] = r.systemSeconds;
      return r.ok != 0;
    };

    if (opt.countCalls && haveStrace && c.countCalls) {
      for (Figures& f : cr.figures) {
        const std::string calls = root + "/calls.txt";
        double seconds = 0;
        long rss = 0;
        double cpu[2] = {0, 0};
        if (runOnce(f, calls, seconds, rss, cpu)) {
          const long total = straceCalls(calls);
          if (total >= 0) f.callsPerFile = static_cast<double>(total) / c.oldFiles;
        }
        std::remove(calls.c_str());
      }
    }
    const std::size_t n = cr.figures.size();
    for (int rep = 0; rep < c.repetitions; ++rep) {
      std::vector<double> times(n, -1);
      for (std::size_t turn = 0; turn < n; ++turn) {
        Figures& f = cr.figures[(static_cast<std::size_t>(rep) + turn) % n];
        double seconds = 0;
        long rss = 0;
        double cpu[2] = {0, 0};
        if (!runOnce(f, "", seconds, rss, cpu)) continue;
        times[static_cast<std::size_t>(&f - cr.figures.data())] = seconds;
        f.seconds.push_back(seconds);
        f.userSeconds.push_back(cpu[0]);
        f.systemSeconds.push_back(cpu[1]);
        f.peakKiB = std::max(f.peakKiB, rss);
      }
      const double ref = times[cr.reference];
      for (std::size_t k = 0; k < n; ++k)
        if (ref > 0 && times[k] > 0) cr.figures[k].ratios.push_back(times[k] / ref);
    }

    std::printf("%-20s %9s %10s %8s %8s %18s %9s\n", "contender", "/ ref", "median s", "user s", "system s",
                "calls/deleted", "peak MiB");
    auto medianOf = [](const std::vector<double>& v, int decimals) { return v.empty() ? "-" : fixed(median(v), decimals); };
    for (const Figures& f : cr.figures)
      std::printf("%-20s %9s %10s %8s %8s %18s %9s%s\n", f.info.label, medianOf(f.ratios, 2).c_str(),
                  medianOf(f.seconds, 4).c_str(), medianOf(f.userSeconds, 4).c_str(),
                  medianOf(f.systemSeconds, 4).c_str(), fixed(f.callsPerFile, 2).c_str(),
                  f.peakKiB > 0 ? fixed(f.peakKiB / 1024.0, 1).c_str() : "-", f.failures ? "  (FAILED runs)" : "");
    std::fflush(stdout);
    results.push_back(std::move(cr));
  }
  removeDirectory(root);

  // The summary, as a Markdown table.
  std::printf("\n| case | vorlix (pipe) / find | vorlix (pty) / find | floor / find | floor + stat / find | "
              "tmpreaper / find | systemd-tmpfiles / find | find s | system calls per deleted file: vorlix pipe, "
              "pty, find, floor | peak MiB: vorlix, find, tmpreaper, tmpfiles |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const CaseResult& c : results) {
    const Figures& ref = c.figures[c.reference];
    const std::string refSeconds = ref.seconds.empty() ? "-" : fixed(median(ref.seconds), 3);
    if (c.shape.manual) {
      std::printf("| %s, vs find -ok | %s | %s | | | | | %s | %s, %s, %s | %s, %s |\n", c.shape.name.c_str(),
                  ratioOf(c, kVorlixPipeM).c_str(), ratioOf(c, kVorlixPtyM).c_str(), refSeconds.c_str(),
                  callsOf(c, kVorlixPipeM).c_str(), callsOf(c, kVorlixPtyM).c_str(), callsOf(c, kFindOk).c_str(),
                  memoryOf(c, kVorlixPipeM).c_str(), memoryOf(c, kFindOk).c_str());
    } else {
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s, %s, %s, %s | %s, %s, %s, %s |\n", c.shape.name.c_str(),
                  ratioOf(c, kVorlixPipe).c_str(), ratioOf(c, kVorlixPty).c_str(), ratioOf(c, kFloor).c_str(),
                  ratioOf(c, kFloorStat).c_str(),
                  ratioOf(c, kTmpreaper).c_str(), ratioOf(c, kTmpfiles).c_str(), refSeconds.c_str(),
                  callsOf(c, kVorlixPipe).c_str(), callsOf(c, kVorlixPty).c_str(), callsOf(c, kFind).c_str(),
                  callsOf(c, kFloor).c_str(), memoryOf(c, kVorlixPipe).c_str(), memoryOf(c, kFind).c_str(),
                  memoryOf(c, kTmpreaper).c_str(), memoryOf(c, kTmpfiles).c_str());
    }
  }

  // The goals, set for 9,999 old files in the page cache.
  for (const CaseResult& c : results) {
    if (c.shape.manual || c.shape.oldFiles != 9999 || c.shape.synced) continue;
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\ngoals (%s)                 measured  limit  verdict\n", c.shape.name.c_str());
    for (Kind k : {kVorlixPipe, kVorlixPty}) {
      const Figures* f = figuresOf(c, k);
      if (!f || f->ratios.empty()) continue;
      const double ratio = median(f->ratios);
      std::printf("%-20s / find                            %6.2f   0.95   %s\n", f->info.label, ratio, verdict(ratio <= 0.95));
    }
    for (Kind k : {kVorlixPipe, kVorlixPty}) {
      const Figures* f = figuresOf(c, k);
      if (!f || f->callsPerFile < 0) continue;
      std::printf("%-20s system calls per deleted file      %6.2f   2.05   %s\n", f->info.label, f->callsPerFile,
                  verdict(f->callsPerFile <= 2.05));
    }
  }
  std::printf("\nbench took %.0f s\n", secondsSince(benchStart));
  printMachine(opt.root);
  std::fflush(stdout);
  if (wrongFiles) {
    std::fprintf(stderr, "\n*** purge_bench: A CONTENDER DELETED THE WRONG FILES (or left files it should have "
                         "deleted). The figures above are not valid. ***\n");
    return 1;
  }
  if (failedRuns) {
    std::fprintf(stderr, "\n*** purge_bench: %d run(s) failed; the figures above are not valid. ***\n", failedRuns);
    return 1;
  }
  return 0;
}
