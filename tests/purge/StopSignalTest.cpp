// What ends a run from outside, with standard output a pipe as under
// systemd or cron: a stop signal (systemctl stop, a shutdown, a hang-up)
// ends it by that signal once every erased file has its record and the
// summary is written; a second signal ends a run stuck in a write at once;
// an output that cannot be written ends the run with 1.
//
// A run is caught mid-way without timing: the test reads none of its
// records until the pipe is full and the program blocks on it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProcessRun.h"
#include "support/PurgeFixture.h"
#include "support/TempDir.h"

namespace vorlix::testsupport {
namespace {

constexpr int Files = 4000;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of "key" in a record line, as written ("" when absent).
std::string Field(const std::string& record, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = record.find(tag);
  if (at == std::string::npos) return {};
  std::size_t from = at + tag.size();
  if (record[from] == '"') {
    ++from;
    return record.substr(from, record.find('"', from) - from);
  }
  return record.substr(from, record.find_first_of(",}", from) - from);
}

// Waits, reading nothing, until the pipe whose reading end is `fd` holds a
// whole pipe's worth: the program writing to it is then blocked.
bool WaitUntilFull(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int held = 0; std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(1)))
    if (::ioctl(fd, FIONREAD, &held) == 0 && held >= 65536) return true;
  return false;
}

// Waits until `sig` is no longer pending for the process: its handler has
// taken it.
bool WaitUntilTaken(pid_t pid, int sig) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const unsigned long long bit = 1ull << (sig - 1);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool pending = false;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
        pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
    if (!pending) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

const std::vector<std::string> JsonRun = {VORLIX_BINARY, "--json", "-y", "*.tmp", "30", "A"};

TEST(StopSignal, ASignalEndsAJsonRunByItselfWithEveryErasedFileRecorded) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    AddNumberedOldFiles(dir, Files);
    const ProcessResult run = RunProcess(JsonRun, "", dir.Path(), {}, 30000, [&](pid_t pid, int outFd) {
      ASSERT_TRUE(WaitUntilFull(outFd));
      ::kill(pid, sig);
    });
    EXPECT_EQ(run.signal, sig) << "the caller sees the signal's end\n" << run.err;
    const std::vector<std::string> records = LinesOf(run.out);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(Field(records.back(), "type"), "summary") << records.back();
    std::set<std::string> recorded;
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
      if (Field(records[i], "action") == "erased") recorded.insert(Field(records[i], "path"));
    // Every file that is gone has its record, and every record its file gone.
    const std::vector<std::string> left = dir.Names();
    const std::set<std::string> kept(left.begin(), left.end());
    EXPECT_EQ(static_cast<int>(recorded.size() + kept.size()), Files);
    for (const std::string& name : recorded) EXPECT_EQ(kept.count(name), 0u) << name;
    EXPECT_EQ(Field(records.back(), "erased"), std::to_string(recorded.size()));
    EXPECT_EQ(Field(records.back(), "status"), std::to_string(128 + sig));
    EXPECT_GT(kept.size(), 0u) << "stopped before its next deletion";
  }
}

// A signal that the caller ignores (nohup, a trap '') stays ignored: the run
// goes on to its end.
TEST(StopSignal, ASignalTheCallerIgnoresStaysIgnored) {
  TempDir dir;
  AddNumberedOldFiles(dir, Files);
  const ProcessResult run =
      RunProcess({"/bin/sh", "-c", "trap '' TERM; exec \"$0\" --json -y '*.tmp' 30 A", VORLIX_BINARY}, "", dir.Path(),
                 {}, 30000, [&](pid_t pid, int outFd) {
                   ASSERT_TRUE(WaitUntilFull(outFd));
                   ::kill(pid, SIGTERM);
                 });
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(dir.Names().empty());
}

// The first signal is taken while the program is blocked on its full
// output; the second ends it there, without waiting for a reader.
TEST(StopSignal, ASecondSignalEndsARunStuckInAWriteAtOnce) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under ThreadSanitizer a signal reaches the program's handler only between its calls, "
                  "never during the blocked write";
#endif
  TempDir dir;
  AddNumberedOldFiles(dir, Files);
  int ended = -1;
  RunProcess(JsonRun, "", dir.Path(), {}, 30000, [&](pid_t pid, int outFd) {
    ASSERT_TRUE(WaitUntilFull(outFd));
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitUntilTaken(pid, SIGTERM));
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(ended, SIGTERM) << "ended by the second signal while its output was full";
}

// An output that takes nothing more (a full disk, a reader that went away
// with SIGPIPE ignored): no deletion after the first failed write, the
// reason on standard error, and status 1. The records go out at the latest
// when their buffer is full, so at most a buffer's worth of files (two for a
// pipe, which holds one more) is erased unrecorded.
TEST(StopSignal, AnOutputThatCannotBeWrittenEndsTheRunWithOne) {
  constexpr int RecordsInABuffer = 64 * 1024 / 80;  // a record is longer than 80 bytes
  struct Case {
    const char* name;
    std::string redirection;  // of the run's records
    std::string reason;
    int mostErased;
  };
  for (const Case& c : {Case{"full disk", "> /dev/full", "No space left on device", RecordsInABuffer + 1},
                        Case{"closed pipe", "| head -c 10 > /dev/null", "Broken pipe", 2 * RecordsInABuffer + 1}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    AddNumberedOldFiles(dir, Files);
    const std::string script =
        "trap '' PIPE; { \"$0\" --json -y '*.tmp' 30 A; echo \"status $?\" >&2; } " + c.redirection;
    const ProcessResult run = RunProcess({"/bin/sh", "-c", script, VORLIX_BINARY}, "", dir.Path());
    EXPECT_NE(run.err.find("status 1\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("vorlix: cannot write to standard output: " + c.reason), std::string::npos) << run.err;
    EXPECT_LE(Files - static_cast<int>(dir.Names().size()), c.mostErased);
  }
}

}  // namespace
}  // namespace vorlix::testsupport
