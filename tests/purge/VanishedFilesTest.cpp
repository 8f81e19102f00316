// A file that another process removed (or replaced) before the run's own
// deletion, on the in-memory platform: no halt, no refusal, no notice and no
// effect on the status in every mode; it counts as matched but not erased,
// -v lists nothing for it and --json records it as vanished. A directory
// removed after the walk listed it is passed over without a word.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/platform/RecordSink.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/PurgeRig.h"

namespace vorlix {
namespace {

struct Rig : testsupport::PurgeRig {
  // The rows that begin with `lead`.
  std::vector<std::string> RowsStarting(std::string_view lead) const {
    std::vector<std::string> found;
    for (const std::string& row : Rows())
      if (row.rfind(lead, 0) == 0) found.push_back(row);
    return found;
  }
};

std::string Record(const std::string& path, int size, const std::string& action) {
  return R"({"type":"file","path":")" + path + R"(","size":)" + std::to_string(size) +
         R"(,"date":"1993-03-07","action":")" + action + "\"}";
}

TEST(VanishedFiles, AFileTakenByAnotherProcessIsPassedOverInEveryMode) {
  struct Case {
    const char* what;
    RunOptions options;
    const char* flag;
    std::string keys;
    // Another file stands at the name by then, rather than none. (In
    // automatic mode the look that judged the file is its check.)
    bool replaced;
    std::vector<std::string> listed;   // rows that begin with "Erased "
    std::vector<std::string> records;  // with --json
  };
  RunOptions verbose;
  verbose.verbose = true;
  RunOptions json;
  json.json = true;
  RunOptions keepGoing;
  keepGoing.keepGoing = true;
  keepGoing.verbose = true;
  RunOptions recursive;
  recursive.recursive = true;
  const std::vector<std::string> records{Record("a.tmp", 10, "erased"), Record("b.tmp", 20, "vanished"),
                                         Record("c.tmp", 30, "erased"),
                                         R"({"type":"summary","matches":3,"erased":2,"bytes":40,"status":0})"};
  const std::vector<std::string> listed{"Erased a.tmp [03/07/1993] (10)", "Erased c.tmp [03/07/1993] (30)"};
  const std::vector<Case> cases{
      {"plain", {}, "A", "Y", false, {}, {}},
      {"-r", recursive, "A", "Y", false, {}, {}},
      {"-v", verbose, "A", "Y", false, listed, {}},
      {"--json", json, "A", "Y", false, {}, records},
      {"-k -v", keepGoing, "A", "Y", false, listed, {}},
      {"manual", {}, "M", "yyy", false, {}, {}},
      {"manual, replaced", {}, "M", "yyy", true, {}, {}},
      {"manual with -v", verbose, "M", "yyy", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.Old(".", "a.tmp", 10);
    rig.Old(".", "b.tmp", 20);
    rig.Old(".", "c.tmp", 30);
    rig.files.BeforeDelete = [&](const FoundFile& file) {
      if (file.name != "b.tmp") return;
      rig.files.RemoveFile(".", "b.tmp");
      if (c.replaced) rig.files.AddFile(".", MemoryFile{"b.tmp", 99, 2026, 12, 22});
    };
    rig.keys.Type(c.keys);
    EXPECT_EQ(rig.Run(c.options, {"*.tmp", "12/31/2000", c.flag}), 0);
    EXPECT_EQ(rig.files.Deleted, (std::vector<std::string>{"./a.tmp", "./c.tmp"}));
    // A new file under the name is not the one judged: it stays.
    EXPECT_EQ(rig.files.Exists(".", "b.tmp"), c.replaced);
    const std::vector<std::string> rows = rig.Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2], "Total Matches Found: 3   Total Files Erased: 2");
    EXPECT_EQ(rows.back(), "Total Space Freed: 40 Bytes");
    EXPECT_EQ(rig.RowsStarting("vorlix:"), std::vector<std::string>{});
    EXPECT_EQ(rig.RowsStarting("Error"), std::vector<std::string>{});
    EXPECT_EQ(rig.RowsStarting("Erased "), c.listed);
    // Manual mode: the answer stays as given.
    if (c.flag == std::string("M")) {
      EXPECT_EQ(rig.RowsStarting("Erase b.tmp").front().substr(0, 30), "Erase b.tmp [03/07/1993] ? Yes");
    }
    EXPECT_EQ(rig.records.lines, c.records);
  }
}

TEST(VanishedFiles, ADirectoryRemovedAfterTheWalkListedItIsNoFailure) {
  Rig rig;
  rig.Old(".", "a.tmp", 10);
  rig.Old("gone", "x.tmp", 1);
  rig.Old("kept", "y.tmp", 2);
  // What Enter says of a directory that went, or is another, since the listing.
  rig.files.FailingDirectories["gone"] = SearchError{"No such file or directory", 2};
  rig.keys.Type("Y");
  RunOptions options;
  options.recursive = true;
  EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), 0);
  EXPECT_EQ(rig.files.Deleted, (std::vector<std::string>{"./a.tmp", "kept/y.tmp"}));
  EXPECT_EQ(rig.RowsStarting("vorlix:"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vorlix
