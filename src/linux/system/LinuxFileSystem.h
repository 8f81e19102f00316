// LinuxFileSystem: the directory search and deletion on the real file system.
//
// A search opens the mask's directory once, one component at a time and
// through no link or directory another user controls (SafeDirectoryWalk.h),
// and keeps that descriptor for its whole life: the listing and every
// deletion act on it, so a directory that is renamed or replaced after the
// scan starts is never looked up again.
// The matching regular files are read in full when the search opens and
// handed out in byte order of their names. A subdirectory is opened with
// openat on its parent's descriptor, O_NOFOLLOW and O_DIRECTORY, and must be
// the directory (device, inode) that the look at it saw, on the mount (statx's
// mount id) of the first directory. A preview of a deletion (CheckDelete)
// also reads what the kernel would refuse beyond the permission bits
// (UnlinkBarriers.h); the deletion itself never does. Searches share no
// mutable state, so different ones may be used from different threads at
// once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/platform/FileSystem.h"

namespace vorlix {

class LinuxFileSystem : public FileSystem {
 public:
  std::unique_ptr<DirectorySearch> Open(std::string_view directory, const SearchRequest& request,
                                        SearchError& failure) override;
  bool SearchesRunConcurrently() const override { return true; }
  // The descriptors this process may still open (the soft RLIMIT_NOFILE
  // less those open now), less a few kept for the terminal, the records
  // and a zone file; at least 1.
  std::size_t DescriptorBudget() const override;

  // The descriptors DescriptorBudget leaves to the rest of the program.
  static constexpr std::size_t ReservedDescriptors = 8;
  // The directory's path with every link resolved (realpath).
  std::optional<std::string> CanonicalPath(std::string_view directory) const override;  // CanonicalPath.cpp
};

// The error-table code for an errno value of a failed deletion.
std::uint16_t DeletionErrorCode(int error);

}  // namespace vorlix
