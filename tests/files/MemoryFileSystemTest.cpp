// The in-memory file system lists and deletes by the same rules as the real
// one, and its hooks do what tests of the layers above rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/memory/MemoryFileSystem.h"

namespace vorlix {
namespace {

// Reads the search to its end, so a later Next on the same search has nothing left to give. The
// order of the names is kept, which lets callers check sorting as well as content.
std::vector<std::string> Names(DirectorySearch& search) {
  std::vector<std::string> names;
  FoundFile entry;
  while (search.Next(entry)) names.push_back(entry.name);
  return names;
}

TEST(MemoryFileSystem, ListsRegularVisibleMatchingFilesInByteOrder) {
  MemoryFileSystem fs;
  for (const char* name : {"b.tmp", "A.TMP", "c.txt", ".h.tmp", "README"}) fs.AddFile(".", MemoryFile{name});
  // The name matches *.tmp, so only the final false, which marks it as not a regular file, keeps
  // it out of the lists below.
  fs.AddFile(".", MemoryFile{"dir.tmp", 0, 1994, 1, 1, false, false});
  fs.AddFile("sub", MemoryFile{"s.tmp", 1234, 1993, 3, 7, true});
  struct Case {
    std::string mask;
    std::vector<std::string> names;
  };
  // Byte order puts capitals first, so README comes before b.tmp. "*.*" also takes names without a
  // dot, and "?.TXT" finds c.txt because case is ignored.
  const std::vector<Case> cases = {
      {"*.tmp", {"A.TMP", "b.tmp"}},
      {"*.*", {"A.TMP", "README", "b.tmp", "c.txt"}},
      {"?.TXT", {"c.txt"}},
      {"sub/*.tmp", {"s.tmp"}},
      {"sub/*.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    auto search = fs.Search(c.mask);
    ASSERT_TRUE(search);
    EXPECT_EQ(Names(*search), c.names);
  }
  auto search = fs.Search("sub/s.tmp");
  FoundFile entry;
  ASSERT_TRUE(search->Next(entry));
  EXPECT_EQ(entry.size, 1234u);
  // Packs the date into one number: 1993 * 10000 + 3 * 100 + 7 = 19930307.
  EXPECT_EQ(entry.year * 10000 + entry.month * 100 + entry.day, 19930307);
}

TEST(MemoryFileSystem, MissingDirectoryOrFailedSearchGiveNothing) {
  MemoryFileSystem fs;
  fs.AddFile(".", MemoryFile{"a.tmp"});
  EXPECT_EQ(fs.Search("missing/*.tmp"), nullptr);
  // The same directory holds a matching a.tmp, so the null comes from the hook alone.
  fs.FailSearch = true;
  EXPECT_EQ(fs.Search("*.tmp"), nullptr);
}

TEST(MemoryFileSystem, DeletionCodes) {
  struct Case {
    const char* what;
    MemoryFile file;
    void (*prepare)(MemoryFileSystem&);
    std::uint16_t code;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"writable", MemoryFile{"a.tmp"}, [](MemoryFileSystem&) {}, 0, false},
      {"read-only", MemoryFile{"a.tmp", 0, 1994, 1, 1, true}, [](MemoryFileSystem&) {}, 5, true},
      {"removed behind the scan",
       MemoryFile{"a.tmp"},
       [](MemoryFileSystem& fs) {
         fs.BeforeDelete = [&fs](const FoundFile& f) { fs.RemoveFile(".", f.name); };
       },
       2, false},
      {"replaced behind the scan",
       MemoryFile{"a.tmp"},
       [](MemoryFileSystem& fs) {
         // The new file has the same name but is not the one listed, so deletion reports 2 and
         // leaves it in place.
         fs.BeforeDelete = [&fs](const FoundFile& f) { fs.AddFile(".", MemoryFile{f.name}); };
       },
       2, true},
      {"busy", MemoryFile{"a.tmp"}, [](MemoryFileSystem& fs) { fs.DeleteFailures["a.tmp"] = 32; }, 32, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.AddFile(".", c.file);
    auto search = fs.Search("*.tmp");
    FoundFile entry;
    ASSERT_TRUE(search->Next(entry));
    // Must follow Next: the entry has to be listed before the file changes behind it.
    c.prepare(fs);
    EXPECT_EQ(search->Delete(entry), c.code);
    EXPECT_EQ(fs.Exists(".", "a.tmp"), c.kept);
    EXPECT_EQ(fs.Deleted, c.code == 0 ? std::vector<std::string>{"./a.tmp"} : std::vector<std::string>{});
  }
}

TEST(MemoryFileSystem, DeletesOnlyListedFilesOfTheSearchedDirectory) {
  MemoryFileSystem fs;
  fs.AddFile("sub", MemoryFile{"a.tmp"});
  fs.AddFile("sub", MemoryFile{"b.txt"});
  fs.AddFile(".", MemoryFile{"a.tmp"});
  auto search = fs.Search("sub/*.tmp");
  FoundFile entry;
  ASSERT_TRUE(search->Next(entry));
  FoundFile unlisted = entry;
  unlisted.name = "b.txt";
  FoundFile withSlash = entry;
  // From sub this path would lead to the a.tmp in ".", which exists, so the 2 shows that the name
  // itself is refused.
  withSlash.name = "../a.tmp";
  EXPECT_EQ(search->Delete(unlisted), 2);
  EXPECT_EQ(search->Delete(withSlash), 2);
  EXPECT_EQ(search->Delete(entry), 0);
  EXPECT_EQ(fs.Deleted, std::vector<std::string>{"sub/a.tmp"});
  EXPECT_TRUE(fs.Exists(".", "a.tmp"));
  EXPECT_TRUE(fs.Exists("sub", "b.txt"));
}

}  // namespace
}  // namespace vorlix
