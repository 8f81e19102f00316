// UnlinkBarriers: what makes the kernel refuse an unlink beyond the
// permission bits, told beforehand for a dry run: an immutable or
// append-only directory refuses every unlink in it, an immutable or
// append-only file its own (EPERM, code 5), and a file that is the root of a
// mount (a bind-mounted file, as containers have /etc/hosts) cannot be
// unlinked while mounted (EBUSY, code 32).
//
// statx tells the attributes where its attributes mask says the file system
// reports them; otherwise the inode flags are asked of the file system
// (FS_IOC_GETFLAGS) on a descriptor: the directory's own, or for a file one
// opened for reading, without following a link and without blocking, and
// only while it is still the file that was judged. A flag that cannot be
// read is taken as not set: the deletion itself then says.
#pragma once

#include <cstdint>

namespace vorlix {

// The code the unlink of a file would get for the file itself, told by a
// statx look at it (its attributes, their mask and its mount id, `hasMount`
// when the look gave one): false when the look cannot tell, for a file
// system that does not report the attributes (FileBarsUnlink asks then).
bool LookBarsUnlink(std::uint64_t attributes, std::uint64_t mask, std::uint64_t mount, bool hasMount,
                    std::uint64_t directoryMount, bool directoryHasMount, std::uint16_t& code);

// Whether the directory open as `directory` refuses every unlink in it;
// `attributes` and `mask` are those of statx's look at it.
bool DirectoryBarsUnlink(int directory, std::uint64_t attributes, std::uint64_t mask);

// The error-table code the unlink of `name` in `directory` would get for the
// file itself: 5 immutable or append-only, 32 the root of a mount (a mount
// other than `directoryMount`, where statx cannot say), 2 when the name no
// longer holds the regular file (device, inode); 0 when nothing bars it.
std::uint16_t FileBarsUnlink(int directory, const char* name, std::uint64_t device, std::uint64_t inode,
                             std::uint64_t directoryMount, bool hasMount);

}  // namespace vorlix
