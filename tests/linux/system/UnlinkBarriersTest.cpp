// A dry run's prediction (CheckDelete) gives the code the deletion itself
// gets where the kernel refuses beyond the permission bits: immutable and
// append-only files and directories, and a file that is a mount point.
// The flags need a file system that keeps them and the right to set them
// (root); the mount needs a mount namespace of the test's own.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors/ErrorCodes.h"
#include "linux/system/LinuxFileSystem.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::EntryExists;
using testsupport::TempDir;
using testsupport::WriteFile;

// Sets inode flags on a file or directory and clears them again when it
// goes, so that the temporary directory can be removed.
class InodeFlags {
 public:
  // errno of the failed set, 0 when set.
  int Set(const std::string& path, int flags) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return errno;
    int now = 0;
    if (::ioctl(fd_, FS_IOC_GETFLAGS, &now) != 0) return errno;
    cleared_ = now;
    now |= flags;
    return ::ioctl(fd_, FS_IOC_SETFLAGS, &now) == 0 ? 0 : errno;
  }
  ~InodeFlags() {
    if (fd_ < 0) return;
    ::ioctl(fd_, FS_IOC_SETFLAGS, &cleared_);
    ::close(fd_);
  }

 private:
  int fd_ = -1;
  int cleared_ = 0;
};

// A search of the directory's *.tmp files, as a dry run opens it (its look
// at each file reads the attributes) or as any other run does (the preview
// asks when it is made).
std::unique_ptr<DirectorySearch> SearchOf(LinuxFileSystem& files, const std::string& directory, bool preview) {
  SearchRequest request;
  request.pattern = "*.tmp";
  request.preview = preview;
  SearchError failure;
  return files.Open(directory, request, failure);
}

TEST(UnlinkBarriers, ADryRunPredictsTheFlagsTheDeletionMeets) {
  struct Case {
    const char* what;
    const char* flagged;  // below the top
    int flags;
    std::uint16_t code;
  };
  const std::vector<Case> cases = {
      {"immutable file", "t/b.tmp", FS_IMMUTABLE_FL, error_code::AccessDenied},
      {"append-only file", "t/b.tmp", FS_APPEND_FL, error_code::AccessDenied},
      {"append-only directory", "t", FS_APPEND_FL, error_code::AccessDenied},
      {"immutable directory", "t", FS_IMMUTABLE_FL, error_code::AccessDenied},
      {"no flag", "t/b.tmp", 0, error_code::None},
  };
  for (const bool preview : {true, false})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (preview ? ", read by the look" : ", asked by the preview"));
    TempDir d;
    ASSERT_EQ(::mkdir((d / "t").c_str(), 0755), 0);
    WriteFile(d / "t/b.tmp");
    InodeFlags flags;
    if (c.flags != 0) {
      const int error = flags.Set(d / c.flagged, c.flags);
      if (error == EPERM) GTEST_SKIP() << "needs root, to set an inode flag";
      if (error != 0) GTEST_SKIP() << "the file system of " << d.Path() << " keeps no inode flags";
    }
    LinuxFileSystem files;
    auto search = SearchOf(files, d / "t", preview);
    ASSERT_TRUE(search);
    FoundFile entry;
    ASSERT_TRUE(search->Next(entry));
    EXPECT_EQ(search->CheckDelete(entry), c.code);
    EXPECT_EQ(search->Delete(entry), c.code);
    EXPECT_EQ(EntryExists(d / "t/b.tmp"), c.code != error_code::None);
  }
}

// A file bind-mounted over a name of the directory: the kernel will not
// unlink a mount point (EBUSY), and the preview says so beforehand.
TEST(UnlinkBarriers, ADryRunPredictsThatAMountedFileIsBusy) {
  TempDir d;
  ASSERT_EQ(::mkdir((d / "t").c_str(), 0755), 0);
  WriteFile(d / "t/b.tmp");
  WriteFile(d / "source");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 2: no namespace or mount here; 0: as expected; 1: not.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((d / "source").c_str(), (d / "t/b.tmp").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(2);
    LinuxFileSystem files;
    for (const bool preview : {true, false}) {
      auto search = SearchOf(files, d / "t", preview);
      FoundFile entry;
      if (!search || !search->Next(entry)) ::_exit(3);
      if (search->CheckDelete(entry) != error_code::SharingViolation) ::_exit(1);
    }
    auto search = SearchOf(files, d / "t", false);
    FoundFile entry;
    if (!search || !search->Next(entry)) ::_exit(3);
    ::_exit(search->Delete(entry) == error_code::SharingViolation ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(EntryExists(d / "t/b.tmp"));
}

}  // namespace
}  // namespace vorlix
