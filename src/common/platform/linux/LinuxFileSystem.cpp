// LinuxFileSystem: open the directory, list and stat its entries relative to
// the directory descriptor, and delete with unlinkat on that descriptor.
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

#include "common/platform/FilePattern.h"

namespace vorlix {
namespace {

constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kAccessDenied = 5;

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

bool SameFile(const struct stat& info, const FoundFile& file) {
  return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_dev) == file.device &&
         static_cast<std::uint64_t>(info.st_ino) == file.inode;
}

// The listed entries of an open directory; false when it cannot be read.
bool ReadEntries(int directoryFd, std::string_view pattern, std::vector<FoundFile>& found) {
  // The stream takes a duplicate, so that closing it leaves directoryFd open.
  const int streamFd = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
  if (streamFd < 0) return false;
  DIR* stream = ::fdopendir(streamFd);
  if (stream == nullptr) {
    ::close(streamFd);
    return false;
  }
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
    struct stat info {};
    // An entry that went between readdir and here is simply not listed.
    if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    std::tm local{};
    const std::time_t modified = info.st_mtim.tv_sec;
    if (::localtime_r(&modified, &local) == nullptr) continue;
    FoundFile file;
    file.name = std::string(name);
    file.size = static_cast<std::uint64_t>(info.st_size);
    file.year = local.tm_year + 1900;
    file.month = local.tm_mon + 1;
    file.day = local.tm_mday;
    file.device = static_cast<std::uint64_t>(info.st_dev);
    file.inode = static_cast<std::uint64_t>(info.st_ino);
    found.push_back(std::move(file));
  }
  ::closedir(stream);
  return readable;
}

bool ByName(const FoundFile& a, const FoundFile& b) { return a.name < b.name; }

class LinuxDirectorySearch : public DirectorySearch {
 public:
  LinuxDirectorySearch(FileDescriptor directory, std::vector<FoundFile> files)
      : directory_(std::move(directory)), files_(std::move(files)) {}

  bool Next(FoundFile& entry) override {
    if (next_ >= files_.size()) return false;
    entry = files_[next_++];
    return true;
  }

  std::uint16_t Delete(const FoundFile& entry) override {
    // Only a plain name of this directory, and only a file this search listed.
    if (entry.name.empty() || entry.name.find('/') != std::string::npos ||
        entry.name.find('\0') != std::string::npos)
      return kFileNotFound;
    const auto listed = std::lower_bound(files_.begin(), files_.end(), entry, ByName);
    if (listed == files_.end() || listed->name != entry.name || listed->device != entry.device ||
        listed->inode != entry.inode)
      return kFileNotFound;

    // The re-check comes immediately before the unlink to keep the window in
    // which the name could be pointed at another file as small as possible.
    struct stat info {};
    if (::fstatat(directory_.Get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return DeletionErrorCode(errno);
    // Changed since the scan: counts as gone.
    if (!SameFile(info, *listed)) return kFileNotFound;
    // The read-only mark. The kernel would let root delete such a file, so
    // the check is made here and never left to it.
    if ((info.st_mode & S_IWUSR) == 0) return kAccessDenied;
    if (::unlinkat(directory_.Get(), entry.name.c_str(), 0) != 0) return DeletionErrorCode(errno);
    return 0;
  }

 private:
  FileDescriptor directory_;
  std::vector<FoundFile> files_;  // sorted by name
  std::size_t next_ = 0;
};

}  // namespace

std::uint16_t DeletionErrorCode(int error) {
  switch (error) {
    case 0:
      return 0;
    case ENOENT:
    case ESTALE:        // the file the scan saw is no longer there
    case ENAMETOOLONG:  // no file of that name can exist
      return 2;
    case ENOTDIR:
    case ELOOP:
      return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return 5;
    case EBADF:  // the directory descriptor: "Invalid file handle"
      return 6;
    case ENOMEM:  // "Not enough memory"
      return 8;
    case EROFS:
      return 19;
    case EIO:
      return 31;
    case EBUSY:
      return 32;
    default:  // everything else: "General failure"
      return 31;
  }
}

std::unique_ptr<DirectorySearch> LinuxFileSystem::Search(std::string_view mask) {
  const MaskParts parts = SplitMask(mask);
  if (parts.directory.find('\0') != std::string::npos) return nullptr;
  FileDescriptor directory(::open(parts.directory.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC));
  if (directory.Get() < 0) return nullptr;
  std::vector<FoundFile> files;
  if (!ReadEntries(directory.Get(), parts.pattern, files)) return nullptr;
  std::sort(files.begin(), files.end(), ByName);
  return std::make_unique<LinuxDirectorySearch>(std::move(directory), std::move(files));
}

}  // namespace vorlix
