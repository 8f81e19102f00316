// UsableProcessors: how many processors this process may keep busy at once,
// for the default number of jobs: the CPUs its affinity mask allows
// (sched_getaffinity, as taskset sets it), and no more than the CPU quota
// of its control group where one is set (cgroup v2's cpu.max, "QUOTA
// PERIOD", of its group or of any group above it, rounded up: a quota of
// 1.5 CPUs keeps two busy part of the time).
#pragma once

#include <string>

namespace vorlix {

// The CPUs of the affinity mask; 0 when it cannot be read.
int AffinityProcessors();

// The smallest CPU quota, rounded up to whole CPUs, of the cgroup v2 group
// that `procCgroup` (a /proc/PID/cgroup file) names, below `cgroupRoot`
// (where the cgroup v2 hierarchy is mounted), and of the groups above it;
// 0 when no group sets one or nothing can be read.
int CgroupProcessorQuota(const std::string& cgroupRoot, const std::string& procCgroup);

// The affinity's count, capped by the quota; at least 1, and 0 when neither
// can be read.
int UsableProcessors(const std::string& cgroupRoot = "/sys/fs/cgroup",
                     const std::string& procCgroup = "/proc/self/cgroup");

}  // namespace vorlix
