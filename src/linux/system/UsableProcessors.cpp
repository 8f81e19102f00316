// UsableProcessors: sched_getaffinity, and cpu.max read from the process's
// group up to the hierarchy's root.
#include "linux/system/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vorlix {
namespace {

// The group's path in the cgroup v2 hierarchy ("/user.slice/x.scope"): the
// line "0::PATH" of the /proc file; empty when there is none.
std::string GroupPath(const std::string& procCgroup) {
  std::ifstream in(procCgroup);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("0::/", 0) == 0) return line.substr(3);
  return {};
}

// The quota of one group's cpu.max in whole CPUs, rounded up; 0 for "max",
// a file that is not there and one that cannot be read as two numbers.
int QuotaOf(const std::string& cpuMax) {
  std::ifstream in(cpuMax);
  std::string quota;
  long long period = 0;
  if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
  std::istringstream number(quota);
  long long microseconds = 0;
  if (!(number >> microseconds) || !number.eof() || microseconds <= 0) return 0;
  const long long cpus = (microseconds + period - 1) / period;
  return static_cast<int>(std::min<long long>(cpus, 1 << 20));
}

}  // namespace

int AffinityProcessors() {
  // A mask smaller than the kernel's is refused with EINVAL: it then grows.
  for (int cpus = 1024; cpus <= 1 << 20; cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) return 0;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const bool read = ::sched_getaffinity(0, size, set) == 0;
    const int count = read ? CPU_COUNT_S(size, set) : 0;
    const int error = errno;
    CPU_FREE(set);
    if (read) return count;
    if (error != EINVAL) return 0;
  }
  return 0;
}

int CgroupProcessorQuota(const std::string& cgroupRoot, const std::string& procCgroup) {
  std::string path = GroupPath(procCgroup);
  if (path.empty()) return 0;
  int smallest = 0;
  // From the group up to the root, whose own cpu.max a container's cgroup
  // namespace may show.
  while (true) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const int quota = QuotaOf(cgroupRoot + (path == "/" ? "" : path) + "/cpu.max");
    if (quota > 0 && (smallest == 0 || quota < smallest)) smallest = quota;
    if (path == "/") break;
    path.erase(std::max<std::size_t>(path.rfind('/'), 1));
  }
  return smallest;
}

int UsableProcessors(const std::string& cgroupRoot, const std::string& procCgroup) {
  const int affinity = AffinityProcessors();
  const int quota = CgroupProcessorQuota(cgroupRoot, procCgroup);
  if (affinity == 0) return quota;
  return quota > 0 ? std::max(1, std::min(affinity, quota)) : affinity;
}

}  // namespace vorlix
