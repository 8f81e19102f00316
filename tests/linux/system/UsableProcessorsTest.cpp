// The processors a run may use: a control group's CPU quota read from a
// fake cgroup tree (its root and /proc file given), and the affinity mask
// of a child process, as taskset sets it.
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linux/system/LinuxEnvironment.h"
#include "linux/system/UsableProcessors.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// A cgroup tree with the group /a/b, and a /proc file naming it.
struct FakeGroups {
  explicit FakeGroups(const std::string& proc, const std::string& rootMax, const std::string& aMax,
                      const std::string& bMax) {
    ::mkdir((d / "root").c_str(), 0755);
    ::mkdir((d / "root/a").c_str(), 0755);
    ::mkdir((d / "root/a/b").c_str(), 0755);
    if (!proc.empty()) WriteFile(d / "cgroup", proc);
    if (!rootMax.empty()) WriteFile(d / "root/cpu.max", rootMax);
    if (!aMax.empty()) WriteFile(d / "root/a/cpu.max", aMax);
    if (!bMax.empty()) WriteFile(d / "root/a/b/cpu.max", bMax);
  }
  std::string Root() const { return d / "root"; }
  std::string Proc() const { return d / "cgroup"; }
  TempDir d;
};

const std::string InB = "0::/a/b\n";

TEST(UsableProcessors, TheSmallestQuotaOfTheGroupAndItsParentsRoundedUp) {
  struct Case {
    const char* what;
    std::string proc, rootMax, aMax, bMax;
    int quota;
  };
  const std::vector<Case> cases = {
      {"no quota", InB, "", "max 100000\n", "max 100000\n", 0},
      {"1.5 CPUs", InB, "", "max 100000\n", "150000 100000\n", 2},
      {"a parent's smaller quota", InB, "", "100000 100000\n", "300000 100000\n", 1},
      {"the root's, in a cgroup namespace", "0::/\n", "200000 50000\n", "", "", 4},
      {"among the lines of cgroup v1", "4:memory:/x\n1:cpu:/\n" + InB, "", "", "250000 100000\n", 3},
      {"no /proc file", "", "", "", "100000 100000\n", 0},
      {"no cgroup v2 line", "1:cpu:/a/b\n", "", "", "100000 100000\n", 0},
      {"a cpu.max that is no quota", InB, "", "100000\n", "-5 100000\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FakeGroups groups(c.proc, c.rootMax, c.aMax, c.bMax);
    EXPECT_EQ(CgroupProcessorQuota(groups.Root(), groups.Proc()), c.quota);
  }
}

// In a child limited to CPUs 0 and 1: the affinity gives 2, a smaller
// quota caps it, and the environment says the same of the real system.
TEST(UsableProcessors, TheAffinityMaskCappedByTheQuota) {
  if (AffinityProcessors() < 2 || ::sysconf(_SC_NPROCESSORS_CONF) < 2) GTEST_SKIP() << "needs two processors";
  const FakeGroups none(InB, "", "", "");
  const FakeGroups one(InB, "", "", "100000 100000\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    CPU_SET(1, &set);
    if (::sched_setaffinity(0, sizeof set, &set) != 0) ::_exit(2);
    if (UsableProcessors(none.Root(), none.Proc()) != 2) ::_exit(3);
    if (UsableProcessors(one.Root(), one.Proc()) != 1) ::_exit(4);
    const int real = LinuxEnvironment().UsableProcessors();
    ::_exit(real == 2 || (real == 1 && CgroupProcessorQuota("/sys/fs/cgroup", "/proc/self/cgroup") == 1) ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "CPUs 0 and 1 cannot be set here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vorlix
