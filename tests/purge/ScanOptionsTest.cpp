// What the scan's options show, on the in-memory platform: the dry run's
// listing, its halt line and totals; -v's listing under the running count;
// -k's refusals; the walk's notices; totals past 16 bits; the options in a
// run started from the entry form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "common/errors/ErrorMessages.h"
#include "common/keyboard/KeyCodes.h"
#include "common/platform/RecordSink.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/PurgeRig.h"

namespace vorlix {
namespace {

// Adds to the shared purge rig a reading of the screen as a list of rows, so that a test can
// compare the whole end of a report with one vector and any stray row between or after the
// expected ones fails it.
struct Rig : testsupport::PurgeRig {
  // The rows from the one that starts with `first`, blanks at their ends cut,
  // up to the last row with text.
  std::vector<std::string> RowsFrom(std::string_view first) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.Rows(); ++row) {
      std::string text = screen.RowText(row);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      // Rows are skipped only until the first match. From then on every row is kept, blank ones
      // too, so an empty line inside a report shows up in the comparison. The result is empty when
      // no row starts with `first`.
      if (rows.empty() && text.rfind(first, 0) != 0) continue;
      rows.push_back(text);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
};

// "f00042.tmp": names in byte order as in number order.
std::string NumberedName(int number) {
  char name[32];
  // Five digits cover the largest number used here, 10001. With six the two orders would part:
  // "f100000.tmp" sorts before "f99999.tmp".
  std::snprintf(name, sizeof name, "f%05d.tmp", number);
  return name;
}

TEST(ScanOptions, TheDryRunListsWhatWouldGoAndWhereTheRunWouldHalt) {
  Rig rig;
  rig.Old(".", "a.tmp", 10);
  // The last argument makes the file one whose deletion is refused, with error 5 as the expected
  // rows show.
  rig.Old(".", "m.tmp", 20, true);
  rig.Old(".", "z.tmp", 30);
  rig.files.AddFile(".", MemoryFile{"new.tmp", 5, 2026, 12, 1});
  rig.keys.Type("Y");
  RunOptions options;
  options.dryRun = true;
  // The dry run returns the code that the real run would halt with. The refused file counts as a
  // match but not as erased, and z.tmp is never reached: 2 matches, 1 file, 10 bytes.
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
  // Manual mode, yet one key is typed for three files: a dry run puts no question between its
  // rows. `options` still has dryRun set from the run above.
  EXPECT_EQ(kept.Run(options, {"*.tmp", "12/31/2000", "M"}), 5);
  EXPECT_EQ(kept.RowsFrom("Would erase"),
            (std::vector<std::string>{
                "Would erase a.tmp [03/07/1993] (10)", "vorlix: not erased: m.tmp: error 5, File access denied",
                "Would erase z.tmp [03/07/1993] (30)", "Total Matches Found: 3   Files That Would Be Erased: 2",
                "Space That Would Be Freed: 40 Bytes", "Dry run: no file was erased."}));
  EXPECT_TRUE(kept.files.Deleted.empty());
}

TEST(ScanOptions, VerboseListsEachErasedFileAboveTheRunningCount) {
  Rig rig;
  rig.Old(".", "a.tmp", 10);
  // The line break in the name must take a single cell of the row. Written as a real line break,
  // it would split the listing and push the count out of place.
  rig.Old(".", "b\nc.tmp", 200);
  rig.Old(".", "d.tmp", 3000);
  rig.keys.Type("Y");
  RunOptions options;
  options.verbose = true;
  // The count as it stands after the last file, before the report.
  std::vector<std::string> beforeReport;
  // The hook runs before d.tmp is deleted, so the count still stands at 2. Only one count row is
  // expected below the two listed files: each new listing line takes over the row of the count,
  // which moves down.
  rig.files.BeforeDelete = [&](const FoundFile& f) {
    if (f.name == "d.tmp") beforeReport = rig.RowsFrom("Erased");
  };
  EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), 0);
  EXPECT_EQ(beforeReport, (std::vector<std::string>{"Erased a.tmp [03/07/1993] (10)",
                                                    "Erased b\nc.tmp [03/07/1993] (200)", "Total Matches Found: 2"}));
  // The last count is completed in place into the totals line, with no row of its own left behind.
  // The space is 10 + 200 + 3000 = 3210.
  EXPECT_EQ(
      rig.RowsFrom("Erased"),
      (std::vector<std::string>{"Erased a.tmp [03/07/1993] (10)", "Erased b\nc.tmp [03/07/1993] (200)",
                                "Erased d.tmp [03/07/1993] (3000)", "Total Matches Found: 3   Total Files Erased: 3",
                                "Total Space Freed: 3210 Bytes"}));
}

TEST(ScanOptions, KeepGoingReportsEachRefusalAndEndsWithTheFirstCode) {
  struct Case {
    const char* flag;
    // Automatic mode takes one answer for the whole run; manual mode takes one for each of the
    // four files, the refused ones included.
    std::string keys;
  };
  for (const Case& c : {Case{"A", "Y"}, Case{"M", "yyyy"}}) {
    SCOPED_TRACE(c.flag);
    Rig rig;
    rig.Old(".", "a.tmp", 10);
    rig.Old(".", "m.tmp", 20, true);
    rig.Old(".", "q.tmp", 40);
    rig.Old(".", "z.tmp", 30);
    // A second refusal with another code, 32, tells the first code from the last: the run must end
    // with the 5 of m.tmp, which comes earlier.
    rig.files.DeleteFailures["q.tmp"] = error_code::SharingViolation;
    rig.keys.Type(c.keys);
    RunOptions options;
    options.keepGoing = true;
    EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", c.flag}), error_code::AccessDenied);
    EXPECT_EQ(rig.files.Deleted, (std::vector<std::string>{"./a.tmp", "./z.tmp"}));
    const std::vector<std::string> rows = rig.RowsFrom("vorlix: not erased: m.tmp");
    // Needed before the index below: with fewer than two rows, the unsigned size() - 2 would wrap
    // around.
    ASSERT_GE(rows.size(), 2u);
    std::vector<std::string> refusals;
    // Other rows, such as the questions of manual mode, can stand between the refusals, so only
    // the refusal lines are compared.
    for (const std::string& row : rows)
      if (row.rfind("vorlix: not erased: ", 0) == 0) refusals.push_back(row);
    EXPECT_EQ(refusals, (std::vector<std::string>{"vorlix: not erased: m.tmp: error 5, File access denied",
                                                  "vorlix: not erased: q.tmp: error 32, " + ErrorMessage(32)}));
    // Refused files count as matches but add no space: a.tmp and z.tmp give 10 + 30 = 40.
    EXPECT_EQ(rows[rows.size() - 2], "Total Matches Found: 4   Total Files Erased: 2");
    EXPECT_EQ(rows.back(), "Total Space Freed: 40 Bytes");
  }
}

TEST(ScanOptions, TheWalkGoesOnPastADirectoryThatCannotBeSearchedAndCountsPast16Bits) {
  Rig rig;
  rig.files.AddDirectory(".");
  rig.Old("a", "x.tmp", 1);
  rig.Old("b", "y.tmp", 1);
  // This directory's code becomes the status of the run, though keepGoing is not set and all the
  // other directories are still searched.
  rig.files.FailingDirectories["a"] = SearchError{"Permission denied", 5};
  // Four directories of 9,000 matches each: more than 16 bits count.
  for (const char* directory : {"c", "c/d", "e", "f"})
    for (int i = 0; i < 9000; ++i) rig.Old(directory, NumberedName(i), 1);
  rig.keys.Type("Y");
  RunOptions options;
  options.recursive = true;
  EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), error_code::AccessDenied);
  EXPECT_FALSE(rig.files.Exists("b", "y.tmp"));
  EXPECT_TRUE(rig.files.Exists("a", "x.tmp"));
  EXPECT_EQ(rig.RowsFrom("vorlix: cannot search a:").front(), "vorlix: cannot search a: Permission denied");
  // The 4 * 9,000 files and b/y.tmp make 36,001, above 32,767, the largest signed 16-bit number.
  // Each file has one byte, so the space freed is the same number. 9,000 a directory stays below
  // the entry limit, which would otherwise cut the count.
  const std::vector<std::string> rows = rig.RowsFrom("Total Matches Found: 36001");
  EXPECT_EQ(rows, (std::vector<std::string>{"Total Matches Found: 36001   Total Files Erased: 36001",
                                            "Total Space Freed: 36001 Bytes"}));
}

TEST(ScanOptions, EachDirectoryOfAWalkHasItsOwnEntryLimit) {
  Rig rig;
  rig.files.AddDirectory(".");
  for (int i = 0; i < 10002; ++i) rig.Old("big", NumberedName(i), 1);
  rig.Old("small", "s.tmp", 1);
  rig.keys.Type("Y");
  RunOptions options;
  options.recursive = true;
  // Reaching the limit is only a notice: the status stays 0.
  EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), 0);
  EXPECT_FALSE(rig.files.Exists("small", "s.tmp"));
  // The limit counts entries, and two of the 10,001 searched in big are not its numbered files, so
  // 9,999 of the 10,002 go. The one added is small/s.tmp, found although big had used up its own
  // limit.
  EXPECT_EQ(rig.files.Deleted.size(), 9999u + 1u);
  EXPECT_FALSE(rig.RowsFrom("vorlix: only the first 10,001 entries of big were searched;").empty());
}

TEST(ScanOptions, ARunFromTheEntryFormTakesTheOptions) {
  Rig rig;
  rig.Old(".", "a.tmp", 10);
  rig.Old("sub", "b.tmp", 20);
  // The form's defaults ("*.*", today, Y) accepted at once; then the
  // confirmation.
  rig.keys.Extended(Scan::PgDn);
  rig.keys.Type("Y");
  RunOptions options;
  options.dryRun = true;
  options.recursive = true;
  // The empty parameter list is what brings up the entry form; dryRun and recursive must still
  // hold for the run that it starts.
  EXPECT_EQ(rig.Run(options, {}), 0);
  EXPECT_TRUE(rig.files.Deleted.empty());
  EXPECT_EQ(rig.RowsFrom("Would erase"),
            (std::vector<std::string>{"Would erase a.tmp [03/07/1993] (10)", "Would erase sub/b.tmp [03/07/1993] (20)",
                                      "",  // the form's run leaves a line before its report
                                      "Total Matches Found: 2   Files That Would Be Erased: 2",
                                      "Space That Would Be Freed: 30 Bytes", "Dry run: no file was erased."}));
}

// Whichever way the scan ends, the summary is the last record, with the
// run's status, after the records of the files and notices before it.
TEST(ScanOptions, TheSummaryRecordComesLastOnEveryEnd) {
  struct Case {
    const char* what;
    bool dryRun;
    bool failSearch;
    std::vector<std::string> records;
    int status;
  };
  // Left open after "action":" so that each case can close it with its own word, "erased" or
  // "would-erase".
  const std::string a = R"({"type":"file","path":"a.tmp","size":10,"date":"1993-03-07","action":")";
  const std::string m = R"({"type":"file","path":"m.tmp","size":20,"date":"1993-03-07","action":"refused","code":5})";
  // In each case the same status is expected from the run and in its summary. After a halt z.tmp
  // has no record. A dry run counts in "erased" what would have gone, and "dry_run":true marks the
  // difference.
  const std::vector<Case> cases{
      {"the search cannot start", false, true,
       {R"({"type":"notice","text":"vorlix: cannot search .: Permission denied"})",
        R"({"type":"summary","matches":0,"erased":0,"bytes":0,"status":5})"},
       5},
      {"a halt", false, false,
       {a + "erased\"}", m, R"({"type":"summary","matches":2,"erased":1,"bytes":10,"status":5})"}, 5},
      {"a dry run's halt", true, false,
       {a + "would-erase\"}", m,
        R"({"type":"summary","matches":2,"erased":1,"bytes":10,"status":5,"dry_run":true})"},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.Old(".", "a.tmp", 10);
    rig.Old(".", "m.tmp", 20, true);
    rig.Old(".", "z.tmp", 30);
    rig.files.FailSearch = c.failSearch;
    rig.keys.Type("Y");
    RunOptions options;
    options.json = true;
    options.dryRun = c.dryRun;
    EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), c.status);
    // Comparing the whole list also checks the order, and that nothing follows the summary.
    EXPECT_EQ(rig.records.lines, c.records);
  }
  // No file old enough: the summary alone, with the status of that end.
  Rig none;
  // Dated after the 12/31/2000 given below, so nothing matches, and the run ends with status 1
  // instead of 0.
  none.files.AddFile(".", MemoryFile{"new.tmp", 5, 2026, 12, 1});
  none.keys.Type("Y");
  RunOptions options;
  options.json = true;
  EXPECT_EQ(none.Run(options, {"*.tmp", "12/31/2000", "A"}), 1);
  EXPECT_EQ(none.records.lines,
            std::vector<std::string>{R"({"type":"summary","matches":0,"erased":0,"bytes":0,"status":1})"});
}

}  // namespace
}  // namespace vorlix
