// The in-memory file system keeps the promises of every file system (the
// contract suite), and its hooks do what tests of the layers above rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "memory/MemoryFileSystem.h"
#include "support/FileSystemContract.h"

namespace vorlix {
namespace {

using testsupport::PlacedFile;

// Directories are keyed by the mask's directory part as written.
class MemoryPlace {
 public:
  // Hands out the member itself, not a copy, so files placed through Add, Remove or Replace are
  // the ones a search through this reference meets.
  FileSystem& Files() { return files; }
  std::string Mask(const std::string& dir, const std::string& pattern) const {
    return dir == "." ? pattern : dir + "/" + pattern;
  }
  void Add(const std::string& dir, const std::string& name, const PlacedFile& f) {
    files.AddFile(dir, MemoryFile{name, f.size, f.year, f.month, f.day, f.readOnly, f.regular});
  }
  void Remove(const std::string& dir, const std::string& name) { files.RemoveFile(dir, name); }
  // Only the name is given; the size, date and flags are the defaults of MemoryFile, not those of
  // the file placed before.
  void Replace(const std::string& dir, const std::string& name) { files.AddFile(dir, MemoryFile{name}); }
  bool Exists(const std::string& dir, const std::string& name) const { return files.Exists(dir, name); }

  MemoryFileSystem files;
};

}  // namespace

namespace testsupport {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, FileSystemContract, MemoryPlace);
}  // namespace testsupport

namespace {

TEST(MemoryFileSystem, AFailedSearchGivesNothing) {
  MemoryFileSystem fs;
  fs.AddFile(".", MemoryFile{"a.tmp"});
  // Set with a matching file in place, so the null result comes from the hook and not from an
  // empty match.
  fs.FailSearch = true;
  EXPECT_EQ(fs.Search("*.tmp"), nullptr);
}

TEST(MemoryFileSystem, TheDeletionHooksAndTheRecordOfDeletions) {
  struct Case {
    const char* what;
    void (*prepare)(MemoryFileSystem&);
    std::uint16_t code;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"deleted", [](MemoryFileSystem&) {}, error_code::None, false},
      {"removed before the re-check",
       [](MemoryFileSystem& fs) {
         // The hook is kept in the same object it captures by reference, so the reference stays
         // valid for as long as the hook does.
         fs.BeforeDelete = [&fs](const FoundFile& f) { fs.RemoveFile(".", f.name); };
       },
       error_code::FileNotFound, false},
      {"a given failure", [](MemoryFileSystem& fs) { fs.DeleteFailures["a.tmp"] = error_code::SharingViolation; },
       error_code::SharingViolation, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.AddFile(".", MemoryFile{"a.tmp"});
    auto search = fs.Search("*.tmp");
    FoundFile entry;
    ASSERT_TRUE(search->Next(entry));
    // Comes after Next, so the entry is already found when the hooks are set and only Delete can
    // run into them.
    c.prepare(fs);
    EXPECT_EQ(search->Delete(entry), c.code);
    EXPECT_EQ(fs.Exists(".", "a.tmp"), c.kept);
    // The record holds successful deletions only, with the directory in front; a file taken away
    // by RemoveFile or kept by a failure leaves it empty.
    const std::vector<std::string> deleted = c.code == error_code::None ? std::vector<std::string>{"./a.tmp"}
                                                                        : std::vector<std::string>{};
    EXPECT_EQ(fs.Deleted, deleted);
  }
}

}  // namespace
}  // namespace vorlix
