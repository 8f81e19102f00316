// EraseFile: a deleted file returns normally with ErrorCode 0, and so does
// one that vanished first (with its code); a refused one ends the program
// with the halt report naming the file, on the in-memory and on the real
// file system.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorReporter.h"
#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/system/LinuxFileSystem.h"
#include "memory/MemoryFileSystem.h"
#include "common/text/TextHelpers.h"
#include "files/EraseFile.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::EntryExists;
using testsupport::TempDir;
using testsupport::WriteFile;

// A screen, a console and an error reporter of their own for each erase.
struct Reporter {
  // The exit status of the halt, or -1 when EraseFile returned (its code in
  // `returned`).
  int Erase(DirectorySearch& search, const FoundFile& file) {
    try {
      returned = EraseFile(search, file, errors);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }
  int returned = -1;
  std::string Row(int row) const { return TrimRight(screen.RowText(row)); }

  TextScreen screen;
  Console console{screen};
  ErrorReporter errors{console};
};

FoundFile First(DirectorySearch& search) {
  FoundFile entry;
  EXPECT_TRUE(search.Next(entry));
  return entry;
}

TEST(EraseFile, DeletedFileReturnsNormally) {
  MemoryFileSystem fs;
  fs.AddFile(".", MemoryFile{"A.TMP"});
  auto search = fs.Search("*.TMP");
  Reporter r;
  EXPECT_EQ(r.Erase(*search, First(*search)), -1);
  EXPECT_EQ(r.returned, 0);
  EXPECT_EQ(r.errors.ErrorCode, 0);
  EXPECT_EQ(fs.Deleted, std::vector<std::string>{"./A.TMP"});
  EXPECT_EQ(r.Row(2), "");
}

TEST(EraseFile, RefusalEndsTheRunWithTheCodeAndTheName) {
  struct Case {
    const char* what;
    MemoryFile file;
    std::uint16_t failure;  // forced by the file system; 0: none
    int status;
    std::string errorLine;
  };
  const std::vector<Case> cases = {
      {"read-only", MemoryFile{"A.TMP", 0, 1994, 1, 1, true}, 0, 5, "Error #   5 (File access denied)"},
      {"busy", MemoryFile{"A.TMP"}, 32, 32, "Error #  32 (File sharing violation)"},
      {"read-only file system", MemoryFile{"A.TMP"}, 19, 19, "Error #  19 (Disk write-protected)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.AddFile(".", c.file);
    if (c.failure != 0) fs.DeleteFailures[c.file.name] = c.failure;
    auto search = fs.Search("*.tmp");
    Reporter r;
    EXPECT_EQ(r.Erase(*search, First(*search)), c.status);
    EXPECT_EQ(r.errors.ErrorCode, c.status);
    EXPECT_EQ(r.errors.ErrorText, "Error erasing A.TMP");
    EXPECT_EQ(r.Row(2), "Program halted.");
    EXPECT_EQ(r.Row(3), c.errorLine);
    EXPECT_EQ(r.Row(4), "Error erasing A.TMP");
    EXPECT_TRUE(fs.Exists(".", "A.TMP"));
  }
}

TEST(EraseFile, NameIsShownInCodePage437AndCut) {
  MemoryFileSystem fs;
  fs.AddFile(".", MemoryFile{"caf\xC3\xA9\xE2\x82\xAC.tmp", 0, 1994, 1, 1, true});  // "café€.tmp"
  auto search = fs.Search("*.tmp");
  Reporter r;
  EXPECT_EQ(r.Erase(*search, First(*search)), 5);
  EXPECT_EQ(r.errors.ErrorText, "Error erasing caf\x82?.tmp");

  MemoryFileSystem longFs;
  const std::string longName(300, 'x');
  longFs.AddFile(".", MemoryFile{longName, 0, 1994, 1, 1, true});
  auto longSearch = longFs.Search("x*");
  Reporter longR;
  EXPECT_EQ(longR.Erase(*longSearch, First(*longSearch)), 5);
  EXPECT_EQ(longR.errors.ErrorText, ("Error erasing " + longName).substr(0, 255));
}

TEST(EraseFile, RealFiles) {
  TempDir dir;
  WriteFile(dir / "A.TMP");
  WriteFile(dir / "B.TMP");
  WriteFile(dir / "C.TMP");
  ASSERT_EQ(::chmod((dir / "B.TMP").c_str(), 0444), 0);
  LinuxFileSystem fs;
  auto search = fs.Search(dir / "*.tmp");
  ASSERT_TRUE(search);

  // A writable file goes.
  Reporter deleted;
  EXPECT_EQ(deleted.Erase(*search, First(*search)), -1);
  EXPECT_EQ(deleted.errors.ErrorCode, 0);
  EXPECT_FALSE(EntryExists(dir / "A.TMP"));

  // A read-only one ends the run and stays (tests may run as root).
  Reporter readOnly;
  EXPECT_EQ(readOnly.Erase(*search, First(*search)), 5);
  EXPECT_EQ(readOnly.Row(3), "Error #   5 (File access denied)");
  EXPECT_EQ(readOnly.Row(4), "Error erasing B.TMP");
  EXPECT_TRUE(EntryExists(dir / "B.TMP"));

  // One that another process removed after the scan is no refusal: code 2,
  // returned without a report.
  const FoundFile c = First(*search);
  ASSERT_EQ(::unlink((dir / "C.TMP").c_str()), 0);
  Reporter gone;
  EXPECT_EQ(gone.Erase(*search, c), -1);
  EXPECT_EQ(gone.returned, 2);
  EXPECT_EQ(gone.errors.ErrorCode, 0);
  EXPECT_EQ(gone.Row(2), "");
}

}  // namespace
}  // namespace vorlix
