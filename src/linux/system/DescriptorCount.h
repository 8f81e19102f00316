// DescriptorCount: how many more descriptors this process may open before
// the kernel refuses one (EMFILE), for the walk to size what it holds open.
#pragma once

#include <cstddef>

namespace vorlix {

// The soft RLIMIT_NOFILE less the descriptors open now below it, counted in
// /proc/self/fd or, without /proc, by asking fcntl of each number; SIZE_MAX
// when there is no limit.
std::size_t FreeDescriptors();

}  // namespace vorlix
