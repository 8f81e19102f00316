// The mask's directory is reached one component at a time and never through
// a link or directory that another user controls: a table of paths over a
// tree whose parts belong to root and to two users (uids with no name, so the
// notice gives the number). Owners are set with lchown, so it needs root.
#include <sys/stat.h>
#include <unistd.h>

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
using testsupport::Names;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr uid_t Alice = 4242;
constexpr uid_t Bob = 4343;

class SafeDirectoryWalkTree : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the tree's parts to other users";
    ASSERT_EQ(::chmod(top.Path().c_str(), 0755), 0);
    // victim/       root's, with keep.tmp and sub/deep.tmp
    // pub/          root's, sticky and open to all, as /tmp
    // home/alice/   Alice's, with data/ (hers) and bobs/ (Bob's)
    for (const char* dir : {"victim", "victim/sub", "pub", "home", "home/alice", "home/alice/data",
                            "home/alice/bobs"})
      Make(dir, 0755);
    ASSERT_EQ(::chmod((top / "pub").c_str(), 01777), 0);
    WriteFile(top / "victim/keep.tmp");
    WriteFile(top / "victim/sub/deep.tmp");
    WriteFile(top / "home/alice/data/a.tmp");
    WriteFile(top / "home/alice/bobs/b.tmp");
    WriteFile(top / "top.tmp");
    Own("home/alice", Alice);
    Own("home/alice/data", Alice);
    Own("home/alice/bobs", Bob);
    // Links: Alice's in the sticky directory and in her own, root's, a
    // chain of root's, a root link to Alice's, and a loop.
    Link("pub/cache", top / "victim", Alice);
    Link("pub/rootlink", top / "victim", 0);
    Link("pub/chain", "rootlink", 0);
    Link("pub/tocache", "cache", 0);
    Link("pub/loop", "loop", 0);
    Link("home/alice/etc", top / "victim", Alice);
    Link("home/alice/own", top / "home/alice/data", Alice);
    Link("home/alice/near", "data", Alice);
  }

  void Make(const std::string& dir, mode_t mode) { ASSERT_EQ(::mkdir((top / dir).c_str(), mode), 0) << dir; }
  void Own(const std::string& path, uid_t owner) {
    ASSERT_EQ(::lchown((top / path).c_str(), owner, owner), 0) << path;
  }
  void Link(const std::string& path, const std::string& target, uid_t owner) {
    ASSERT_EQ(::symlink(target.c_str(), (top / path).c_str()), 0) << path;
    Own(path, owner);
  }

  TempDir top;
  LinuxFileSystem files;
};

TEST_F(SafeDirectoryWalkTree, FollowsOnlyLinksAndDirectoriesTheirOwnersMayPointAnywhere) {
  struct Case {
    std::string directory;            // below the top, or as given when relative
    std::vector<std::string> names;   // what the search of "*.tmp" lists
    std::string reason;               // or why there is none
    std::uint16_t code = 0;
  };
  const std::string t = top.Path();
  const std::vector<Case> cases = {
      {t + "/pub/rootlink", {"keep.tmp"}, "", 0},
      {t + "/pub/chain", {"keep.tmp"}, "", 0},
      {t + "/home/alice/own", {"a.tmp"}, "", 0},
      {t + "/home/alice/near", {"a.tmp"}, "", 0},
      {t + "/home/alice/data", {"a.tmp"}, "", 0},
      {t + "/pub/cache", {}, "unsafe link " + t + "/pub/cache (owned by 4242)", error_code::AccessDenied},
      {t + "/home/alice/etc", {}, "unsafe link " + t + "/home/alice/etc (owned by 4242)", error_code::AccessDenied},
      // A root link to Alice's link: the notice names hers.
      {t + "/pub/tocache", {}, "unsafe link " + t + "/pub/cache (owned by 4242)", error_code::AccessDenied},
      // A link in the middle of the path is the same as at its end.
      {t + "/pub/rootlink/sub", {"deep.tmp"}, "", 0},
      {t + "/pub/cache/sub", {}, "unsafe link " + t + "/pub/cache (owned by 4242)", error_code::AccessDenied},
      // Bob's directory in Alice's: Alice could swap it for any of hers.
      {t + "/home/alice/bobs", {}, "unsafe directory " + t + "/home/alice (owned by 4242)", error_code::AccessDenied},
      // ".." is the parent of the directory reached, a step like any other:
      // after root's link that is the target's parent; out of Alice's
      // directory into root's it is refused, within her own tree it is not.
      {t + "/pub/rootlink/..", {"top.tmp"}, "", 0},
      {t + "/home/alice/data/../data", {"a.tmp"}, "", 0},
      {t + "/home/alice/..", {}, "unsafe directory " + t + "/home/alice (owned by 4242)", error_code::AccessDenied},
      {t + "/pub/none/sub", {}, "No such file or directory", error_code::PathNotFound},
      {t + "/top.tmp", {}, "Not a directory", error_code::PathNotFound},
      {t + "/pub/loop", {}, "Too many levels of symbolic links", error_code::PathNotFound},
      // Relative to the working directory (the top), spelled as given.
      {"pub/rootlink", {"keep.tmp"}, "", 0},
      {"./pub//cache/", {}, "unsafe link pub/cache (owned by 4242)", error_code::AccessDenied},
  };
  CurrentDirectory here(t);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    SearchRequest request;
    request.pattern = "*.tmp";
    SearchError failure;
    auto search = files.Open(c.directory, request, failure);
    if (c.reason.empty()) {
      ASSERT_TRUE(search) << failure.reason;
      EXPECT_EQ(Names(*search), c.names);
    } else {
      EXPECT_FALSE(search);
      EXPECT_EQ(failure.reason, c.reason);
      EXPECT_EQ(failure.code, c.code);
    }
  }
}

}  // namespace
}  // namespace vorlix
