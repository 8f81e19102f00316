// purge_bench: the command-line purge of vorlix against find(1).
//
// A template directory of old *.tmp files (plus a few that must survive) is
// made once under /tmp. For each contender and repetition a fresh copy of it
// is made (not timed), the contender is run in it and timed on the steady
// clock, and the directory is checked afterwards: exactly the old *.tmp files
// must be gone and every other file must still be there.
//
// Contenders:
//   vorlix-pipe  vorlix '*.tmp' DAYS A, standard output a pipe, standard
//                input a pipe holding "Y";
//   vorlix-pty   the same in a pseudo-terminal of 80x25 (TERM=xterm); the
//                benchmark answers a cursor-position query and types "Y"
//                once the question has appeared;
//   find         find DIR -maxdepth 1 -name '*.tmp' -mtime +DAYS -delete.
//
// The figures are a measurement: the program exits 0 when a target is missed
// (it prints MISSED), and non-zero only when a contender deleted the wrong
// files, failed, or the benchmark itself could not run.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <dirent.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

#ifndef VORLIX_BINARY
#define VORLIX_BINARY "vorlix"
#endif

using Clock = std::chrono::steady_clock;

struct Options {
  std::string vorlix = VORLIX_BINARY;
  int repetitions = 5;
  int warmups = 1;
  int oldFiles = 9999;
  int days = 30;
  double timeoutSeconds = 120.0;
  bool keep = false;
  bool verbose = false;
  bool syncAfterCopy = false;  // the copy on disk before the run, not only in the cache
};

struct FileSpec {
  std::string name;
  std::string contents;
  int ageDays;         // modification time this many days ago
  bool shouldBeGone;   // an old *.tmp file: every contender deletes it
};

struct RunResult {
  bool ok = false;           // exited as expected and left the right files
  double seconds = 0.0;
  long maxRssKiB = 0;        // ru_maxrss of the child
  double userSeconds = 0.0;  // the child's CPU time in user space
  double systemSeconds = 0.0;  // and in the kernel
  std::size_t outputBytes = 0;
  int exitStatus = -1;       // exit code, or 128 + signal
  std::string problem;       // what went wrong, when !ok
  std::string outputTail;    // the last part of what the child wrote
};

[[noreturn]] void fatal(const std::string& what) {
  std::fprintf(stderr, "purge_bench: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(2);
}

double elapsed(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

int statusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Fills in what the end of a child tells: its time since `start`, its
// resource use and its exit status.
void recordEnd(RunResult& res, Clock::time_point start, const rusage& usage, int status) {
  res.seconds = elapsed(start);
  res.maxRssKiB = usage.ru_maxrss;
  res.userSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
  res.systemSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  res.exitStatus = statusCode(status);
}

// Keeps the last few KiB of a child's output, for the report and for finding
// texts that may be split across reads.
void appendTail(std::string& tail, const char* data, std::size_t n, std::size_t keep = 4096) {
  tail.append(data, n);
  if (tail.size() > 2 * keep) tail.erase(0, tail.size() - keep);
}

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\n') out += "\\n\n";
    else if (c == '\r') out += "\\r";
    else if (c == 27) out += "\\e";
    else if (c < 32 || c == 127) { char buf[8]; std::snprintf(buf, sizeof buf, "\\x%02x", c); out += buf; }
    else out += static_cast<char>(c);
  }
  return out;
}

// ---------------------------------------------------------------- directories

std::vector<FileSpec> templateFiles(const Options& opt) {
  std::vector<FileSpec> files;
  files.reserve(static_cast<std::size_t>(opt.oldFiles) + 16);
  for (int i = 1; i <= opt.oldFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.tmp", i);
    std::string contents = "scratch file " + std::to_string(i) + "\n";
    contents.append(static_cast<std::size_t>(i % 200), 'x');
    files.push_back({name, contents, 100, true});
  }
  // Survivors. The newer *.tmp files sort after the old ones, so the old ones
  // are all among the first entries a name-ordered search meets.
  files.push_back({"new-today.tmp", "made today\n", 0, false});
  files.push_back({"new-week.tmp", "five days old\n", 5, false});
  files.push_back({"recent.tmp", "twenty days old\n", 20, false});
  files.push_back({"old.log", "an old log, other extension\n", 100, false});
  files.push_back({"old.txt", "an old text, other extension\n", 100, false});
  files.push_back({"old.tmp.keep", "tmp is not the last extension\n", 100, false});
  files.push_back({"notes.tm", "near miss on the extension\n", 100, false});
  return files;
}

void writeFile(int dirFd, const std::string& name, const std::string& contents, const timespec& mtime) {
  int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) fatal("create " + name);
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fatal("write " + name);
    }
    done += static_cast<std::size_t>(n);
  }
  timespec times[2] = {mtime, mtime};
  if (::futimens(fd, times) != 0) fatal("futimens " + name);
  ::close(fd);
}

void makeTemplate(const std::string& dir, const std::vector<FileSpec>& files) {
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) fatal("open " + dir);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (const FileSpec& f : files) {
    int fd = ::openat(dirFd, f.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fatal("create " + f.name);
    if (::write(fd, f.contents.data(), f.contents.size()) != static_cast<ssize_t>(f.contents.size()))
      fatal("write " + f.name);
    ::close(fd);
    // The modification time is set by name, as a file made elsewhere would get it.
    timespec t = now;
    t.tv_sec -= static_cast<time_t>(f.ageDays) * 86400;
    timespec times[2] = {t, t};
    if (::utimensat(dirFd, f.name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) fatal("utimensat " + f.name);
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

// A fresh copy of the template: same names, contents and modification times.
void copyDirectory(const std::string& from, const std::string& to) {
  if (::mkdir(to.c_str(), 0755) != 0) fatal("mkdir " + to);
  int fromFd = ::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int toFd = ::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fromFd < 0 || toFd < 0) fatal("open for copying");
  std::string contents;
  char buf[4096];
  for (const std::string& name : listDirectory(from)) {
    int fd = ::openat(fromFd, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fatal("open " + name);
    struct stat st{};
    if (::fstat(fd, &st) != 0) fatal("fstat " + name);
    contents.clear();
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        fatal("read " + name);
      }
      if (n == 0) break;
      contents.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    writeFile(toFd, name, contents, st.st_mtim);
  }
  ::close(fromFd);
  ::close(toFd);
}

void removeDirectory(const std::string& dir) {
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  for (const std::string& name : listDirectory(dir)) ::unlinkat(dirFd, name.c_str(), 0);
  ::close(dirFd);
  ::rmdir(dir.c_str());
}

// Exactly the old *.tmp files gone, every other file still there, nothing new.
std::string checkDirectory(const std::string& dir, const std::vector<FileSpec>& files) {
  std::vector<std::string> left = listDirectory(dir);
  std::set<std::string> present(left.begin(), left.end());
  std::size_t wronglyKept = 0, wronglyDeleted = 0;
  std::string first;
  for (const FileSpec& f : files) {
    bool there = present.erase(f.name) > 0;
    if (f.shouldBeGone && there) {
      if (wronglyKept++ == 0) first += " first kept: " + f.name + ";";
    } else if (!f.shouldBeGone && !there) {
      if (wronglyDeleted++ == 0) first += " first deleted: " + f.name + ";";
    }
  }
  if (wronglyKept == 0 && wronglyDeleted == 0 && present.empty()) return {};
  std::string msg = std::to_string(wronglyKept) + " old *.tmp file(s) left, " +
                    std::to_string(wronglyDeleted) + " file(s) that must stay were deleted, " +
                    std::to_string(present.size()) + " unexpected file(s);" + first;
  if (!present.empty()) msg += " first unexpected: " + *present.begin();
  return msg;
}

// ---------------------------------------------------------------- children

// Waits for the child, killing it when the deadline has passed.
int waitChild(pid_t pid, rusage& usage, Clock::time_point deadline, bool& timedOut) {
  int status = 0;
  for (;;) {
    pid_t r = ::wait4(pid, &status, WNOHANG, &usage);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) fatal("wait4");
    if (Clock::now() > deadline && !timedOut) {
      timedOut = true;
      ::kill(pid, SIGKILL);
    }
    ::usleep(200);
  }
}

// vorlix with standard input a pipe holding "Y" and standard output a pipe
// that the benchmark reads and discards.
RunResult runVorlixPipe(const Options& opt, const std::string& dir) {
  RunResult res;
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) fatal("pipe");
  if (::write(in[1], "Y", 1) != 1) fatal("write to pipe");
  ::close(in[1]);
  std::string days = std::to_string(opt.days);
  const char* argv[] = {opt.vorlix.c_str(), "*.tmp", days.c_str(), "A", nullptr};

  Clock::time_point start = Clock::now();
  pid_t pid = ::fork();
  if (pid < 0) fatal("fork");
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);

  Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(opt.timeoutSeconds));
  bool timedOut = false;
  char buf[65536];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    int r = ::poll(&p, 1, 100);
    if (r < 0 && errno != EINTR) fatal("poll");
    if (r > 0) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      res.outputBytes += static_cast<std::size_t>(n);
      appendTail(res.outputTail, buf, static_cast<std::size_t>(n));
    }
    if (Clock::now() > deadline) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(out[0]);
  rusage usage{};
  int status = waitChild(pid, usage, deadline, timedOut);
  recordEnd(res, start, usage, status);
  if (timedOut) res.problem = "timed out";
  else if (res.exitStatus != 0) res.problem = "exit status " + std::to_string(res.exitStatus);
  res.ok = res.problem.empty();
  return res;
}

// What a terminal would show of a stream, roughly: control sequences are
// dropped, a cursor move to the right counts as that many blanks, so that a
// question drawn in pieces is still found.
struct TextOnly {
  std::string text;
  int state = 0;  // 0 text, 1 after ESC, 2 in a control sequence
  std::string params;

  void feed(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char c = static_cast<unsigned char>(data[i]);
      if (state == 0) {
        if (c == 27) state = 1;
        else if (c >= 32) text += static_cast<char>(c);
      } else if (state == 1) {
        if (c == '[') {
          state = 2;
          params.clear();
        } else {
          state = 0;  // a two-byte sequence
        }
      } else if (c >= 0x40 && c <= 0x7e) {
        if (c == 'C') text.append(static_cast<std::size_t>(std::max(1, std::atoi(params.c_str()))), ' ');
        state = 0;
      } else {
        params += static_cast<char>(c);
      }
    }
  }
  void keepTail(std::size_t keep) {
    if (text.size() > keep) text.erase(0, text.size() - keep);
  }
};

// vorlix in a pseudo-terminal: the benchmark plays the terminal.
RunResult runVorlixPty(const Options& opt, const std::string& dir) {
  RunResult res;
  std::string days = std::to_string(opt.days);
  const char* argv[] = {opt.vorlix.c_str(), "*.tmp", days.c_str(), "A", nullptr};
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;

  Clock::time_point start = Clock::now();
  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) fatal("forkpty");
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);

  Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(opt.timeoutSeconds));
  bool timedOut = false, answered = false;
  int queriesAnswered = 0;
  std::string scan;  // output not yet searched for the query
  TextOnly text;     // the output without control sequences, for the question
  char buf[65536];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    int r = ::poll(&p, 1, 100);
    if (r < 0 && errno != EINTR) fatal("poll");
    if (r > 0) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EIO once the child has closed the terminal
      res.outputBytes += static_cast<std::size_t>(n);
      appendTail(res.outputTail, buf, static_cast<std::size_t>(n));
      scan.append(buf, static_cast<std::size_t>(n));
      for (std::size_t at; (at = scan.find("\x1b[6n")) != std::string::npos;) {
        if (::write(master, "\x1b[25;1R", 7) != 7) fatal("write to pty");
        ++queriesAnswered;
        scan.erase(0, at + 4);
      }
      if (!answered) {
        text.feed(buf, static_cast<std::size_t>(n));
        if (text.text.find("(Y or N)") != std::string::npos) {
          if (::write(master, "Y", 1) != 1) fatal("write to pty");
          answered = true;
        }
        text.keepTail(16);
      }
      // Keep only what could be the start of a split query or question.
      if (scan.size() > 16) scan.erase(0, scan.size() - 16);
    }
    if (Clock::now() > deadline) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(master);
  rusage usage{};
  int status = waitChild(pid, usage, deadline, timedOut);
  recordEnd(res, start, usage, status);
  if (timedOut) res.problem = "timed out";
  else if (!answered) res.problem = "the question \"(Y or N)\" never appeared";
  else if (res.exitStatus != 0) res.problem = "exit status " + std::to_string(res.exitStatus);
  if (opt.verbose) std::fprintf(stderr, "  pty: %d cursor-position quer%s answered\n", queriesAnswered,
                                queriesAnswered == 1 ? "y" : "ies");
  res.ok = res.problem.empty();
  return res;
}

RunResult runFind(const Options& opt, const std::string& dir) {
  RunResult res;
  char age[16];
  std::snprintf(age, sizeof age, "+%d", opt.days);
  const char* argv[] = {"find", dir.c_str(), "-maxdepth", "1", "-name", "*.tmp",
                        "-mtime", age, "-delete", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  Clock::time_point start = Clock::now();
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    errno = rc;
    fatal("posix_spawnp find");
  }
  rusage usage{};
  int status = 0;
  for (;;) {  // a blocking wait: find writes nothing to drain
    pid_t r = ::wait4(pid, &status, 0, &usage);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) fatal("wait4");
  }
  recordEnd(res, start, usage, status);
  if (res.exitStatus != 0) res.problem = "exit status " + std::to_string(res.exitStatus);
  res.ok = res.problem.empty();
  return res;
}

// ---------------------------------------------------------------- runner

// The runs are made by a runner process forked at start-up, while the
// benchmark is still small: a child's ru_maxrss can never read below the
// resident size of the process that forked it, and the template and file
// lists would otherwise raise that floor by megabytes.

enum ContenderKind { kVorlixPipe = 0, kVorlixPty = 1, kFind = 2 };

struct WireRequest {
  int kind;
  char dir[1024];
};

struct WireResult {
  int ok;
  int exitStatus;
  double seconds;
  long maxRssKiB;
  long runnerRssKiB;
  double userSeconds;
  double systemSeconds;
  std::size_t outputBytes;
  char problem[1024];
  char tail[2048];
};

bool readAll(int fd, void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool writeAll(int fd, const void* data, std::size_t n) {
  auto* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t r = ::write(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

long ownRssKiB(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  std::size_t len = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, len) == 0) kib = std::strtol(line + len, nullptr, 10);
  std::fclose(f);
  return kib;
}

[[noreturn]] void runnerLoop(const Options& opt, int sock) {
  WireRequest req{};
  while (readAll(sock, &req, sizeof req)) {
    req.dir[sizeof req.dir - 1] = 0;
    WireResult out{};
    out.runnerRssKiB = ownRssKiB("VmRSS:");
    RunResult r = req.kind == kVorlixPipe ? runVorlixPipe(opt, req.dir)
                  : req.kind == kVorlixPty ? runVorlixPty(opt, req.dir)
                                           : runFind(opt, req.dir);
    out.ok = r.ok;
    out.exitStatus = r.exitStatus;
    out.seconds = r.seconds;
    out.maxRssKiB = r.maxRssKiB;
    out.userSeconds = r.userSeconds;
    out.systemSeconds = r.systemSeconds;
    out.outputBytes = r.outputBytes;
    std::snprintf(out.problem, sizeof out.problem, "%s", r.problem.c_str());
    std::size_t from = r.outputTail.size() > sizeof out.tail - 1 ? r.outputTail.size() - (sizeof out.tail - 1) : 0;
    std::snprintf(out.tail, sizeof out.tail, "%s", r.outputTail.c_str() + from);
    if (!writeAll(sock, &out, sizeof out)) break;
  }
  _exit(0);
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
      runnerLoop(opt, sv[1]);
    }
    ::close(sv[1]);
    sock_ = sv[0];
  }
  ~Runner() {
    ::close(sock_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  RunResult run(ContenderKind kind, const std::string& dir, long& runnerRssKiB) {
    WireRequest req{};
    req.kind = kind;
    std::snprintf(req.dir, sizeof req.dir, "%s", dir.c_str());
    WireResult out{};
    if (!writeAll(sock_, &req, sizeof req) || !readAll(sock_, &out, sizeof out)) fatal("runner process");
    RunResult r;
    r.ok = out.ok != 0;
    r.exitStatus = out.exitStatus;
    r.seconds = out.seconds;
    r.maxRssKiB = out.maxRssKiB;
    r.userSeconds = out.userSeconds;
    r.systemSeconds = out.systemSeconds;
    r.outputBytes = out.outputBytes;
    out.problem[sizeof out.problem - 1] = 0;
    out.tail[sizeof out.tail - 1] = 0;
    r.problem = out.problem;
    r.outputTail = out.tail;
    runnerRssKiB = out.runnerRssKiB;
    return r;
  }

 private:
  pid_t pid_ = -1;
  int sock_ = -1;
};

// ---------------------------------------------------------------- report

struct Contender {
  const char* name;
  ContenderKind kind;
  std::vector<double> times;
  std::vector<double> userTimes;
  std::vector<double> systemTimes;
  long peakRssKiB = 0;
  std::size_t outputBytes = 0;
  int failures = 0;
  long rssFloorKiB = 0;  // the runner's resident size when it forked the child
};

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void usage() {
  std::fprintf(stderr,
               "usage: purge_bench [--reps N] [--warmups N] [--files N] [--days N]\n"
               "                   [--vorlix PATH] [--timeout SECONDS] [--sync] [--keep] [--verbose]\n"
               "  --files N  old files to purge, at most 9999 (the purge stops at entry 10,000)\n"
               "  --sync     write each copy to disk before its run (the deletions then wait\n"
               "             for the disk, which all contenders share); default: the copy may\n"
               "             still be in the page cache, so the programs' own costs dominate\n");
  std::exit(2);
}

Options parseOptions(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    try {
      if (a == "--reps") opt.repetitions = std::stoi(value());
      else if (a == "--warmups") opt.warmups = std::stoi(value());
      else if (a == "--files") opt.oldFiles = std::stoi(value());
      else if (a == "--days") opt.days = std::stoi(value());
      else if (a == "--vorlix") opt.vorlix = value();
      else if (a == "--timeout") opt.timeoutSeconds = std::stod(value());
      else if (a == "--keep") opt.keep = true;
      else if (a == "--sync") opt.syncAfterCopy = true;
      else if (a == "--verbose" || a == "-v") opt.verbose = true;
      else usage();
    } catch (const std::exception&) {
      usage();
    }
  }
  if (opt.repetitions < 1 || opt.warmups < 0 || opt.oldFiles < 1 || opt.oldFiles > 9999 ||
      opt.days < 1 || opt.days > 90)
    usage();
  return opt;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt = parseOptions(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  if (::access(opt.vorlix.c_str(), X_OK) != 0) fatal("vorlix executable " + opt.vorlix);
  Runner runner(opt);

  char rootTemplate[] = "/tmp/purge_bench.XXXXXX";
  if (!::mkdtemp(rootTemplate)) fatal("mkdtemp");
  const std::string root = rootTemplate;
  const std::string templ = root + "/template";
  if (::mkdir(templ.c_str(), 0755) != 0) fatal("mkdir " + templ);

  const std::vector<FileSpec> files = templateFiles(opt);
  makeTemplate(templ, files);
  std::size_t survivors = static_cast<std::size_t>(
      std::count_if(files.begin(), files.end(), [](const FileSpec& f) { return !f.shouldBeGone; }));

  std::printf("purge_bench: %d old *.tmp files (100 days) + %zu that must stay; mask '*.tmp', %d days\n",
              opt.oldFiles, survivors, opt.days);
  std::printf("  vorlix: %s\n  work:   %s\n  %d warm-up + %d timed run(s) per contender, each on a fresh copy\n\n",
              opt.vorlix.c_str(), root.c_str(), opt.warmups, opt.repetitions);
  std::fflush(stdout);

  Contender contenders[] = {
      {"vorlix-pipe", kVorlixPipe, {}, {}, {}, 0, 0, 0, 0},
      {"vorlix-pty", kVorlixPty, {}, {}, {}, 0, 0, 0, 0},
      {"find", kFind, {}, {}, {}, 0, 0, 0, 0},
  };

  int copyNo = 0;
  bool wrongFiles = false;
  // Interleaved: one run of each contender per round, the order turned by one
  // each round, so that a drift of the machine (cache, journal, other load)
  // and the place in the round spread over all three.
  for (int round = 0; round < opt.warmups + opt.repetitions; ++round) {
    bool warm = round < opt.warmups;
    for (int turn = 0; turn < 3; ++turn) {
      Contender& c = contenders[(round + turn) % 3];
      std::string dir = root + "/run" + std::to_string(++copyNo);
      ::sync();  // what earlier runs left to write is not charged to this one
      copyDirectory(templ, dir);
      if (opt.syncAfterCopy) ::sync();
      long floorKiB = 0;
      RunResult r = runner.run(c.kind, dir, floorKiB);
      std::string check = checkDirectory(dir, files);
      if (!check.empty()) {
        wrongFiles = true;
        r.ok = false;
        r.problem += (r.problem.empty() ? "" : "; ") + std::string("WRONG FILES: ") + check;
      }
      std::fflush(stdout);
      if (opt.verbose || !r.ok)
        std::fprintf(r.ok ? stdout : stderr, "  %-12s %s %6.3f s  rss %6.2f MiB  out %7zu B%s%s\n", c.name,
                     warm ? "warm-up" : "run    ", r.seconds, r.maxRssKiB / 1024.0, r.outputBytes,
                     r.ok ? "" : "  FAILED: ", r.problem.c_str());
      if (!r.ok && !r.outputTail.empty())
        std::fprintf(stderr, "    last output:\n%s\n", printable(r.outputTail.substr(
                                                          r.outputTail.size() > 600 ? r.outputTail.size() - 600 : 0))
                                                          .c_str());
      if (!r.ok) ++c.failures;
      if (!warm) {
        c.times.push_back(r.seconds);
        c.userTimes.push_back(r.userSeconds);
        c.systemTimes.push_back(r.systemSeconds);
        c.peakRssKiB = std::max(c.peakRssKiB, r.maxRssKiB);
        c.outputBytes = r.outputBytes;
        c.rssFloorKiB = std::max(c.rssFloorKiB, floorKiB);
      }
      if (!opt.keep || r.ok) removeDirectory(dir);
    }
  }
  if (!opt.keep) {
    removeDirectory(templ);
    ::rmdir(root.c_str());
  }

  const double findMedian = median(contenders[2].times);
  std::printf("%-12s %9s %9s %9s %9s %9s %13s %9s\n", "contender", "median s", "min s", "max s", "user s",
              "sys s", "peak RSS MiB", "output B");
  for (const Contender& c : contenders) {
    auto [mn, mx] = std::minmax_element(c.times.begin(), c.times.end());
    std::printf("%-12s %9.4f %9.4f %9.4f %9.4f %9.4f %13.2f %9zu%s\n", c.name, median(c.times), *mn, *mx,
                median(c.userTimes), median(c.systemTimes), c.peakRssKiB / 1024.0, c.outputBytes,
                c.failures ? "  (FAILED runs)" : "");
  }
  std::printf("(user s and sys s: medians of the child's CPU time)\n");
  std::printf("(peak RSS is the child's ru_maxrss; it includes what the child shared with the runner that\n"
              " forked it, which is at most that runner's resident size: %.2f MiB)\n\n",
              std::max({contenders[0].rssFloorKiB, contenders[1].rssFloorKiB, contenders[2].rssFloorKiB}) / 1024.0);

  const double pipeRatio = findMedian > 0 ? median(contenders[0].times) / findMedian : 0.0;
  const double ptyRatio = findMedian > 0 ? median(contenders[1].times) / findMedian : 0.0;
  const double peakMiB = std::max(contenders[0].peakRssKiB, contenders[1].peakRssKiB) / 1024.0;
  auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  std::printf("target                        measured   limit    verdict\n");
  std::printf("vorlix-pipe / find            %7.2fx   1.20x    %s\n", pipeRatio, verdict(pipeRatio <= 1.2));
  std::printf("vorlix-pty  / find            %7.2fx   1.50x    %s\n", ptyRatio, verdict(ptyRatio <= 1.5));
  std::printf("vorlix peak memory            %7.2f MiB 16 MiB  %s\n", peakMiB, verdict(peakMiB < 16.0));

  std::fflush(stdout);
  int failed = contenders[0].failures + contenders[1].failures + contenders[2].failures;
  if (wrongFiles) {
    std::fprintf(stderr,
                 "\n*** purge_bench: A CONTENDER DELETED THE WRONG FILES (or left files it should have "
                 "deleted). The figures above are not valid. ***\n");
    return 1;
  }
  if (failed) {
    std::fprintf(stderr, "\n*** purge_bench: %d run(s) failed; the figures above are not valid. ***\n", failed);
    return 1;
  }
  return 0;
}
