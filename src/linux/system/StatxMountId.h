// StatxMountId: the mount id's bit of statx's mask (Linux 5.8), by its
// number where the system headers are older, and the mount-root attribute
// (Linux 5.8) likewise.
#pragma once

#include <sys/stat.h>

namespace vorlix {

#ifdef STATX_MNT_ID
inline constexpr unsigned StatxMountId = STATX_MNT_ID;
#else
inline constexpr unsigned StatxMountId = 0x1000U;
#endif

#ifdef STATX_ATTR_MOUNT_ROOT
inline constexpr unsigned long long StatxMountRoot = STATX_ATTR_MOUNT_ROOT;
#else
inline constexpr unsigned long long StatxMountRoot = 0x2000ULL;
#endif

}  // namespace vorlix
