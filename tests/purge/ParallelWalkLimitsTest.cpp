// The parallel walk under the system's limits, run as the program itself
// under bash's ulimit: few descriptors (every job count erases what one job
// erases, with no notice), little address space (the run ends as one job's
// does, or with a reported failure, never an abort), few processes for an
// unprivileged user (the jobs that start do the walk); and the default
// number of jobs, from the processors the process may use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::FilesBelow;
using testsupport::ProcessResult;
using testsupport::RunProcess;
using testsupport::TempDir;

// Runs the program (`program`, the built one when empty) with `arguments`
// after `limits` (bash's ulimit and the like) in `dir`, as `user` when set
// (through setpriv).
ProcessResult RunLimited(const TempDir& dir, const std::string& limits, const std::string& arguments,
                         const std::vector<std::string>& user = {}, const std::string& program = {}) {
  std::vector<std::string> argv = user;
  for (const std::string& word : {std::string("/bin/bash"), std::string("-c"),
                                  limits + "; exec \"$0\" " + arguments,
                                  program.empty() ? std::string(VORLIX_BINARY) : program})
    argv.push_back(word);
  return RunProcess(argv, "", dir.Path());
}

// t/dNN with `files` old files each, and with `sub` a subdirectory of as many.
void MakeTree(TempDir& d, int directories, int files, bool sub) {
  for (int i = 0; i < directories; ++i) {
    const std::string dir = "t/d" + std::to_string(i);
    d.MakeDir(sub ? dir + "/sub" : dir);
    for (int f = 0; f < files; ++f) {
      for (const std::string& in : sub ? std::vector<std::string>{dir, dir + "/sub"} : std::vector<std::string>{dir}) {
        const std::string name = in + "/f" + std::to_string(f) + ".tmp";
        d.AddFile(name, 8, 0);
        d.SetDate(name, 2020, 1, 1);
      }
    }
  }
}

TEST(ParallelWalkLimits, EightJobsUnderALowDescriptorLimitEraseWhatOneJobErases) {
#if VORLIX_SANITIZED
  GTEST_SKIP() << "a sanitizer's run-time needs descriptors of its own (a pipe for each check of memory)";
#endif
  // Forty directories of ten old files with twenty descriptors: one job
  // erases all 400.
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(jobs);
    TempDir d;
    MakeTree(d, 40, 10, false);
    const ProcessResult r = RunLimited(d, "ulimit -n 20", std::string("-y -r -j ") + jobs + " 't/*.tmp' 30 A");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(FilesBelow(d / "t").empty());
    EXPECT_NE(r.out.find("Total Files Erased: 400"), std::string::npos) << r.out;
    EXPECT_EQ((r.out + r.err).find("Too many open files"), std::string::npos) << r.out << r.err;
  }
}

TEST(ParallelWalkLimits, EightJobsInALowAddressSpaceEndAsOneJobDoes) {
#if VORLIX_SANITIZED
  GTEST_SKIP() << "a sanitizer's run-time needs far more address space than the limit";
#endif
  // Forty directories of twenty old files, each with a subdirectory of
  // twenty: every thread's stack and heap take address space.
  TempDir d;
  MakeTree(d, 40, 20, true);
  const std::string limit = "ulimit -v 138000";
  const ProcessResult one = RunLimited(d, limit, "-n -r -j 1 't/*.tmp' 30 A");
  ASSERT_EQ(one.status, 0) << one.out << one.err;
  const ProcessResult many = RunLimited(d, limit, "-n -r -j 8 't/*.tmp' 30 A");
  // Each directory holds memory in proportion to what it holds, so the
  // eight jobs fit where one does, and write what it writes.
  EXPECT_EQ(many.status, 0) << many.out << many.err;
  EXPECT_EQ(many.out, one.out);
}

TEST(ParallelWalkLimits, ThreadsAProcessLimitWillNotStartLeaveTheWalkToThoseThatStarted) {
#if VORLIX_SANITIZED
  GTEST_SKIP() << "a sanitizer's run-time starts threads of its own, which the limit refuses";
#endif
  // The process limit binds a user other than root.
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv, to run as an unprivileged user";
  struct Case {
    const char* processes;
    bool dryRun;
  };
  const std::vector<Case> cases = {{"1", true}, {"4", true}, {"2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processes);
    TempDir d;
    MakeTree(d, 20, 5, true);
    // The user may search and change every directory of the tree.
    ASSERT_EQ(::chmod(d.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((d / "t").c_str(), 0777), 0);
    for (int i = 0; i < 20; ++i)
      for (const std::string& dir : {"t/d" + std::to_string(i), "t/d" + std::to_string(i) + "/sub"})
        ASSERT_EQ(::chmod((d / dir).c_str(), 0777), 0);
    const std::vector<std::string> nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups", "--"};
    // The build's folder may be closed to other users: the user runs a copy.
    const std::string program = d / "vorlix";
    std::filesystem::copy_file(VORLIX_BINARY, program);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const std::string limit = std::string("ulimit -u ") + c.processes;
    if (c.dryRun) {
      const ProcessResult one = RunLimited(d, limit, "-n -r -j 1 't/*.tmp' 30 A", nobody, program);
      const ProcessResult many = RunLimited(d, limit, "-n -r -j 8 't/*.tmp' 30 A", nobody, program);
      EXPECT_EQ(one.status, 0) << one.out << one.err;
      EXPECT_EQ(many.status, 0) << many.out << many.err;
      EXPECT_EQ(many.out, one.out);
      EXPECT_EQ(many.err, one.err);
    } else {
      const ProcessResult many = RunLimited(d, limit, "-y -r -j 8 't/*.tmp' 30 A", nobody, program);
      EXPECT_EQ(many.status, 0) << many.out << many.err;
      EXPECT_TRUE(FilesBelow(d / "t").empty());
    }
  }
}

TEST(ParallelWalkLimits, TheDefaultJobsFollowTheProcessorsTheProcessMayUse) {
  const unsigned cores = std::thread::hardware_concurrency();
  const int machine = cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
  struct Case {
    int processors;  // what the environment tells, 0 nothing
    int jobs;
  };
  const std::vector<Case> cases = {{2, 2}, {1, 1}, {64, PurgeProgram::MaxDefaultJobs}, {0, machine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processors);
    MemoryPlatform memory;
    memory.environment.processors = c.processors;
    Runtime rt(memory.Services());
    const PurgeProgram program(rt);
    EXPECT_EQ(program.DefaultJobs(), c.jobs);
  }
}

}  // namespace
}  // namespace vorlix
