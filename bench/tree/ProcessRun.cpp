// Running one contender: spawn, drain, time, and the runner process.
#include "ProcessRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace treebench {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fatal(const std::string& what) {
  std::fprintf(stderr, "tree_bench: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(2);
}

int StatusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::vector<char*> CArgs(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (std::string& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

bool ReadAll(int fd, void* data, std::size_t n) {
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

bool WriteAll(int fd, const void* data, std::size_t n) {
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

// A string on the runner's socket: its length, then its bytes.
bool SendString(int fd, const std::string& s) {
  const std::size_t n = s.size();
  return WriteAll(fd, &n, sizeof n) && WriteAll(fd, s.data(), n);
}

bool ReceiveString(int fd, std::string& s) {
  std::size_t n = 0;
  if (!ReadAll(fd, &n, sizeof n)) return false;
  s.assign(n, '\0');
  return ReadAll(fd, s.data(), n);
}

bool SendRequest(int fd, const RunRequest& r) {
  const std::size_t count = r.argv.size();
  if (!WriteAll(fd, &count, sizeof count) || !WriteAll(fd, &r.pipeOutput, sizeof r.pipeOutput) ||
      !WriteAll(fd, &r.timeoutSeconds, sizeof r.timeoutSeconds))
    return false;
  for (const std::string& a : r.argv)
    if (!SendString(fd, a)) return false;
  return true;
}

bool ReceiveRequest(int fd, RunRequest& r) {
  std::size_t count = 0;
  if (!ReadAll(fd, &count, sizeof count) || !ReadAll(fd, &r.pipeOutput, sizeof r.pipeOutput) ||
      !ReadAll(fd, &r.timeoutSeconds, sizeof r.timeoutSeconds))
    return false;
  r.argv.assign(count, {});
  for (std::string& a : r.argv)
    if (!ReceiveString(fd, a)) return false;
  return true;
}

bool SendResult(int fd, const RunResult& r) {
  return WriteAll(fd, &r.ok, sizeof r.ok) && WriteAll(fd, &r.exitStatus, sizeof r.exitStatus) &&
         WriteAll(fd, &r.seconds, sizeof r.seconds) && WriteAll(fd, &r.userSeconds, sizeof r.userSeconds) &&
         WriteAll(fd, &r.systemSeconds, sizeof r.systemSeconds) && WriteAll(fd, &r.maxRssKiB, sizeof r.maxRssKiB) &&
         SendString(fd, r.problem);
}

bool ReceiveResult(int fd, RunResult& r) {
  return ReadAll(fd, &r.ok, sizeof r.ok) && ReadAll(fd, &r.exitStatus, sizeof r.exitStatus) &&
         ReadAll(fd, &r.seconds, sizeof r.seconds) && ReadAll(fd, &r.userSeconds, sizeof r.userSeconds) &&
         ReadAll(fd, &r.systemSeconds, sizeof r.systemSeconds) && ReadAll(fd, &r.maxRssKiB, sizeof r.maxRssKiB) &&
         ReceiveString(fd, r.problem);
}

}  // namespace

RunResult RunProgram(const RunRequest& request) {
  RunResult r;
  std::vector<std::string> argv = request.argv;
  std::vector<char*> args = CArgs(argv);
  int out[2] = {-1, -1};
  if (request.pipeOutput && ::pipe2(out, O_CLOEXEC) != 0) Fatal("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (request.pipeOutput) posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline =
      start + std::chrono::milliseconds(static_cast<long>(request.timeoutSeconds * 1000));
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (request.pipeOutput) ::close(out[1]);
  if (rc != 0) {
    if (request.pipeOutput) ::close(out[0]);
    r.problem = std::string("cannot start ") + args[0] + ": " + std::strerror(rc);
    return r;
  }
  bool timedOut = false;
  if (request.pipeOutput) {
    char buf[65536];
    for (;;) {
      pollfd p{out[0], POLLIN, 0};
      const int n = ::poll(&p, 1, 100);
      if (n < 0 && errno != EINTR) Fatal("poll");
      if (n > 0) {
        const ssize_t got = ::read(out[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
      }
      if (Clock::now() > deadline) break;
    }
    ::close(out[0]);
  }
  rusage usage{};
  int status = 0;
  for (;;) {
    const pid_t w = ::wait4(pid, &status, WNOHANG, &usage);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) Fatal("wait4");
    if (Clock::now() > deadline && !timedOut) {
      timedOut = true;
      ::kill(pid, SIGKILL);
    }
    ::usleep(100);
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.maxRssKiB = usage.ru_maxrss;
  r.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
  r.systemSeconds = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
  r.exitStatus = StatusCode(status);
  if (timedOut) r.problem = "timed out";
  else if (r.exitStatus != 0) r.problem = "exit status " + std::to_string(r.exitStatus);
  r.ok = r.problem.empty();
  return r;
}

Runner::Runner() {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) Fatal("socketpair");
  pid_ = ::fork();
  if (pid_ < 0) Fatal("fork runner");
  if (pid_ == 0) {
    ::close(sv[0]);
    RunRequest request;
    while (ReceiveRequest(sv[1], request))
      if (!SendResult(sv[1], RunProgram(request))) break;
    _exit(0);
  }
  ::close(sv[1]);
  socket_ = sv[0];
}

Runner::~Runner() {
  ::close(socket_);
  ::waitpid(pid_, nullptr, 0);
}

RunResult Runner::Run(const RunRequest& request) {
  RunResult r;
  if (!SendRequest(socket_, request) || !ReceiveResult(socket_, r)) Fatal("runner process");
  return r;
}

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

std::string Locate(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::stringstream in(std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin");
  for (std::string d; std::getline(in, d, ':');)
    if (!d.empty() && d[0] == '/' && ::access((d + "/" + program).c_str(), X_OK) == 0) return d + "/" + program;
  return "";
}

}  // namespace treebench
