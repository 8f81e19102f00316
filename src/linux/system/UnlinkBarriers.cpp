// UnlinkBarriers: statx's attributes, and the inode flags where statx does
// not report them.
#include "linux/system/UnlinkBarriers.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "common/errors/ErrorCodes.h"
#include "linux/system/LinuxFileSystem.h"
#include "linux/system/StatxMountId.h"

namespace vorlix {
namespace {

// Either bit set in the attributes is enough to bar an unlink, but a clear bit counts as an answer
// only when the mask reports both.
constexpr std::uint64_t Barring = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;

// The immutable or append-only inode flag of an open file or directory.
bool FlagsBar(int fd) {
  int flags = 0;  // the kernel reads and writes an int, whatever the request's type says
  // A failed ioctl gives false, the same result as clear flags.
  return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

bool AttributesKnown(std::uint64_t mask) { return (mask & Barring) == Barring; }

}  // namespace

bool LookBarsUnlink(std::uint64_t attributes, std::uint64_t mask, std::uint64_t mount, bool hasMount,
                    std::uint64_t directoryMount, bool directoryHasMount, std::uint16_t& code) {
  // `code` is left untouched on this path, so a caller may read it only after a true result.
  if (!AttributesKnown(mask)) return false;
  // The mount-root attribute decides where it is reported. Otherwise the mount ids are compared,
  // and only if both are known: a file on mount 31 in a directory on mount 28 counts as a mount
  // root.
  const bool mountRoot = (mask & StatxMountRoot) != 0 ? (attributes & StatxMountRoot) != 0
                                                             : hasMount && directoryHasMount && mount != directoryMount;
  // The attributes come first, so an immutable file that is also a mount root gets AccessDenied,
  // the same order as in FileBarsUnlink.
  code = (attributes & Barring) != 0 ? error_code::AccessDenied
         : mountRoot                  ? error_code::SharingViolation
                                      : error_code::None;
  return true;
}

bool DirectoryBarsUnlink(int directory, std::uint64_t attributes, std::uint64_t mask) {
  if (AttributesKnown(mask)) return (attributes & Barring) != 0;
  return FlagsBar(directory);
}

std::uint16_t FileBarsUnlink(int directory, const char* name, std::uint64_t device, std::uint64_t inode,
                             std::uint64_t directoryMount, bool hasMount) {
  struct statx info {};
  // The attributes and their mask need no request bit of their own; only the type, inode and mount
  // id are asked for.
  if (::statx(directory, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | StatxMountId, &info) != 0)
    return DeletionErrorCode(errno);
  auto sameFile = [&](std::uint64_t dev, std::uint64_t ino) { return dev == device && ino == inode; };
  // Inode numbers are unique only within one device, so both must match.
  if (!S_ISREG(info.stx_mode) ||
      !sameFile(static_cast<std::uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor)), info.stx_ino))
    return error_code::FileNotFound;
  bool barred = false;
  if (AttributesKnown(info.stx_attributes_mask)) {
    barred = (info.stx_attributes & Barring) != 0;
  } else {
    // The name can change hands after the statx: O_NONBLOCK keeps a FIFO put there from stalling
    // the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int file = ::openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (file >= 0) {
      // The && order matters: the flags are asked only once the descriptor itself has proved to be
      // the judged regular file.
      barred = ::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) &&
               sameFile(static_cast<std::uint64_t>(opened.st_dev), static_cast<std::uint64_t>(opened.st_ino)) &&
               FlagsBar(file);
      ::close(file);
    }
  }
  if (barred) return error_code::AccessDenied;
  // stx_mnt_id means something only when stx_mask confirms that the kernel filled it in.
  const bool mountRoot = (info.stx_attributes_mask & StatxMountRoot) != 0
                             ? (info.stx_attributes & StatxMountRoot) != 0
                             : hasMount && (info.stx_mask & StatxMountId) != 0 && info.stx_mnt_id != directoryMount;
  return mountRoot ? error_code::SharingViolation : error_code::None;
}

}  // namespace vorlix
