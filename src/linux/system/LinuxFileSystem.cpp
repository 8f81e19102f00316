// LinuxFileSystem: open the directory, list its names, look at each file
// relative to the directory descriptor when its turn comes, and delete with
// unlinkat on that descriptor, after a second look or, for the entry just
// judged, on the strength of the look that judged it.
#include "linux/system/LinuxFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "common/platform/FilePattern.h"
#include "linux/system/DescriptorCount.h"
#include "linux/system/LocalDates.h"
#include "linux/system/SafeDirectoryWalk.h"
#include "linux/system/SearchErrors.h"
#include "linux/system/StatxMountId.h"
#include "linux/system/UnlinkBarriers.h"

namespace vorlix {
namespace {

// A descriptor closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// A name the search lists, and what it saw of the file when it handed the
// entry out: the deletion goes ahead only while the file is still that one,
// unchanged.
struct Listed {
  // In the search's block of names, followed there by a zero byte.
  std::string_view name;
  std::uint64_t order = 0;  // the name's first eight bytes, big-endian: most comparisons end here
  bool handedOut = false;
  bool writable = false;  // the owner-write bit: clear is the read-only mark
  // A preview's look also told what bars the file's unlink (barCode, 0 for
  // nothing) when barKnown.
  bool barKnown = false;
  std::uint8_t barCode = 0;
  std::uint32_t owner = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSec = 0;
  std::int64_t modifiedNsec = 0;
  // The status change time, which no one can set: a file put in the place
  // of the judged one, even under its inode number (freed and taken again)
  // with its size and modification time copied, has another.
  std::int64_t changedSec = 0;
  std::int64_t changedNsec = 0;
};

bool ByName(const Listed& a, const Listed& b) { return a.order != b.order ? a.order < b.order : a.name < b.name; }

// The first eight bytes of a name as a number that orders as the bytes do
// (a shorter name is padded with zero bytes, which no name holds).
std::uint64_t OrderKey(std::string_view name) {
  unsigned char first[8] = {};
  std::memcpy(first, name.data(), std::min<std::size_t>(name.size(), sizeof first));
  std::uint64_t key = 0;
  for (const unsigned char byte : first) key = (key << 8) | byte;
  return key;
}

Listed ListedName(std::string_view name) {
  Listed listed;
  listed.name = name;
  listed.order = OrderKey(name);
  return listed;
}

bool Unchanged(const struct stat& info, const Listed& seen) {
  return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_dev) == seen.device &&
         static_cast<std::uint64_t>(info.st_ino) == seen.inode && static_cast<std::int64_t>(info.st_size) == seen.size &&
         static_cast<std::int64_t>(info.st_mtim.tv_sec) == seen.modifiedSec &&
         static_cast<std::int64_t>(info.st_mtim.tv_nsec) == seen.modifiedNsec &&
         static_cast<std::int64_t>(info.st_ctim.tv_sec) == seen.changedSec &&
         static_cast<std::int64_t>(info.st_ctim.tv_nsec) == seen.changedNsec;
}

// The names a search lists: their bytes in one block, each followed by a
// zero byte (so that it goes to the system as it is), and the entries in
// byte order of the names.
struct NameList {
  std::vector<char> text;
  std::vector<Listed> entries;
  std::vector<std::string> directories;  // with request.subdirectories, sorted
};

// The names of an open directory that the request selects, sorted, at most
// `limit` files (the first in byte order) and, when asked, every
// subdirectory; false when it cannot be read. The files themselves are
// looked at when their turn comes.
bool ReadNames(int directoryFd, const SearchRequest& request, NameList& found) {
  const std::size_t limit = request.limit;
  // A name as it is gathered and sorted: its key and its place in the block.
  struct Name {
    std::uint64_t order;
    std::size_t offset;
    std::size_t length;
  };
  std::vector<char>& text = found.text;
  auto nameOf = [&text](const Name& n) { return std::string_view(text.data() + n.offset, n.length); };
  auto byName = [&nameOf](const Name& a, const Name& b) {
    return a.order != b.order ? a.order < b.order : nameOf(a) < nameOf(b);
  };
  const NamePattern selects(request.pattern);
  const ExcludedNames* excluded =
      request.excluded != nullptr && !request.excluded->Empty() ? request.excluded : nullptr;
  // Room grows with what the directory holds: a tree has many small
  // directories, and several are open at once, so none takes room up front
  // for the names a large one could hold.
  std::vector<Name> names;
  // The directory is read in large blocks straight from the system, into a
  // buffer left as it is (a tree has many small directories: clearing it
  // for each would cost more than reading most of them).
  constexpr std::size_t BlockSize = 64 * 1024;
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(BlockSize);
  while (true) {
    const ssize_t got = ::getdents64(directoryFd, block.get(), BlockSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(block.get() + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (request.subdirectories && entry->d_type != DT_REG && !IsHiddenName(name) && name != "." && name != "..") {
        // A subdirectory by its own type, never a link to one; the look when
        // its turn comes checks again.
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat info {};
          isDirectory = ::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (isDirectory) {
          if (excluded == nullptr || !excluded->Excludes(request.path, name)) found.directories.emplace_back(name);
          continue;
        }
      }
      if (!selects.Lists(name)) continue;
      // Only regular files count towards the limit: what the directory says
      // of the type is enough, and a file system that does not say is asked.
      if (entry->d_type == DT_UNKNOWN) {
        struct stat info {};
        if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
      } else if (entry->d_type != DT_REG) {
        continue;
      }
      if (excluded != nullptr && excluded->Excludes(request.path, name)) continue;
      names.push_back(Name{OrderKey(name), text.size(), name.size()});
      text.insert(text.end(), name.begin(), name.end());
      text.push_back('\0');
      // Memory stays bounded however large the directory: now and then only
      // the first `limit` names are kept, and the block holds only theirs.
      if (limit <= SIZE_MAX / 2 && names.size() >= 2 * limit && names.size() > 1024) {
        std::nth_element(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(limit), names.end(), byName);
        names.resize(limit);
        std::vector<char> kept;
        kept.reserve(text.capacity());
        for (Name& n : names) {
          const std::size_t offset = kept.size();
          kept.insert(kept.end(), text.begin() + static_cast<std::ptrdiff_t>(n.offset),
                      text.begin() + static_cast<std::ptrdiff_t>(n.offset + n.length + 1));
          n.offset = offset;
        }
        text.swap(kept);
      }
    }
  }
  std::sort(names.begin(), names.end(), byName);
  std::sort(found.directories.begin(), found.directories.end());
  if (names.size() > limit) names.resize(limit);
  found.entries.reserve(names.size());
  for (const Name& n : names) {
    Listed listed;
    listed.name = nameOf(n);
    listed.order = n.order;
    found.entries.push_back(listed);
  }
  return true;
}

// What a look at an open directory saw: its identity, its mount, its
// permission bits and owner, and its attributes (immutable, append-only)
// with the mask of those the file system reports.
struct DirectoryLook {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t mount = 0;
  bool hasMount = false;  // the kernel gave the mount id
  std::uint32_t mode = 0;
  std::uint32_t owner = 0;
  std::uint64_t attributes = 0;
  std::uint64_t attributesMask = 0;
};

// Looks at an open directory. The look goes through "." inside it, which the
// kernel allows only with search permission: a directory that may be read
// but not searched lists names whose files can never be looked at.
bool LookAtDirectory(int directoryFd, DirectoryLook& look, SearchError& failure) {
  struct statx info {};
  if (::statx(directoryFd, ".", 0, STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | StatxMountId, &info) != 0) {
    failure = SearchErrorOf(errno);
    return false;
  }
  look.device = static_cast<std::uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor));
  look.inode = info.stx_ino;
  look.hasMount = (info.stx_mask & StatxMountId) != 0;
  look.mount = look.hasMount ? info.stx_mnt_id : 0;
  look.mode = info.stx_mode;
  look.owner = info.stx_uid;
  look.attributes = info.stx_attributes;
  look.attributesMask = info.stx_attributes_mask;
  return true;
}

class LinuxDirectorySearch : public DirectorySearch {
 public:
  LinuxDirectorySearch(FileDescriptor directory, const DirectoryLook& self, const DirectoryLook& top, NameList names,
                       const LocalDates& dates, bool preview)
      : preview_(preview),
        me_(static_cast<std::uint32_t>(::geteuid())),
        directory_(std::move(directory)),
        self_(self),
        top_(top),
        dates_(dates),
        datesBelow_(dates),
        text_(std::move(names.text)),
        names_(std::move(names.entries)),
        directories_(std::move(names.directories)) {}

  // The next regular file, dated and sized now, when its turn comes: a file
  // written to while earlier entries were handled is judged as it is now.
  bool Next(FoundFile& entry) override {
    while (next_ < names_.size()) {
      Listed& listed = names_[next_++];
      struct stat info;  // filled by the look
      // An entry that went since the directory was read is simply not listed.
      if (!LookAt(listed, info)) continue;
      if (!S_ISREG(info.st_mode)) continue;
      const std::optional<CalendarDate> modified = dates_.DateOf(info.st_mtim.tv_sec);
      if (!modified) continue;
      listed.handedOut = true;
      listed.device = static_cast<std::uint64_t>(info.st_dev);
      listed.inode = static_cast<std::uint64_t>(info.st_ino);
      listed.size = static_cast<std::int64_t>(info.st_size);
      listed.modifiedSec = static_cast<std::int64_t>(info.st_mtim.tv_sec);
      listed.modifiedNsec = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
      listed.changedSec = static_cast<std::int64_t>(info.st_ctim.tv_sec);
      listed.changedNsec = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
      listed.writable = (info.st_mode & S_IWUSR) != 0;
      listed.owner = static_cast<std::uint32_t>(info.st_uid);
      lastJudged_ = true;
      // Every field of the record is set: a caller may hand in the same one
      // for every entry.
      entry.name.assign(listed.name);
      entry.size = static_cast<std::uint64_t>(info.st_size);
      entry.year = modified->year;
      entry.month = modified->month;
      entry.day = modified->day;
      entry.device = listed.device;
      entry.inode = listed.inode;
      return true;
    }
    lastJudged_ = false;
    return false;
  }

  std::uint16_t Delete(const FoundFile& entry) override {
    lastJudged_ = false;
    // Only a plain name of this directory, and only a file this search handed out.
    if (entry.name.empty() || entry.name.find('/') != std::string::npos ||
        entry.name.find('\0') != std::string::npos)
      return error_code::FileNotFound;
    // As a rule the entry is the one handed out last.
    auto listed = next_ > 0 && names_[next_ - 1].name == entry.name
                      ? names_.begin() + static_cast<std::ptrdiff_t>(next_ - 1)
                      : std::lower_bound(names_.begin(), names_.end(), ListedName(entry.name), ByName);
    if (listed == names_.end() || listed->name != entry.name || !listed->handedOut ||
        listed->device != entry.device || listed->inode != entry.inode)
      return error_code::FileNotFound;

    // The re-check comes immediately before the unlink to keep the window in
    // which the name could be pointed at another file as small as possible.
    struct stat info {};
    if (::fstatat(directory_.Get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return DeletionErrorCode(errno);
    // The read-only mark, on whatever stands there now. The kernel would let
    // root delete such a file, so the check is made here and never left to it.
    if ((info.st_mode & S_IWUSR) == 0) return error_code::AccessDenied;
    // Replaced, written to, or otherwise changed since it was judged: counts
    // as gone.
    if (!Unchanged(info, *listed)) return error_code::FileNotFound;
    if (::unlinkat(directory_.Get(), entry.name.c_str(), 0) != 0) return DeletionErrorCode(errno);
    return 0;
  }

  std::uint16_t CheckDelete(const FoundFile& entry) override {
    lastJudged_ = false;
    if (next_ == 0) return error_code::FileNotFound;
    const Listed& last = names_[next_ - 1];
    if (last.name != entry.name || last.device != entry.device || last.inode != entry.inode || !last.handedOut)
      return error_code::FileNotFound;
    if (!last.writable) return error_code::AccessDenied;
    // Whether this process may change the directory: asked once, of the
    // kernel, so that a read-only mount and the permission bits both count.
    // An immutable or append-only directory refuses every unlink, root's
    // too.
    if (!directoryChecked_) {
      directoryChecked_ = true;
      directoryCode_ = ::faccessat(directory_.Get(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : DeletionErrorCode(errno);
      if (directoryCode_ == 0 && DirectoryBarsUnlink(directory_.Get(), self_.attributes, self_.attributesMask))
        directoryCode_ = error_code::AccessDenied;
    }
    if (directoryCode_ != 0) return directoryCode_;
    // In a sticky directory (such as /tmp) only the owner of the file or of
    // the directory, or root, may delete.
    if ((self_.mode & S_ISVTX) != 0 && me_ != 0 && last.owner != me_ && self_.owner != me_)
      return error_code::AccessDenied;
    // The file's own: immutable or append-only, or the root of a mount, as
    // the look saw it, or asked now where the look could not tell.
    if (last.barKnown) return last.barCode;
    return FileBarsUnlink(directory_.Get(), last.name.data(), last.device, last.inode, self_.mount, self_.hasMount);
  }

  void ReleaseFiles() override {
    lastJudged_ = false;
    next_ = 0;
    std::vector<Listed>().swap(names_);
    std::vector<char>().swap(text_);
  }

  bool NextDirectory(FoundDirectory& found) override {
    while (nextDirectory_ < directories_.size()) {
      const std::string& name = directories_[nextDirectory_++];
      struct stat info {};
      if (::fstatat(directory_.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode))
        continue;
      found.name = name;
      found.device = static_cast<std::uint64_t>(info.st_dev);
      found.inode = static_cast<std::uint64_t>(info.st_ino);
      return true;
    }
    return false;
  }

  std::unique_ptr<DirectorySearch> Enter(const FoundDirectory& found, const SearchRequest& request,
                                         SearchError& failure) override {
    if (found.name.empty() || found.name.find('/') != std::string::npos || found.name == "." || found.name == "..") {
      failure = SearchErrorOf(ENOENT);
      return nullptr;
    }
    // Never through a link: a directory swapped for one since it was listed
    // is refused here by the kernel.
    FileDescriptor directory(
        ::openat(directory_.Get(), found.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.Get() < 0) {
      const int error = errno;
      failure = SearchErrorOf(error);
      // The look saw a directory under the name: one that is gone now, or is
      // no directory (a link or a file put there), was removed or replaced
      // by another process since, which is no failure of the run's (code 2,
      // as for a file gone before its deletion).
      if (error == ENOENT || error == ENOTDIR || error == ELOOP) failure.code = error_code::FileNotFound;
      return nullptr;
    }
    DirectoryLook self;
    if (!LookAtDirectory(directory.Get(), self, failure)) return nullptr;
    // The directory opened must be the one the look saw: one swapped in
    // between (a rename from elsewhere) is not entered.
    if (self.device != found.device || self.inode != found.inode) {
      failure = SearchError{"it changed since it was listed", error_code::FileNotFound};
      return nullptr;
    }
    // Another mount, a bind mount of the same file system included, is never
    // entered. A kernel that does not give the mount id (before 5.8) leaves
    // only the device to tell: a bind mount of the same file system then
    // goes unnoticed.
    if (self.hasMount && top_.hasMount ? self.mount != top_.mount : self.device != top_.device) {
      failure = SearchError{};
      return nullptr;
    }
    NameList names;
    if (!ReadNames(directory.Get(), request, names)) {
      failure = SearchErrorOf(errno);
      return nullptr;
    }
    // The zone was looked at once, by the first search: each search below
    // keeps its own copy, its last day included, and shares nothing.
    return std::make_unique<LinuxDirectorySearch>(std::move(directory), self, top_, std::move(names), datesBelow_,
                                                  request.preview);
  }

  std::uint16_t DeleteJudged(const FoundFile& entry) override {
    // The look Next took stands in for the re-check only for the entry it
    // took it for, and only once: anything else is checked again. The name
    // is then one the directory listed, so a plain name of this directory.
    if (!lastJudged_) return Delete(entry);
    const Listed& last = names_[next_ - 1];
    if (last.name != entry.name || last.device != entry.device || last.inode != entry.inode) return Delete(entry);
    lastJudged_ = false;
    // Next handed it out as a regular file, not followed; the read-only mark
    // is the one it saw.
    if (!last.writable) return error_code::AccessDenied;
    if (::unlinkat(directory_.Get(), entry.name.c_str(), 0) != 0) return DeletionErrorCode(errno);
    return 0;
  }

 private:
  // The look at a listed name, without following a link: statx for a
  // preview, which also tells what bars the file's unlink, fstatat (the
  // cheaper call) otherwise. False when the name is gone.
  bool LookAt(Listed& listed, struct stat& info) const {
    if (!preview_) return ::fstatat(directory_.Get(), listed.name.data(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    struct statx look {};
    if (::statx(directory_.Get(), listed.name.data(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | StatxMountId, &look) != 0)
      return false;
    info = {};
    info.st_mode = look.stx_mode;
    info.st_dev = makedev(look.stx_dev_major, look.stx_dev_minor);
    info.st_ino = look.stx_ino;
    info.st_size = static_cast<off_t>(look.stx_size);
    info.st_uid = look.stx_uid;
    info.st_mtim.tv_sec = look.stx_mtime.tv_sec;
    info.st_mtim.tv_nsec = look.stx_mtime.tv_nsec;
    info.st_ctim.tv_sec = look.stx_ctime.tv_sec;
    info.st_ctim.tv_nsec = look.stx_ctime.tv_nsec;
    std::uint16_t code = 0;
    listed.barKnown = LookBarsUnlink(look.stx_attributes, look.stx_attributes_mask, look.stx_mnt_id,
                                     (look.stx_mask & StatxMountId) != 0, self_.mount, self_.hasMount, code);
    listed.barCode = static_cast<std::uint8_t>(code);
    return true;
  }

  const bool preview_;
  const std::uint32_t me_;  // the effective user, for the sticky directory's rule
  FileDescriptor directory_;
  DirectoryLook self_;  // this directory
  DirectoryLook top_;   // the directory the first search opened
  LocalDates dates_;
  // The zone as this search was given it, for the searches opened below it:
  // never changed, so they may be opened while this one dates its files.
  const LocalDates datesBelow_;
  std::vector<char> text_;      // the names' bytes, which the entries point into
  std::vector<Listed> names_;  // sorted by name
  std::size_t next_ = 0;
  std::vector<std::string> directories_;  // sorted
  std::size_t nextDirectory_ = 0;
  bool directoryChecked_ = false;
  std::uint16_t directoryCode_ = 0;  // whether the directory may be changed, once checked
  // The entry handed out last (names_[next_ - 1]) has not been deleted or
  // tried since Next looked at it.
  bool lastJudged_ = false;
};

}  // namespace

std::uint16_t DeletionErrorCode(int error) {
  switch (error) {
    case 0:
      return error_code::None;
    case ENOENT:
    case ESTALE:        // the file the scan saw is no longer there
    case ENAMETOOLONG:  // no file of that name can exist
      return error_code::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return error_code::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return error_code::AccessDenied;
    case EBADF:  // the directory descriptor
      return error_code::InvalidHandle;
    case ENOMEM:
      return error_code::NotEnoughMemory;
    case EROFS:
      return error_code::WriteProtected;
    case EIO:
      return error_code::GeneralFailure;
    case EBUSY:
      return error_code::SharingViolation;
    default:  // everything else
      return error_code::GeneralFailure;
  }
}

std::size_t LinuxFileSystem::DescriptorBudget() const {
  const std::size_t free = FreeDescriptors();
  if (free == SIZE_MAX) return SIZE_MAX;
  return free > ReservedDescriptors + 1 ? free - ReservedDescriptors : 1;
}

std::unique_ptr<DirectorySearch> LinuxFileSystem::Open(std::string_view directoryName, const SearchRequest& request,
                                                       SearchError& failure) {
  // One component at a time, and never through a name another user
  // controls (SafeDirectoryWalk.h); the search then keeps to the descriptor.
  FileDescriptor directory(OpenDirectorySafely(directoryName, failure));
  if (directory.Get() < 0) return nullptr;
  DirectoryLook self;
  if (!LookAtDirectory(directory.Get(), self, failure)) return nullptr;
  NameList names;
  if (!ReadNames(directory.Get(), request, names)) {
    failure = SearchErrorOf(errno);
    return nullptr;
  }
  return std::make_unique<LinuxDirectorySearch>(std::move(directory), self, self, std::move(names), LocalDates(),
                                                request.preview);
}

}  // namespace vorlix
