// Deleting the entry just handed out on the strength of the look that judged
// it, on real temporary directories: that look decides type and read-only
// mark as the re-check would, and it stands in for the re-check only for the
// entry it was taken for, once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors/ErrorCodes.h"
#include "linux/system/LinuxFileSystem.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::EntryExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::vector<std::string> Names(DirectorySearch& search) {
  std::vector<std::string> names;
  FoundFile entry;
  while (search.Next(entry)) names.push_back(entry.name);
  return names;
}

TEST(JudgedDeletion, TheLookAtItsTurnDecidesWhatIsHandedOutAndWhatMayGo) {
  // Each change is made after the directory was listed and before the
  // entry's turn: the look then sees the file as it is now.
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
    bool handedOut;
    std::uint16_t code;       // of DeleteJudged, when handed out
    const char* leftContent;  // what then stands at the name; nullptr: nothing
  };
  const std::vector<Case> cases = {
      {"unchanged", [](const TempDir&) {}, true, 0, nullptr},
      {"made read-only", [](const TempDir& d) { ::chmod((d / "a.tmp").c_str(), 0444); }, true, error_code::AccessDenied, "old"},
      {"replaced by a read-only file",
       [](const TempDir& d) {
         WriteFile(d / "new", "new");
         ::chmod((d / "new").c_str(), 0400);
         ::rename((d / "new").c_str(), (d / "a.tmp").c_str());
       },
       true, error_code::AccessDenied, "new"},
      {"replaced by a link to a writable file",
       [](const TempDir& d) {
         ::rename((d / "a.tmp").c_str(), (d / "moved").c_str());
         ::symlink("moved", (d / "a.tmp").c_str());
       },
       false, 0, "old"},
      {"replaced by a directory",
       [](const TempDir& d) {
         ::unlink((d / "a.tmp").c_str());
         ::mkdir((d / "a.tmp").c_str(), 0755);
       },
       false, 0, nullptr},
      {"replaced by a pipe",
       [](const TempDir& d) {
         ::unlink((d / "a.tmp").c_str());
         ::mkfifo((d / "a.tmp").c_str(), 0644);
       },
       false, 0, nullptr},
      {"removed", [](const TempDir& d) { ::unlink((d / "a.tmp").c_str()); }, false, 0, nullptr},
  };
  LinuxFileSystem fileSystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    WriteFile(d / "a.tmp", "old");
    auto search = fileSystem.Search(d / "*.tmp");
    ASSERT_TRUE(search);
    c.change(d);
    FoundFile entry;
    ASSERT_EQ(search->Next(entry), c.handedOut);
    if (c.handedOut) {
      EXPECT_EQ(search->DeleteJudged(entry), c.code);
    }
    if (c.leftContent != nullptr) {
      EXPECT_EQ(ReadFile(d / "a.tmp"), c.leftContent);
    } else if (c.code == 0) {
      EXPECT_TRUE(!c.handedOut || !EntryExists(d / "a.tmp"));
    }
    if (EntryExists(d / "moved")) {
      EXPECT_EQ(ReadFile(d / "moved"), "old");
    }
  }
}

TEST(JudgedDeletion, AnyEntryButTheOneJustJudgedIsCheckedAgain) {
  struct Case {
    const char* what;
    // Runs with a.tmp and b.tmp listed and the search open; returns the
    // code of the DeleteJudged under test. A file "new" replaces a.tmp.
    std::function<std::uint16_t(DirectorySearch&, const TempDir&)> run;
  };
  auto replaceA = [](const TempDir& d) {
    WriteFile(d / "new", "new");
    ::rename((d / "new").c_str(), (d / "a.tmp").c_str());
  };
  const std::vector<Case> cases = {
      {"an earlier entry, after the next was handed out",
       [&](DirectorySearch& s, const TempDir& d) {
         FoundFile a, b;
         s.Next(a);
         s.Next(b);
         replaceA(d);
         return s.DeleteJudged(a);
       }},
      {"the same entry a second time, after it was deleted",
       [&](DirectorySearch& s, const TempDir& d) {
         FoundFile a;
         s.Next(a);
         EXPECT_EQ(s.DeleteJudged(a), 0);
         replaceA(d);
         return s.DeleteJudged(a);
       }},
      {"the entry after a re-checked deletion was refused",
       [&](DirectorySearch& s, const TempDir& d) {
         FoundFile a;
         s.Next(a);
         ::chmod((d / "a.tmp").c_str(), 0444);
         EXPECT_EQ(s.Delete(a), error_code::AccessDenied);
         replaceA(d);
         return s.DeleteJudged(a);
       }},
      {"an entry of the right name with another identity",
       [&](DirectorySearch& s, const TempDir& d) {
         FoundFile a;
         s.Next(a);
         replaceA(d);
         a.inode += 1;
         return s.DeleteJudged(a);
       }},
      {"a name the search has not handed out yet",
       [&](DirectorySearch& s, const TempDir& d) {
         FoundFile a;
         s.Next(a);
         replaceA(d);
         FoundFile b = a;
         b.name = "b.tmp";
         return s.DeleteJudged(b);
       }},
      {"the last entry, once the search is exhausted",
       [&](DirectorySearch& s, const TempDir& d) {
         FoundFile a, b, none;
         s.Next(a);
         s.Next(b);
         EXPECT_FALSE(s.Next(none));
         WriteFile(d / "new", "new");
         ::rename((d / "new").c_str(), (d / "b.tmp").c_str());
         return s.DeleteJudged(b);
       }},
  };
  LinuxFileSystem fileSystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    WriteFile(d / "a.tmp", "old");
    WriteFile(d / "b.tmp", "old");
    auto search = fileSystem.Search(d / "*.tmp");
    ASSERT_TRUE(search);
    EXPECT_EQ(c.run(*search, d), error_code::FileNotFound);
    // Nothing the test put in place was deleted.
    for (const char* name : {"a.tmp", "b.tmp"}) {
      EXPECT_TRUE(EntryExists(d / name)) << name;
    }
  }
}

TEST(JudgedDeletion, ARunOfJudgedDeletionsKeepsToTheListedDirectory) {
  // The searched directory is moved away and another takes its name half-way
  // through: every deletion still acts on the directory that was listed.
  TempDir d;
  ASSERT_EQ(::mkdir((d / "sub").c_str(), 0755), 0);
  for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) WriteFile(d / "sub/" + name);
  LinuxFileSystem fileSystem;
  auto search = fileSystem.Search(d / "sub/*.tmp");
  ASSERT_TRUE(search);
  FoundFile entry;
  ASSERT_TRUE(search->Next(entry));
  EXPECT_EQ(search->DeleteJudged(entry), 0);
  ASSERT_EQ(::rename((d / "sub").c_str(), (d / "moved").c_str()), 0);
  ASSERT_EQ(::mkdir((d / "sub").c_str(), 0755), 0);
  for (const char* name : {"b.tmp", "c.tmp"}) WriteFile(d / "sub/" + name);
  while (search->Next(entry)) EXPECT_EQ(search->DeleteJudged(entry), 0) << entry.name;
  auto left = fileSystem.Search(d / "moved/*");
  ASSERT_TRUE(left);
  EXPECT_EQ(Names(*left), std::vector<std::string>{});
  auto kept = fileSystem.Search(d / "sub/*");
  ASSERT_TRUE(kept);
  EXPECT_EQ(Names(*kept), (std::vector<std::string>{"b.tmp", "c.tmp"}));
}

}  // namespace
}  // namespace vorlix
