// What the scan's options show, on the in-memory platform: the dry run's
// listing, its halt line and totals; -v's listing under the running count;
// -k's refusals; the walk's notices; totals past 16 bits; the options in a
// run started from the entry form.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "common/platform/RecordSink.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix {
namespace {

struct Rig : MemoryPlatform {
  Rig() : MemoryPlatform(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}) {}
  int Run(const RunOptions& options, const std::vector<std::string>& params) {
    Runtime rt(Services());
    PurgeProgram program(rt);
    program.Options = options;
    return rt.Run([&] { program.Main(params); });
  }
  // The rows from the one that starts with `first`, blanks at their ends cut,
  // up to the last row with text.
  std::vector<std::string> RowsFrom(std::string_view first) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.Rows(); ++row) {
      std::string text = screen.RowText(row);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (rows.empty() && text.rfind(first, 0) != 0) continue;
      rows.push_back(text);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  void Old(const std::string& directory, const std::string& name, std::uint64_t size, bool readOnly = false) {
    files.AddFile(directory, MemoryFile{name, size, 1993, 3, 7, readOnly});
  }
};

TEST(ScanOptions, TheDryRunListsWhatWouldGoAndWhereTheRunWouldHalt) {
  Rig rig;
  rig.Old(".", "a.tmp", 10);
  rig.Old(".", "m.tmp", 20, true);
  rig.Old(".", "z.tmp", 30);
  rig.files.AddFile(".", MemoryFile{"new.tmp", 5, 2026, 12, 1});
  rig.keys.Type("Y");
  RunOptions options;
  options.dryRun = true;
  EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), 5);
  EXPECT_EQ(rig.RowsFrom("Would erase"),
            (std::vector<std::string>{"Would erase a.tmp [03/07/1993] (10)",
                                      "The run would halt at m.tmp: error 5, File access denied",
                                      "Total Matches Found: 2   Files That Would Be Erased: 1",
                                      "Space That Would Be Freed: 10 Bytes", "Dry run: no file was erased."}));
  EXPECT_TRUE(rig.files.Deleted.empty());
  // With -k it goes on past the refusal, as the run would.
  Rig kept;
  kept.Old(".", "a.tmp", 10);
  kept.Old(".", "m.tmp", 20, true);
  kept.Old(".", "z.tmp", 30);
  kept.keys.Type("Y");
  options.keepGoing = true;
  EXPECT_EQ(kept.Run(options, {"*.tmp", "12/31/2000", "M"}), 5);
  EXPECT_EQ(kept.RowsFrom("Would erase"),
            (std::vector<std::string>{"Would erase a.tmp [03/07/1993] (10)",
                                      "vorlix: not erased: m.tmp: error 5, File access denied",
                                      "Would erase z.tmp [03/07/1993] (30)",
                                      "Total Matches Found: 3   Files That Would Be Erased: 2",
                                      "Space That Would Be Freed: 40 Bytes", "Dry run: no file was erased."}));
  EXPECT_TRUE(kept.files.Deleted.empty());
}
}  // namespace
}  // namespace vorlix
