// The promises of every FileSystem (FileSystem.h), as a typed test suite
// that the tests of each file system instantiate with a Place of their own:
// which entries a search lists and how, and that a deletion acts only on a
// file the search listed, as the search saw it, in the directory it searched.
//
// A Place holds the file system and the directories it searches:
//   FileSystem& Files();
//   std::string Mask(dir, pattern);           // "." is the top directory
//   void Add(dir, name, PlacedFile);          // the directory is made as needed
//   void Remove(dir, name);                   // as another process would
//   void Replace(dir, name);                  // another file under the name
//   bool Exists(dir, name);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "common/platform/FileSystem.h"

namespace vorlix::testsupport {

struct PlacedFile {
  std::uint64_t size = 4;
  int year = 1994;  // the local date of its last change
  int month = 1;
  int day = 1;
  bool readOnly = false;
  bool regular = true;  // false: a directory of that name
};

inline std::vector<std::string> Names(DirectorySearch& search) {
  std::vector<std::string> names;
  FoundFile entry;
  while (search.Next(entry)) names.push_back(entry.name);
  return names;
}

template <typename Place>
class FileSystemContract : public testing::Test {
 protected:
  // The first entry of a search that is kept open.
  FoundFile First(const std::string& dir, const std::string& pattern) {
    search = place.Files().Search(place.Mask(dir, pattern));
    FoundFile entry;
    EXPECT_TRUE(search && search->Next(entry)) << pattern;
    return entry;
  }

  Place place;
  std::unique_ptr<DirectorySearch> search;
};

TYPED_TEST_SUITE_P(FileSystemContract);

TYPED_TEST_P(FileSystemContract, ListsTheRegularVisibleMatchingFilesInByteOrder) {
  auto& place = this->place;
  for (const char* name : {"b.tmp", "A.TMP", "c.txt", ".h.tmp", "README"}) place.Add(".", name, PlacedFile{});
  place.Add(".", "dir.tmp", PlacedFile{.regular = false});
  place.Add("sub", "s.tmp", PlacedFile{});
  struct Case {
    std::string dir, pattern;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {".", "*.tmp", {"A.TMP", "b.tmp"}},
      {".", "*.*", {"A.TMP", "README", "b.tmp", "c.txt"}},
      {".", "?.TXT", {"c.txt"}},
      {".", ".*", {}},
      {"sub", "*.tmp", {"s.tmp"}},
      {"sub", "*.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir + "/" + c.pattern);
    auto found = place.Files().Search(place.Mask(c.dir, c.pattern));
    ASSERT_TRUE(found);
    EXPECT_EQ(Names(*found), c.names);
  }
}

TYPED_TEST_P(FileSystemContract, AnEntryCarriesItsSizeAndLocalDate) {
  this->place.Add("sub", "s.tmp", PlacedFile{.size = 1234, .year = 1993, .month = 3, .day = 7});
  const FoundFile entry = this->First("sub", "s.tmp");
  EXPECT_EQ(entry.name, "s.tmp");
  EXPECT_EQ(entry.size, 1234u);
  EXPECT_EQ(entry.year * 10000 + entry.month * 100 + entry.day, 19930307);
}

TYPED_TEST_P(FileSystemContract, AMissingDirectoryGivesNoSearch) {
  this->place.Add(".", "a.tmp", PlacedFile{});
  EXPECT_EQ(this->place.Files().Search(this->place.Mask("missing", "*.tmp")), nullptr);
}

TYPED_TEST_P(FileSystemContract, ALimitKeepsTheFirstRegularFilesInNameOrder) {
  auto& place = this->place;
  for (const char* name : {"f9.tmp", "f8.tmp", "f7.tmp", "f6.tmp", "f5.tmp", "f4.tmp", "f3.tmp", "f2.tmp", "f1.tmp"})
    place.Add(".", name, PlacedFile{.regular = name[1] % 2 == 0});  // the odd ones are directories
  auto found = place.Files().Search(place.Mask(".", "*.tmp"), 3);
  ASSERT_TRUE(found);
  EXPECT_EQ(Names(*found), (std::vector<std::string>{"f2.tmp", "f4.tmp", "f6.tmp"}));
}

TYPED_TEST_P(FileSystemContract, DeletionCodes) {
  struct Case {
    const char* what;
    PlacedFile file;
    void (*change)(TypeParam&);  // behind the scan's back, after the search saw the file
    std::uint16_t code;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"writable", PlacedFile{}, [](TypeParam&) {}, error_code::None, false},
      // Tests may run as root, which the kernel would let delete it.
      {"read-only", PlacedFile{.readOnly = true}, [](TypeParam&) {}, error_code::AccessDenied, true},
      {"removed", PlacedFile{}, [](TypeParam& p) { p.Remove(".", "a.tmp"); }, error_code::FileNotFound, false},
      {"replaced by another file", PlacedFile{}, [](TypeParam& p) { p.Replace(".", "a.tmp"); },
       error_code::FileNotFound, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeParam place;
    place.Add(".", "a.tmp", c.file);
    auto found = place.Files().Search(place.Mask(".", "*.tmp"));
    ASSERT_TRUE(found);
    FoundFile entry;
    ASSERT_TRUE(found->Next(entry));
    c.change(place);
    EXPECT_EQ(found->Delete(entry), c.code);
    EXPECT_EQ(place.Exists(".", "a.tmp"), c.kept);
    // A second attempt after a deletion finds the file gone.
    if (c.code == error_code::None) {
      EXPECT_EQ(found->Delete(entry), error_code::FileNotFound);
    }
  }
}

TYPED_TEST_P(FileSystemContract, RefusesWhatTheSearchDidNotListAndKeepsToItsDirectory) {
  auto& place = this->place;
  place.Add("sub", "a.tmp", PlacedFile{});
  place.Add("sub", "b.txt", PlacedFile{});
  place.Add(".", "a.tmp", PlacedFile{});
  const FoundFile entry = this->First("sub", "*.tmp");
  FoundFile unlisted = entry;
  unlisted.name = "b.txt";
  FoundFile withSlash = entry;
  withSlash.name = "../a.tmp";
  FoundFile otherIdentity = entry;
  otherIdentity.inode += 1;
  for (const FoundFile& bad : {unlisted, withSlash, otherIdentity}) {
    SCOPED_TRACE(bad.name);
    EXPECT_EQ(this->search->Delete(bad), error_code::FileNotFound);
  }
  EXPECT_TRUE(place.Exists("sub", "a.tmp"));
  EXPECT_EQ(this->search->Delete(entry), error_code::None);
  EXPECT_FALSE(place.Exists("sub", "a.tmp"));
  EXPECT_TRUE(place.Exists("sub", "b.txt"));
  EXPECT_TRUE(place.Exists(".", "a.tmp"));
}

// The subdirectories a search lists, walked one through the other: visible
// ones in byte order, excluded names (files and directories) left out, each
// entered relative to its parent.
TYPED_TEST_P(FileSystemContract, ListsAndEntersSubdirectoriesLeavingOutTheExcluded) {
  auto& place = this->place;
  place.Add(".", "top.tmp", PlacedFile{});
  place.Add(".", "skip.tmp", PlacedFile{});
  place.Add("zz", "z.tmp", PlacedFile{});
  place.Add("sub", "a.tmp", PlacedFile{});
  place.Add("sub", "b.tmp", PlacedFile{});
  place.Add("sub/deep", "d.tmp", PlacedFile{});
  place.Add("keep", "k.tmp", PlacedFile{});
  place.Add(".hidden", "h.tmp", PlacedFile{});
  const ExcludedNames excluded({"keep", "skip.tmp", "sub/b.tmp"});
  SearchRequest request;
  request.pattern = "*.tmp";
  request.subdirectories = true;
  request.excluded = &excluded;
  SearchError failure;
  auto top = place.Files().Open(SplitMask(place.Mask(".", "x")).directory, request, failure);
  ASSERT_TRUE(top) << failure.reason;
  FoundFile file;
  ASSERT_TRUE(top->Next(file));
  EXPECT_EQ(file.name, "top.tmp");
  EXPECT_FALSE(top->Next(file));
  // Its files let go, the search still walks on.
  top->ReleaseFiles();
  EXPECT_FALSE(top->Next(file));
  EXPECT_EQ(top->Delete(file), error_code::FileNotFound);
  EXPECT_TRUE(place.Exists(".", "top.tmp"));
  std::vector<std::string> walked;
  FoundDirectory directory;
  while (top->NextDirectory(directory)) {
    walked.push_back(directory.name);
    if (directory.name != "sub") continue;
    SearchRequest below = request;
    below.path = "sub";
    auto sub = top->Enter(directory, below, failure);
    ASSERT_TRUE(sub) << failure.reason;
    EXPECT_EQ(Names(*sub), std::vector<std::string>{"a.tmp"});
    FoundDirectory deep;
    ASSERT_TRUE(sub->NextDirectory(deep));
    EXPECT_EQ(deep.name, "deep");
    EXPECT_FALSE(sub->NextDirectory(deep));
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"sub", "zz"}));
  // Without the request a search lists no subdirectory.
  auto plain = place.Files().Search(place.Mask(".", "*.tmp"));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->NextDirectory(directory));
}

// What a preview is told of a file is what the deletion would give, and
// nothing goes.
TYPED_TEST_P(FileSystemContract, CheckDeleteTellsTheCodeWithoutDeleting) {
  auto& place = this->place;
  place.Add(".", "a.tmp", PlacedFile{});
  place.Add(".", "b.tmp", PlacedFile{.readOnly = true});
  auto found = place.Files().Search(place.Mask(".", "*.tmp"));
  ASSERT_TRUE(found);
  FoundFile entry;
  ASSERT_TRUE(found->Next(entry));
  EXPECT_EQ(found->CheckDelete(entry), error_code::None);
  ASSERT_TRUE(found->Next(entry));
  EXPECT_EQ(found->CheckDelete(entry), error_code::AccessDenied);
  EXPECT_TRUE(place.Exists(".", "a.tmp"));
  EXPECT_TRUE(place.Exists(".", "b.tmp"));
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemContract, ListsTheRegularVisibleMatchingFilesInByteOrder,
                            AnEntryCarriesItsSizeAndLocalDate, AMissingDirectoryGivesNoSearch,
                            ALimitKeepsTheFirstRegularFilesInNameOrder, DeletionCodes,
                            RefusesWhatTheSearchDidNotListAndKeepsToItsDirectory,
                            ListsAndEntersSubdirectoriesLeavingOutTheExcluded, CheckDeleteTellsTheCodeWithoutDeleting);

}  // namespace vorlix::testsupport
