// LinuxFileSystem: open the directory, list its names, look at each file
// relative to the directory descriptor when its turn comes, and delete with
// unlinkat on that descriptor, after a second look or, for the entry just
// judged, on the strength of the look that judged it.
#include "common/platform/linux/LinuxFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "common/platform/FilePattern.h"

namespace vorlix {
namespace {

// The two codes the re-check before a deletion gives.
constexpr std::uint16_t kFileNotFound = error_code::FileNotFound;
constexpr std::uint16_t kAccessDenied = error_code::AccessDenied;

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
struct Listed;
bool ByName(const Listed& a, const Listed& b);

struct Listed {
  std::string name;
  std::uint64_t order = 0;  // the name's first eight bytes, big-endian: most comparisons end here
  bool handedOut = false;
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
  bool writable = false;  // the owner-write bit: clear is the read-only mark
};

bool ByName(const Listed& a, const Listed& b) { return a.order != b.order ? a.order < b.order : a.name < b.name; }

// The first eight bytes of a name as a number that orders as the bytes do
// (a shorter name is padded with zero bytes, which no name holds).
std::uint64_t OrderKey(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  return key;
}

Listed ListedName(std::string_view name) { return Listed{std::string(name), OrderKey(name)}; }

bool Unchanged(const struct stat& info, const Listed& seen) {
  return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_dev) == seen.device &&
         static_cast<std::uint64_t>(info.st_ino) == seen.inode && static_cast<std::int64_t>(info.st_size) == seen.size &&
         static_cast<std::int64_t>(info.st_mtim.tv_sec) == seen.modifiedSec &&
         static_cast<std::int64_t>(info.st_mtim.tv_nsec) == seen.modifiedNsec &&
         static_cast<std::int64_t>(info.st_ctim.tv_sec) == seen.changedSec &&
         static_cast<std::int64_t>(info.st_ctim.tv_nsec) == seen.changedNsec;
}

// The names of an open directory that the pattern selects, sorted, at most
// `limit` of them (the first in byte order); false when it cannot be read.
// The files themselves are looked at when their turn comes.
bool ReadNames(int directoryFd, std::string_view pattern, std::size_t limit, std::vector<Listed>& found) {
  // The stream takes a duplicate, so that closing it leaves directoryFd open.
  const int streamFd = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
  if (streamFd < 0) return false;
  DIR* stream = ::fdopendir(streamFd);
  if (stream == nullptr) {
    ::close(streamFd);
    return false;
  }
  // The names are gathered and sorted with their keys alone (small to move),
  // in room for what is kept between trims, so that the list is not copied
  // as it grows (pages that are never reached cost nothing).
  struct Name {
    std::uint64_t order;
    std::string name;
    bool operator<(const Name& other) const { return order != other.order ? order < other.order : name < other.name; }
  };
  std::vector<Name> names;
  names.reserve(std::min<std::size_t>(limit <= SIZE_MAX / 2 ? 2 * limit + 1 : limit, 1 << 16));
  bool readable = true;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      readable = errno == 0;
      break;
    }
    const std::string_view name(entry->d_name);
    if (!IsListedName(pattern, name)) continue;
    // Only regular files count towards the limit: what the directory says of
    // the type is enough, and a file system that does not say is asked.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    } else if (entry->d_type != DT_REG) {
      continue;
    }
    names.push_back(Name{OrderKey(name), std::string(name)});
    // Memory stays bounded however large the directory: now and then only
    // the first `limit` names are kept.
    if (limit <= SIZE_MAX / 2 && names.size() >= 2 * limit && names.size() > 1024) {
      std::nth_element(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(limit), names.end());
      names.resize(limit);
    }
  }
  ::closedir(stream);
  std::sort(names.begin(), names.end());
  if (names.size() > limit) names.resize(limit);
  found.reserve(names.size());
  for (Name& n : names) found.push_back(Listed{std::move(n.name), n.order});
  return readable;
}

class LinuxDirectorySearch : public DirectorySearch {
 public:
  LinuxDirectorySearch(FileDescriptor directory, std::vector<Listed> names)
      : directory_(std::move(directory)), names_(std::move(names)) {}

  // The next regular file, dated and sized now, when its turn comes: a file
  // written to while earlier entries were handled is judged as it is now.
  bool Next(FoundFile& entry) override {
    while (next_ < names_.size()) {
      Listed& listed = names_[next_++];
      struct stat info {};
      // An entry that went since the directory was read is simply not listed.
      if (::fstatat(directory_.Get(), listed.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (!S_ISREG(info.st_mode)) continue;
      std::tm local{};
      const std::time_t modified = info.st_mtim.tv_sec;
      if (::localtime_r(&modified, &local) == nullptr) continue;
      listed.handedOut = true;
      listed.device = static_cast<std::uint64_t>(info.st_dev);
      listed.inode = static_cast<std::uint64_t>(info.st_ino);
      listed.size = static_cast<std::int64_t>(info.st_size);
      listed.modifiedSec = static_cast<std::int64_t>(info.st_mtim.tv_sec);
      listed.modifiedNsec = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
      listed.changedSec = static_cast<std::int64_t>(info.st_ctim.tv_sec);
      listed.changedNsec = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
      listed.writable = (info.st_mode & S_IWUSR) != 0;
      lastJudged_ = true;
      entry = FoundFile{};
      entry.name = listed.name;
      entry.size = static_cast<std::uint64_t>(info.st_size);
      entry.year = local.tm_year + 1900;
      entry.month = local.tm_mon + 1;
      entry.day = local.tm_mday;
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
      return kFileNotFound;
    // As a rule the entry is the one handed out last.
    auto listed = next_ > 0 && names_[next_ - 1].name == entry.name
                      ? names_.begin() + static_cast<std::ptrdiff_t>(next_ - 1)
                      : std::lower_bound(names_.begin(), names_.end(), ListedName(entry.name), ByName);
    if (listed == names_.end() || listed->name != entry.name || !listed->handedOut ||
        listed->device != entry.device || listed->inode != entry.inode)
      return kFileNotFound;

    // The re-check comes immediately before the unlink to keep the window in
    // which the name could be pointed at another file as small as possible.
    struct stat info {};
    if (::fstatat(directory_.Get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return DeletionErrorCode(errno);
    // The read-only mark, on whatever stands there now. The kernel would let
    // root delete such a file, so the check is made here and never left to it.
    if ((info.st_mode & S_IWUSR) == 0) return kAccessDenied;
    // Replaced, written to, or otherwise changed since it was judged: counts
    // as gone.
    if (!Unchanged(info, *listed)) return kFileNotFound;
    if (::unlinkat(directory_.Get(), entry.name.c_str(), 0) != 0) return DeletionErrorCode(errno);
    return 0;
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
    if (!last.writable) return kAccessDenied;
    if (::unlinkat(directory_.Get(), entry.name.c_str(), 0) != 0) return DeletionErrorCode(errno);
    return 0;
  }

 private:
  FileDescriptor directory_;
  std::vector<Listed> names_;  // sorted by name
  std::size_t next_ = 0;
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

std::unique_ptr<DirectorySearch> LinuxFileSystem::Search(std::string_view mask, std::size_t limit) {
  const MaskParts parts = SplitMask(mask);
  if (parts.directory.find('\0') != std::string::npos) return nullptr;
  FileDescriptor directory(::open(parts.directory.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC));
  if (directory.Get() < 0) return nullptr;
  std::vector<Listed> names;
  if (!ReadNames(directory.Get(), parts.pattern, limit, names)) return nullptr;
  return std::make_unique<LinuxDirectorySearch>(std::move(directory), std::move(names));
}

}  // namespace vorlix
