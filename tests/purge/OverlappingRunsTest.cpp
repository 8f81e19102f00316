// Two runs of the real program over one tree at once, as a timer that
// overlaps itself starts them: each passes over the files the other took
// first, both end with 0, and the files they erased add up to the files
// there were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

// "d0", "d1" and on: the directories of the tree.
std::string DirectoryName(int number) {
  std::string name = "d";
  name += std::to_string(number);
  return name;
}

// The number after `label` in the output; 0 when the output has none.
long CountAfter(const std::string& out, const std::string& label) {
  const std::size_t at = out.rfind(label);
  return at == std::string::npos ? 0 : std::stol(out.substr(at + label.size()));
}

// Directories of files named 0000.tmp and on, made straight through the
// system: fifty thousand files.
void MakeTree(TempDir& dir, int directories, int filesEach) {
  for (int d = 0; d < directories; ++d) {
    const std::string sub = DirectoryName(d);
    dir.MakeDir(sub);
    const int fd = ::open(dir.PathOf(sub).c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < filesEach; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%04d.tmp", i);
      const int f = ::openat(fd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      ASSERT_GE(f, 0);
      ::close(f);
    }
    ::close(fd);
  }
}

TEST(OverlappingRuns, TwoRunsOverOneTreeEraseEveryFileOnceBetweenThem) {
  constexpr int Directories = 50;
  constexpr int FilesEach = 1000;
  // One job each, and eight: the parallel walk passes over a vanished file
  // as the walk of one thread does.
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(jobs);
    TempDir dir;
    MakeTree(dir, Directories, FilesEach);
    // A cut-off far ahead: every file is old enough.
    const std::vector<std::string> params{"-y", "-r", "-j", jobs, "*.tmp", "12/31/2099", "A"};
    ProcessResult first;
    ProcessResult second;
    std::thread other([&] { second = Vorlix(dir, params); });
    first = Vorlix(dir, params);
    other.join();
    for (const ProcessResult* run : {&first, &second}) {
      EXPECT_EQ(run->status, 0) << run->out << run->err;
      EXPECT_EQ(run->err, "");
      EXPECT_GE(CountAfter(run->out, "Total Matches Found: "), CountAfter(run->out, "Total Files Erased: "));
    }
    EXPECT_EQ(CountAfter(first.out, "Total Files Erased: ") + CountAfter(second.out, "Total Files Erased: "),
              Directories * FilesEach)
        << first.out << second.out;
    for (int d = 0; d < Directories; ++d) EXPECT_EQ(dir.Names(DirectoryName(d)), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vorlix::testsupport
