// TerminalModes on a real pseudo-terminal, in a child process: every signal
// that ends the process puts the modes back first and still ends it, a
// signal the caller ignores or handles is left alone, and a continue after a
// stop that ran no handler (SIGSTOP) takes raw mode again and is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

#include "linux/terminal/TerminalModes.h"

namespace vorlix {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

bool Raw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

// A pseudo-terminal in its usual (cooked) modes and a child that enters
// TerminalModes on it, says so on a pipe, and then runs `body`.
struct ModesChild {
  explicit ModesChild(const std::function<void(TerminalModes&, int reportFd, int goFd)>& body,
                      const std::function<void()>& before = {}) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0 || ::tcgetattr(slave, &before_) != 0) return;
    int report[2];
    int go[2];
    if (::pipe(report) != 0 || ::pipe(go) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(report[0]);
      ::close(go[1]);
      // No core file from the faults this test causes.
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_CORE, &none);
      if (before) before();
      TerminalModes modes(slave, slave);
      modes.SetRestoreSequence("restored");
      if (!modes.Enter()) ::_exit(90);
      [[maybe_unused]] const ssize_t n = ::write(report[1], "r", 1);
      body(modes, report[1], go[0]);
      ::_exit(0);
    }
    ::close(report[1]);
    ::close(go[0]);
    reportFd = report[0];
    goFd = go[1];
  }
  ~ModesChild() {
    if (pid > 0 && !reaped) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    for (int fd : {master, slave, reportFd, goFd})
      if (fd >= 0) ::close(fd);
  }

  // The next byte the child reports; 0 when it ended first.
  char Report() const {
    char byte = 0;
    return ::read(reportFd, &byte, 1) == 1 ? byte : 0;
  }
  void Go() const { [[maybe_unused]] const ssize_t n = ::write(goFd, "g", 1); }
  int Status() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    reaped = true;
    return status;
  }
  termios Modes() const {
    termios modes{};
    ::tcgetattr(slave, &modes);
    return modes;
  }
  // What the child wrote to the terminal.
  std::string Output() const {
    std::string text;
    char buffer[256];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  int master = -1;
  int slave = -1;
  int reportFd = -1;
  int goFd = -1;
  pid_t pid = -1;
  bool reaped = false;
  termios before_{};
};

void WaitForGo(int goFd) {
  char byte = 0;
  [[maybe_unused]] const ssize_t n = ::read(goFd, &byte, 1);
}

TEST(TerminalModes, EverySignalThatEndsTheProcessRestoresTheTerminalFirst) {
  struct Case {
    const char* name;
    int sig;
    bool fault;  // raised by the processor, not sent
  };
  const Case cases[] = {
      {"SIGPIPE", SIGPIPE, false},    {"SIGXFSZ", SIGXFSZ, false},   {"SIGABRT", SIGABRT, false},
      {"SIGUSR1", SIGUSR1, false},    {"SIGALRM", SIGALRM, false},   {"SIGTERM", SIGTERM, false},
      {"SIGSEGV", SIGSEGV, false},    {"SIGRTMIN+3", SIGRTMIN + 3, false},
      {"a real SIGSEGV", SIGSEGV, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sanitizer keeps its own handler of the faults; the terminal is then its business.
    struct sigaction found{};
    ::sigaction(c.sig, nullptr, &found);
    if (found.sa_handler != SIG_DFL) {
      std::cerr << c.name << ": handled by this build's runtime, not tried\n";
      continue;
    }
    ModesChild child([&](TerminalModes&, int, int goFd) {
      if (c.fault) {
        WaitForGo(goFd);
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
      }
      for (;;) ::pause();
    });
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(child.Report(), 'r');
    EXPECT_TRUE(Raw(child.Modes()));
    if (c.fault) {
      child.Go();
    } else {
      ASSERT_EQ(::kill(child.pid, c.sig), 0);
    }
    const int status = child.Status();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.sig);
    EXPECT_TRUE(SameModes(child.Modes(), child.before_));
    EXPECT_EQ(child.Output().rfind("restored", 0), 0u);
  }
}

TEST(TerminalModes, ASignalTheCallerIgnoresOrHandlesIsLeftAlone) {
  static volatile sig_atomic_t handled = 0;
  struct Case {
    const char* name;
    void (*action)(int);
  };
  const Case cases[] = {{"ignored", SIG_IGN}, {"handled", [](int) { handled = 1; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModesChild child(
        [&](TerminalModes& modes, int reportFd, int goFd) {
          WaitForGo(goFd);
          const char mark = handled != 0 ? 'h' : 's';
          [[maybe_unused]] const ssize_t n = ::write(reportFd, &mark, 1);
          WaitForGo(goFd);
          modes.Restore();
          struct sigaction after{};
          ::sigaction(SIGUSR1, nullptr, &after);
          ::_exit(after.sa_handler == c.action ? 0 : 1);
        },
        [&] { ::signal(SIGUSR1, c.action); });
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(child.Report(), 'r');
    ASSERT_EQ(::kill(child.pid, SIGUSR1), 0);
    child.Go();
    EXPECT_EQ(child.Report(), c.action == SIG_IGN ? 's' : 'h');
    EXPECT_TRUE(Raw(child.Modes())) << "the program goes on in its modes";
    child.Go();
    const int status = child.Status();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the caller's action is back after the restore";
    EXPECT_TRUE(SameModes(child.Modes(), child.before_));
  }
}

TEST(TerminalModes, AContinueAfterAStopFromOutsideTakesRawModeAgainAndIsTold) {
  ModesChild child([](TerminalModes& modes, int reportFd, int goFd) {
    pollfd p{modes.ContinueFd(), POLLIN, 0};
    while (::poll(&p, 1, -1) < 0) {
    }
    const char mark = modes.TakeContinued() ? 'c' : '-';
    [[maybe_unused]] const ssize_t n = ::write(reportFd, &mark, 1);
    WaitForGo(goFd);
    modes.Restore();
  });
  ASSERT_GT(child.pid, 0);
  ASSERT_EQ(child.Report(), 'r');
  ASSERT_EQ(::kill(child.pid, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  // Meanwhile a shell takes the terminal in its own modes.
  ASSERT_EQ(::tcsetattr(child.slave, TCSANOW, &child.before_), 0);
  ASSERT_EQ(::kill(child.pid, SIGCONT), 0);
  EXPECT_EQ(child.Report(), 'c');
  EXPECT_TRUE(Raw(child.Modes()));
  child.Go();
  status = child.Status();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_TRUE(SameModes(child.Modes(), child.before_));
}

}  // namespace
}  // namespace vorlix
