// DescriptorCount: getrlimit, and the names of /proc/self/fd.
#include "linux/system/DescriptorCount.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vorlix {
namespace {

// How many of the numbers below `limit` are open descriptors: the names of
// /proc/self/fd, less the one that reads it; -1 when it cannot be read.
long CountedInProc(std::size_t limit) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return -1;
  const int own = ::dirfd(fds);
  long open = 0;
  while (const struct dirent* entry = ::readdir(fds)) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;  // "." and ".."
    if (number < limit && static_cast<long>(number) != own) ++open;
  }
  ::closedir(fds);
  return open;
}

// The same by asking of each number whether it is open: slower, and only
// up to a bound, past which the numbers are taken as free.
long CountedByProbe(std::size_t limit) {
  long open = 0;
  const int last = static_cast<int>(std::min<std::size_t>(limit, 1 << 16));
  for (int fd = 0; fd < last; ++fd)
    if (::fcntl(fd, F_GETFD) != -1) ++open;
  return open;
}

}  // namespace

std::size_t FreeDescriptors() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  const auto soft = static_cast<std::size_t>(limit.rlim_cur);
  long open = CountedInProc(soft);
  if (open < 0) open = CountedByProbe(soft);
  const auto used = static_cast<std::size_t>(open);
  return used < soft ? soft - used : 0;
}

}  // namespace vorlix
