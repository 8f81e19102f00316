// The descriptors a walk may hold open, under a lowered RLIMIT_NOFILE in a
// child process: the budget leaves exactly the reserve to the rest of the
// program, and a search that finds no descriptor left fails with code 4 and
// holds none.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors/ErrorCodes.h"
#include "linux/system/LinuxFileSystem.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// Runs `check` in a child whose soft descriptor limit is `limit`, and gives
// its result: 0 passed, anything else the step that failed.
int InChild(rlim_t limit, const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    struct rlimit lowered {};
    if (::getrlimit(RLIMIT_NOFILE, &lowered) != 0) ::_exit(100);
    lowered.rlim_cur = limit;
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) ::_exit(101);
    ::_exit(check());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 102;
  return WEXITSTATUS(status);
}

// Opens descriptors until the kernel refuses one; they stay open.
std::vector<int> TakeAll() {
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  return taken;
}

// How many descriptors may still be opened.
std::size_t Free() {
  const std::vector<int> taken = TakeAll();
  for (const int fd : taken) ::close(fd);
  return taken.size();
}

TEST(DescriptorBudget, LeavesTheReserveAndNeverFallsBelowOne) {
  const int result = InChild(64, [] {
    LinuxFileSystem files;
    const std::size_t budget = files.DescriptorBudget();
    if (budget + LinuxFileSystem::ReservedDescriptors != Free()) return 1;
    // With every descriptor taken there is still a budget of one: the walk
    // then works one directory at a time.
    const std::vector<int> taken = TakeAll();
    if (files.DescriptorBudget() != 1) return 2;
    for (const int fd : taken) ::close(fd);
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(DescriptorBudget, ASearchWithoutADescriptorFailsWithCode4AndHoldsNone) {
#if defined(__SANITIZE_ADDRESS__)
  // Its check of a virtual call opens a pipe, which fails here and is
  // taken for a bad object.
  GTEST_SKIP() << "the undefined-behaviour sanitizer needs descriptors of its own";
#endif
  TempDir d;
  ASSERT_EQ(::mkdir((d / "sub").c_str(), 0755), 0);
  WriteFile(d / "sub/a.tmp");
  // How many descriptors are left free when the search is tried: the walk
  // to a directory needs two at once, its search one.
  for (const std::size_t left : {0, 1}) {
    SCOPED_TRACE(left);
    const int result = InChild(64, [&] {
      LinuxFileSystem files;
      SearchRequest request;
      request.pattern = "*.tmp";
      request.subdirectories = true;
      SearchError failure;
      auto top = files.Open(d.Path(), request, failure);
      FoundDirectory sub;
      if (!top || !top->NextDirectory(sub)) return 1;
      std::vector<int> taken = TakeAll();
      for (std::size_t i = 0; i < left; ++i) {
        ::close(taken.back());
        taken.pop_back();
      }
      if (files.Open(d / "sub", request, failure) || failure.code != error_code::TooManyOpenFiles) return 2;
      if (Free() != left) return 3;
      if (left == 0) {
        if (top->Enter(sub, request, failure) || failure.code != error_code::TooManyOpenFiles) return 4;
        if (Free() != left) return 5;
      }
      return 0;
    });
    EXPECT_EQ(result, 0);
  }
}

}  // namespace
}  // namespace vorlix
