// The directory search and deletion on real temporary directories: the
// promises of every file system (the contract suite), and what only real
// files show: links, pipes and sockets, time zones, long names and sizes,
// files changed in place, the current directory and a directory moved away.
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors/ErrorCodes.h"
#include "linux/system/LinuxFileSystem.h"
#include "support/FileSystemContract.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::CurrentDirectory;
using testsupport::EntryExists;
using testsupport::Names;
using testsupport::PlacedFile;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// The top directory is a fresh temporary one.
class LinuxPlace {
 public:
  FileSystem& Files() { return files; }
  std::string Mask(const std::string& dir, const std::string& pattern) const { return PathOf(dir, pattern); }
  void Add(const std::string& dir, const std::string& name, const PlacedFile& f) {
    ::mkdir(PathOf(dir, "").c_str(), 0755);
    const std::string path = PathOf(dir, name);
    if (!f.regular) {
      ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
      return;
    }
    WriteFile(path, std::string(f.size, 'x'));
    std::tm noon{};
    noon.tm_year = f.year - 1900;
    noon.tm_mon = f.month - 1;
    noon.tm_mday = f.day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&noon), 0}, {std::mktime(&noon), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    if (f.readOnly) {
      ASSERT_EQ(::chmod(path.c_str(), 0444), 0) << path;
    }
  }
  void Remove(const std::string& dir, const std::string& name) { ::unlink(PathOf(dir, name).c_str()); }
  void Replace(const std::string& dir, const std::string& name) {
    WriteFile(PathOf(dir, "new"), "new");
    ::rename(PathOf(dir, "new").c_str(), PathOf(dir, name).c_str());
  }
  bool Exists(const std::string& dir, const std::string& name) const { return EntryExists(PathOf(dir, name)); }

 private:
  std::string PathOf(const std::string& dir, const std::string& name) const {
    return dir == "." ? top / name : top / (dir + "/" + name);
  }

  TempDir top;
  LinuxFileSystem files;
};

}  // namespace

namespace testsupport {
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, FileSystemContract, LinuxPlace);
}  // namespace testsupport

namespace {

std::optional<FoundFile> Find(FileSystem& fileSystem, const std::string& mask) {
  auto search = fileSystem.Search(mask);
  if (!search) return std::nullopt;
  FoundFile entry;
  if (!search->Next(entry)) return std::nullopt;
  return entry;
}

class LinuxFileSystemTest : public ::testing::Test {
 protected:
  // Searches for one file by its exact name and keeps the search open.
  FoundFile Scan(const std::string& mask) {
    search = fileSystem.Search(mask);
    FoundFile entry;
    EXPECT_TRUE(search && search->Next(entry)) << mask;
    return entry;
  }

  TempDir dir;
  LinuxFileSystem fileSystem;
  std::unique_ptr<DirectorySearch> search;
};

TEST_F(LinuxFileSystemTest, MasksListMatchingNamesInByteOrder) {
  for (const char* name : {"A.TMP", "b.tmp", "c.Tmp", "ab.tmp", "README", "x.tar.gz", "a.b", "axb", "tmp",
                           "\xC3\xA9.tmp", ".h.tmp", ".profile"})
    WriteFile(dir / name);
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  };
  const std::string e = "\xC3\xA9.tmp";
  const std::vector<Case> cases = {
      {"*.tmp", {"A.TMP", "ab.tmp", "b.tmp", "c.Tmp", e}},
      {"*.TMP", {"A.TMP", "ab.tmp", "b.tmp", "c.Tmp", e}},
      {"?.tmp", {"A.TMP", "b.tmp", "c.Tmp", e}},
      {"*", {"A.TMP", "README", "a.b", "ab.tmp", "axb", "b.tmp", "c.Tmp", "tmp", "x.tar.gz", e}},
      {"*.*", {"A.TMP", "README", "a.b", "ab.tmp", "axb", "b.tmp", "c.Tmp", "tmp", "x.tar.gz", e}},
      {"a.b", {"a.b"}},
      {"a?b", {"a.b", "axb"}},
      {"*.?", {"a.b"}},
      {"*.gz", {"x.tar.gz"}},
      {"readme", {"README"}},
      {".*", {}},
      {"*.tar", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto found = fileSystem.Search(dir / c.pattern);
    ASSERT_TRUE(found);
    EXPECT_EQ(Names(*found), c.names);
  }
}

TEST_F(LinuxFileSystemTest, OnlyRegularFilesAreListed) {
  WriteFile(dir / "real.tmp");
  ASSERT_EQ(::symlink("real.tmp", (dir / "link.tmp").c_str()), 0);
  ASSERT_EQ(::symlink("missing", (dir / "dangling.tmp").c_str()), 0);
  ASSERT_EQ(::mkdir((dir / "dir.tmp").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo.tmp").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "sock.tmp";
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  auto found = fileSystem.Search(dir / "*.tmp");
  ASSERT_TRUE(found);
  EXPECT_EQ(Names(*found), std::vector<std::string>{"real.tmp"});
  ::close(sock);

  // The link cannot be deleted in place of its target: the search never
  // listed it.
  FoundFile viaLink = *Find(fileSystem, dir / "real.tmp");
  viaLink.name = "link.tmp";
  EXPECT_EQ(found->Delete(viaLink), error_code::FileNotFound);
  EXPECT_TRUE(EntryExists(dir / "link.tmp"));
  EXPECT_TRUE(EntryExists(dir / "real.tmp"));
}

TEST_F(LinuxFileSystemTest, EntryCarriesLocalDateSizeAndWholeName) {
  // 20:00 UTC on 7 March 1993 is already 8 March ten hours east of UTC.
  const char* oldTz = std::getenv("TZ");
  const std::optional<std::string> savedTz = oldTz ? std::optional<std::string>(oldTz) : std::nullopt;
  ::setenv("TZ", "XYZ-10", 1);
  ::tzset();

  const std::string longName = std::string(251, 'n') + ".tmp";
  WriteFile(dir / longName, "12345");
  std::tm utc{};
  utc.tm_year = 93;
  utc.tm_mon = 2;
  utc.tm_mday = 7;
  utc.tm_hour = 20;
  const timespec times[2] = {{::timegm(&utc), 0}, {::timegm(&utc), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / longName).c_str(), times, 0), 0);

  const std::optional<FoundFile> entry = Find(fileSystem, dir / "n*");

  if (savedTz) {
    ::setenv("TZ", savedTz->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();

  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, longName);
  EXPECT_EQ(entry->size, 5u);
  EXPECT_EQ(entry->year, 1993);
  EXPECT_EQ(entry->month, 3);
  EXPECT_EQ(entry->day, 8);
}

TEST_F(LinuxFileSystemTest, SizesAreSixtyFourBit) {
  const std::uint64_t size = (5ull << 30) + 3;  // sparse: takes no space
  const int fd = ::open((dir / "big.dat").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
  const std::optional<FoundFile> entry = Find(fileSystem, dir / "*.dat");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->size, size);
}

TEST_F(LinuxFileSystemTest, WhatIsNoDirectoryGivesNoSearch) {
  WriteFile(dir / "file.txt");
  for (const std::string& mask : {dir / "file.txt/*", std::string("no-such-dir-here/*")}) {
    SCOPED_TRACE(mask);
    EXPECT_EQ(fileSystem.Search(mask), nullptr);
  }
}

TEST_F(LinuxFileSystemTest, FileChangedBehindTheScanCountsAsGone) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
    const char* leftContent;  // what stays at the name; nullptr: nothing
  };
  // Removed, or replaced by another file: the contract suite.
  const std::vector<Case> cases = {
      {"replaced by a link to itself",
       [](const TempDir& d) {
         ::rename((d / "a.tmp").c_str(), (d / "moved").c_str());
         ::symlink("moved", (d / "a.tmp").c_str());
       },
       "old"},
      {"written to in place",
       [](const TempDir& d) {
         const int fd = ::open((d / "a.tmp").c_str(), O_WRONLY | O_APPEND);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::write(fd, "!", 1), 1);
         ::close(fd);
       },
       "old!"},
      {"touched", [](const TempDir& d) { ::utimensat(AT_FDCWD, (d / "a.tmp").c_str(), nullptr, 0); }, "old"},
      {"replaced by a directory",
       [](const TempDir& d) {
         ::unlink((d / "a.tmp").c_str());
         ::mkdir((d / "a.tmp").c_str(), 0755);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    WriteFile(d / "a.tmp", "old");
    auto found = fileSystem.Search(d / "*.tmp");
    ASSERT_TRUE(found);
    FoundFile entry;
    ASSERT_TRUE(found->Next(entry));
    c.change(d);
    EXPECT_EQ(found->Delete(entry), error_code::FileNotFound);
    if (c.leftContent != nullptr) {
      EXPECT_EQ(ReadFile(d / "a.tmp"), c.leftContent);
    }
    // The original, where it was moved to, is kept too.
    if (EntryExists(d / "moved")) {
      EXPECT_EQ(ReadFile(d / "moved"), "old");
    }
  }
}

TEST_F(LinuxFileSystemTest, ALimitKeepsTheFirstRegularFilesInNameOrder) {
  // More names than the limit by far, written in reverse order, with
  // directories among them that must not take places.
  for (int i = 3000; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.tmp", i);
    if (i % 2 == 0) WriteFile(dir / name);
    else ASSERT_EQ(::mkdir((dir / name).c_str(), 0755), 0);
  }
  auto found = fileSystem.Search(dir / "*.tmp", 600);
  ASSERT_TRUE(found);
  const std::vector<std::string> names = Names(*found);
  ASSERT_EQ(names.size(), 600u);
  EXPECT_EQ(names.front(), "f0002.tmp");
  EXPECT_EQ(names.back(), "f1200.tmp");
}

TEST_F(LinuxFileSystemTest, EachFileIsDatedWhenItsTurnComes) {
  WriteFile(dir / "a.tmp");
  WriteFile(dir / "b.tmp");
  const timespec old[2] = {{631152000, 0}, {631152000, 0}};  // 1990
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "a.tmp").c_str(), old, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "b.tmp").c_str(), old, 0), 0);
  auto found = fileSystem.Search(dir / "*.tmp");
  ASSERT_TRUE(found);
  FoundFile entry;
  ASSERT_TRUE(found->Next(entry));
  EXPECT_LE(entry.year, 1990);
  // b.tmp is written to while a.tmp is being handled: it is judged by its
  // new date, not by the one it had when the search began.
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "b.tmp").c_str(), nullptr, 0), 0);
  ASSERT_TRUE(found->Next(entry));
  EXPECT_EQ(entry.name, "b.tmp");
  EXPECT_GE(entry.year, 2024);
}

TEST_F(LinuxFileSystemTest, DeletesInTheMasksDirectoryNotTheCurrentOne) {
  for (const bool absolute : {false, true}) {
    SCOPED_TRACE(absolute ? "absolute" : "relative");
    TempDir d;
    ASSERT_EQ(::mkdir((d / "sub").c_str(), 0755), 0);
    WriteFile(d / "sub/a.tmp");
    WriteFile(d / "a.tmp");
    CurrentDirectory here(d.Path());
    auto found = fileSystem.Search(absolute ? d / "sub/*.tmp" : "sub/*.tmp");
    ASSERT_TRUE(found);
    FoundFile entry;
    ASSERT_TRUE(found->Next(entry));
    EXPECT_EQ(entry.name, "a.tmp");
    EXPECT_EQ(found->Delete(entry), error_code::None);
    EXPECT_FALSE(EntryExists(d / "sub/a.tmp"));
    EXPECT_TRUE(EntryExists(d / "a.tmp"));
  }
}

TEST_F(LinuxFileSystemTest, DeletionKeepsToTheDirectoryOpenedForTheScan) {
  // The searched directory is moved away and another takes its name: the
  // deletion still acts on the directory the scan read.
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
  WriteFile(dir / "sub/a.tmp");
  const FoundFile entry = Scan(dir / "sub/*.tmp");
  ASSERT_EQ(::rename((dir / "sub").c_str(), (dir / "moved").c_str()), 0);
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
  WriteFile(dir / "sub/a.tmp");
  EXPECT_EQ(search->Delete(entry), error_code::None);
  EXPECT_FALSE(EntryExists(dir / "moved/a.tmp"));
  EXPECT_TRUE(EntryExists(dir / "sub/a.tmp"));
}

// A search holds memory in proportion to what its directory holds: a walk
// keeps a search open for every directory above the one it is in, and
// several jobs walk at once, so small directories must cost little.
TEST_F(LinuxFileSystemTest, ManyOpenSearchesOfSmallDirectoriesHoldLittleMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocator keeps no count that mallinfo2 reads";
#endif
  constexpr int Searches = 200;
  for (int i = 0; i < Searches; ++i) {
    const std::string sub = dir / std::to_string(i);
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) WriteFile(sub + "/" + name);
  }
  auto inUse = [] {
    const struct mallinfo2 now = ::mallinfo2();
    return now.uordblks + now.hblkhd;  // the heap's blocks in use and those mapped on their own
  };
  std::vector<std::unique_ptr<DirectorySearch>> open;
  const std::size_t before = inUse();
  for (int i = 0; i < Searches; ++i) {
    SearchRequest request;
    request.pattern = "*.tmp";
    request.limit = 10002;  // as a run asks
    request.subdirectories = true;
    SearchError failure;
    open.push_back(fileSystem.Open(dir / std::to_string(i), request, failure));
    ASSERT_TRUE(open.back()) << failure.reason;
  }
  const std::size_t each = (inUse() - before) / Searches;
  EXPECT_LT(each, 4096u) << "bytes a search of three names holds";
}

TEST(LinuxDeletionErrors, MapToTheErrorTable) {
  struct Case {
    int error;
    std::uint16_t code;
  };
  using namespace error_code;
  const std::vector<Case> cases = {
      {ENOENT, FileNotFound},   {ENOTDIR, PathNotFound}, {EACCES, AccessDenied},
      {EPERM, AccessDenied},    {EISDIR, AccessDenied},  {ETXTBSY, AccessDenied},
      {EROFS, WriteProtected},  {EBUSY, SharingViolation}, {EIO, GeneralFailure},
      {ENOMEM, NotEnoughMemory}, {EINVAL, GeneralFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(DeletionErrorCode(c.error), c.code);
  }
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A subdirectory is entered only as the directory that was listed: a link
// to a directory is never listed, and one put in its place after the look
// (a link, or another directory renamed there) is refused with a reason.
// Removed or replaced since the look, it is gone as a file gone before its
// deletion is (code 2): another process's doing, no failure of the run.
TEST(LinuxSubdirectories, AreEnteredOnlyAsTheDirectoryThatWasListed) {
  struct Case {
    const char* what;
    void (*swap)(const TempDir&);  // after the look at "sub", before it is entered
    std::string failure;           // empty: entered
  };
  const std::vector<Case> cases{
      {"unchanged", [](const TempDir&) {}, ""},
      {"swapped for a link", [](const TempDir& d) {
         ASSERT_EQ(::rename((d / "sub").c_str(), (d / "moved").c_str()), 0);
         ASSERT_EQ(::symlink((d / "outside").c_str(), (d / "sub").c_str()), 0);
       },
       "a link"},
      {"swapped for another directory", [](const TempDir& d) {
         ASSERT_EQ(::rename((d / "sub").c_str(), (d / "moved").c_str()), 0);
         ASSERT_EQ(::rename((d / "outside").c_str(), (d / "sub").c_str()), 0);
       },
       "it changed since it was listed"},
      {"removed", [](const TempDir& d) {
         ASSERT_EQ(::unlink((d / "sub/a.tmp").c_str()), 0);
         ASSERT_EQ(::rmdir((d / "sub").c_str()), 0);
       },
       std::strerror(ENOENT)},
      {"replaced by a file", [](const TempDir& d) {
         ASSERT_EQ(::rename((d / "sub").c_str(), (d / "moved").c_str()), 0);
         WriteFile(d / "sub");
       },
       std::strerror(ENOTDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    ASSERT_EQ(::mkdir((d / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((d / "outside").c_str(), 0755), 0);
    WriteFile(d / "sub/a.tmp");
    WriteFile(d / "outside/a.tmp");
    ASSERT_EQ(::symlink((d / "outside").c_str(), (d / "link").c_str()), 0);
    LinuxFileSystem files;
    SearchRequest request;
    request.pattern = "*.tmp";
    request.subdirectories = true;
    SearchError failure;
    auto top = files.Open(d.Path(), request, failure);
    ASSERT_TRUE(top) << failure.reason;
    FoundDirectory listed;
    ASSERT_TRUE(top->NextDirectory(listed));
    EXPECT_EQ(listed.name, "outside");
    ASSERT_TRUE(top->NextDirectory(listed));
    EXPECT_EQ(listed.name, "sub");  // "link" is no directory of its own
    EXPECT_FALSE(top->NextDirectory(listed));
    c.swap(d);
    auto sub = top->Enter(listed, request, failure);
    EXPECT_EQ(sub != nullptr, c.failure.empty());
    if (!sub) {
      EXPECT_EQ(failure.code, error_code::FileNotFound);
    }
    if (!sub && c.failure == "a link") {
      // The kernel says so as "not a directory" or as a loop of links.
      EXPECT_TRUE(failure.reason == std::strerror(ENOTDIR) || failure.reason == std::strerror(ELOOP)) << failure.reason;
    } else if (!sub) {
      EXPECT_EQ(failure.reason, c.failure);
    }
  }
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A bind mount of the same file system inside the tree is another mount:
// never entered, without a reason to report. Tried in a mount namespace of
// its own, where the system allows one.
TEST(LinuxSubdirectories, ABindMountOfTheSameFileSystemIsNeverEntered) {
  TempDir d;
  ASSERT_EQ(::mkdir((d / "top").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((d / "top/bound").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((d / "top/plain").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((d / "outside").c_str(), 0755), 0);
  WriteFile(d / "outside/a.tmp");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 2: no namespace or mount here; 0: as expected; 1: entered.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((d / "outside").c_str(), (d / "top/bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(2);
    LinuxFileSystem files;
    SearchRequest request;
    request.pattern = "*";
    request.subdirectories = true;
    SearchError failure;
    auto top = files.Open(d / "top", request, failure);
    if (!top) ::_exit(3);
    FoundDirectory directory;
    int entered = 0;
    bool boundRefused = false;
    while (top->NextDirectory(directory)) {
      auto sub = top->Enter(directory, request, failure);
      if (sub) ++entered;
      if (directory.name == "bound" && !sub && failure.reason.empty()) boundRefused = true;
    }
    ::_exit(boundRefused && entered == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A preview tells a deletion the directory refuses as the deletion itself
// does: here a directory on a read-only mount (code 19), which even root
// cannot change. In a mount namespace of its own, where the system allows one.
TEST(LinuxSubdirectories, CheckDeleteAgreesWithTheDeletionOnAReadOnlyMount) {
  TempDir d;
  ASSERT_EQ(::mkdir((d / "ro").c_str(), 0755), 0);
  WriteFile(d / "ro/a.tmp");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((d / "ro").c_str(), (d / "ro").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, (d / "ro").c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      ::_exit(2);
    LinuxFileSystem files;
    auto search = files.Search(d / "ro/*.tmp");
    FoundFile entry;
    if (!search || !search->Next(entry)) ::_exit(3);
    const std::uint16_t previewed = search->CheckDelete(entry);
    const std::uint16_t deleted = search->Delete(entry);
    ::_exit(previewed == error_code::WriteProtected && deleted == previewed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(EntryExists(d / "ro/a.tmp"));
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A preview tells what the directory refuses as the deletion does, for a
// user the permissions hold for (root drops to "nobody" in a child): a
// directory without write permission, and a sticky directory with someone
// else's file.
TEST(LinuxSubdirectories, CheckDeleteAgreesWithTheDeletionOnTheDirectorysPermissions) {
  struct Case {
    const char* what;
    mode_t mode;
    std::uint16_t code;
  };
  for (const Case& c : {Case{"no write permission", 0755, error_code::AccessDenied},
                        Case{"sticky, someone else's file", 01777, error_code::AccessDenied},
                        Case{"writable", 0777, error_code::None}}) {
    SCOPED_TRACE(c.what);
    TempDir d;
    ASSERT_EQ(::mkdir((d / "dir").c_str(), 0755), 0);
    WriteFile(d / "dir/a.tmp");
    ASSERT_EQ(::chmod((d / "dir").c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(d.Path().c_str(), 0755), 0);
    const uid_t owner = ::geteuid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The file and the directory are the test's; the child is someone else.
      if (owner == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
      if (owner != 0) ::_exit(2);
      LinuxFileSystem files;
      auto search = files.Search(d / "dir/*.tmp");
      FoundFile entry;
      if (!search || !search->Next(entry)) ::_exit(3);
      const std::uint16_t previewed = search->CheckDelete(entry);
      const std::uint16_t deleted = search->Delete(entry);
      ::_exit(previewed == c.code && deleted == c.code ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "needs root, to run the check as another user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(EntryExists(d / "dir/a.tmp"), c.code != error_code::None);
    ::chmod((d / "dir").c_str(), 0755);
  }
}

}  // namespace
}  // namespace vorlix
