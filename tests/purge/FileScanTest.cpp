// The scan through pipes: which files match, the per-file question, the
// totals, the erase refused, the entry limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

// Text that opens an automatic run's output, ending at the WARNING line because the next line
// quotes the mask and differs from run to run.
const std::string AutoHead = Lines({VersionLine, "", "WARNING:"});

TEST(FileScan, AutomaticRunErasesTheOldFilesAndReportsTheTotals) {
  TempDir dir;
  // Sizes run from 100 to 700 bytes and ages from 41 to 47 days, so all seven pass the 30-day
  // limit and the freed total is 100 * (1 + 2 + ... + 7) = 2800.
  for (int i = 1; i <= 7; ++i) dir.AddFile("old" + std::to_string(i) + ".tmp", 100 * static_cast<std::size_t>(i), 40 + i);
  dir.AddFile("new.tmp", 5, 3);
  // Old enough, but the wrong extension; new.tmp is the reverse, with the right extension and only
  // 3 days of age. A file needs both to match.
  dir.AddFile("old.log", 5, 100);
  // Old, and its name ends in .tmp, yet it survives: the leading * does not take in a name that
  // starts with a dot.
  dir.AddFile(".hidden.tmp", 5, 100);
  dir.MakeDir("dir.tmp");
  // The link's name fits the mask and its target is 100 days old, so a scan that followed links to
  // judge the date would count it and report 8 matches instead of 7.
  ASSERT_EQ(symlink((dir.Path() + "/old.log").c_str(), (dir.Path() + "/link.tmp").c_str()), 0);

  const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "A"}, "Y");
  EXPECT_EQ(r.status, 0);
  // The running count is rewritten in place and then overwritten by the
  // first report line.
  EXPECT_EQ(r.out, AutoHead + Lines({"You are about to delete ALL files matching \"*.tmp\" and",
                                      "Which were created of last modified 30 or more days ago!",
                                      "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes",
                                      "Total Matches Found: 7   Total Files Erased: 7", "Total Space Freed: 2800 Bytes"}));
  // The listing includes dot files and marks a directory with a trailing slash, so this one
  // comparison proves both what went and what stayed.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".hidden.tmp", "dir.tmp/", "link.tmp", "new.tmp", "old.log"}));
}

TEST(FileScan, NoFilesAgainstNoMatchingFiles) {
  TempDir dir;
  dir.AddFile("new.tmp", 5, 0);
  // No name fits the mask here, which ends with status 0. Below, new.tmp fits the mask but is too
  // recent, which is status 1 and another message. Neither run has keys to read, as no file gets
  // as far as a question.
  ProcessResult r = Vorlix(dir, {"*.none", "30", "M"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({VersionLine, "No Files!"}));
  r = Vorlix(dir, {"*.tmp", "30", "M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({VersionLine, "No Matching Files Found!"}));
  // A directory that was never searched is a failure: path not found.
  r = Vorlix(dir, {"missing/*.tmp", "30", "M"});
  // The text is the same as for a mask that fits nothing; on standard output a caller can't tell
  // the two apart, only the status (3 against 0) does.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, Lines({VersionLine, "No Files!"}));
}

TEST(FileScan, TheCutOffDayItselfMatches) {
  TempDir dir;
  dir.AddFile("a.tmp", 1, 0);
  dir.AddFile("b.tmp", 1, 0);
  dir.AddFile("c.tmp", 1, 0);
  // The dates straddle a year's end on purpose. With the cut-off 12/31/1993, the 30th and the 31st
  // go and 01/01/1994 stays; comparing month or day before year would take 1 January for the
  // earlier date.
  dir.SetDate("a.tmp", 1993, 12, 30);
  dir.SetDate("b.tmp", 1993, 12, 31);
  dir.SetDate("c.tmp", 1994, 1, 1);
  const ProcessResult r = Vorlix(dir, {"*.tmp", "12/31/1993", "A"}, "Y");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"c.tmp"});
}

// The three runs share one directory, and each works on what the one before left, so their order
// matters.
TEST(FileScan, DaysCountWholeCalendarDays) {
  TempDir dir;
  dir.AddFile("today.tmp", 1, 0);
  dir.AddFile("yesterday.tmp", 1, 1);
  dir.AddFile("day34.tmp", 1, 34);
  dir.AddFile("day35.tmp", 1, 35);
  dir.AddFile("future.tmp", 1, -3);
  // The cut-off is today minus 35 days: day35.tmp falls on it and goes, day34.tmp is one day too
  // recent.
  ProcessResult r = Vorlix(dir, {"*.tmp", "35", "A"}, "Y");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"day34.tmp", "future.tmp", "today.tmp", "yesterday.tmp"}));
  // With 1 the cut-off is yesterday, which takes yesterday.tmp and the day34.tmp spared above, but
  // not a file dated today.
  r = Vorlix(dir, {"*.tmp", "1", "A"}, "Y");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"future.tmp", "today.tmp"}));
  // A negative number reaches into the future.
  r = Vorlix(dir, {"*.tmp", "-5", "A"}, "Y");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST(FileScan, FarFutureDatesNeverMatch) {
  TempDir dir;
  dir.AddFile("far.tmp", 1, 0);
  dir.AddFile("later.tmp", 1, 0);
  // A five-digit year must still count as later than the cut-off: compared as text, 10000 would
  // sort before 2025.
  dir.SetDate("far.tmp", 10000, 1, 1);
  dir.SetDate("later.tmp", 9999, 12, 31);
  EXPECT_EQ(Vorlix(dir, {"*.tmp", "12/31/2025", "A"}, "Y").status, 1);
  // 40000 days is about 109 years, so this cut-off lies far in the past, while the one above is a
  // written date. Both forms must leave the two files alone, with status 1 for no match.
  EXPECT_EQ(Vorlix(dir, {"*.tmp", "40000", "A"}, "Y").status, 1);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"far.tmp", "later.tmp"}));
}

TEST(FileScan, ManualModeAsksAboutEachFile) {
  struct Case {
    std::string keys;
    std::vector<std::string> answers;  // per file: "Yes" or "No"
  };
  // Answers are counted per key, not per byte: one escape sequence yields two keys and so answers
  // two questions. Enter and space count as No, and Y works in either case.
  const std::vector<Case> cases{
      {"yYn", {"Yes", "Yes", "No"}},
      {"n\r ", {"No", "No", "No"}},
      {"\x1b[AY", {"No", "No", "Yes"}},     // Up: 0 answers No, its scan code 72 ("H") No
      {"\x1b[17;2~n", {"No", "Yes", "No"}},  // Shift-F6: 0 then 89, which is "Y"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    dir.AddFile("b.tmp", 200, 100);
    dir.AddFile("c.tmp", 3000, 100);
    // The status is 0 even when every answer is No, as in the second case: refusing files one by
    // one is a normal end, unlike Esc.
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "M"}, c.keys);
    EXPECT_EQ(r.status, 0);
    const std::string date = LocalDateText(-100);
    const char* names[] = {"a.tmp", "b.tmp", "c.tmp"};
    const char* sizes[] = {"10", "200", "3000"};
    std::vector<std::string> expected{VersionLine};
    int erased = 0;
    long bytes = 0;
    for (int i = 0; i < 3; ++i) {
      const bool yes = c.answers[static_cast<std::size_t>(i)] == "Yes";
      // Yes and No are both padded to six columns, so the size in brackets starts at the same
      // place whatever the answer.
      expected.push_back(std::string("Erase ") + names[i] + " [" + date + "] ? " + (yes ? "Yes   (" : "No    (") + sizes[i] + ")");
      EXPECT_EQ(dir.Exists(names[i]), !yes);
      if (yes) {
        ++erased;
        // Only erased files add to the total: "yYn" frees 10 + 200 = 210 bytes, while the Up key
        // case erases just c.tmp and frees 3000.
        bytes += std::stol(sizes[i]);
      }
    }
    expected.push_back("Total Matches Found: 3   Total Files Erased: " + std::to_string(erased));
    expected.push_back("Total Space Freed: " + std::to_string(bytes) + " Bytes");
    EXPECT_EQ(r.out, Lines(expected));
  }
}

// The abort totals have two wordings: one for a run that has erased nothing, and one with figures
// once at least one file is gone.
TEST(FileScan, EscStopsAtOnceWithTheAbortTotals) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  dir.AddFile("b.tmp", 20, 100);
  dir.AddFile("c.tmp", 30, 100);
  const std::string date = LocalDateText(-100);
  // Esc at the first question.
  ProcessResult r = Vorlix(dir, {"*.tmp", "30", "M"}, "\x1b");
  EXPECT_EQ(r.status, 1);
  // The answer's six columns stay blank after Esc, and the file being asked about already counts
  // as a match, hence 1 here and 3 below.
  EXPECT_EQ(r.out, Lines({VersionLine, "Erase a.tmp [" + date + "] ?       (10)",
                          "Program terminated (Escape Key Was Pressed)",
                          "Matches Found: 1   No Files Deleted   No Disk Space Freed"}));
  EXPECT_EQ(dir.Names().size(), 3u);
  // Esc at the third; running out of answers is Esc too.
  for (const std::string keys : {"yn\x1b", "yn"}) {
    // The trace shows the length, 3 or 2, because the two scripts differ only by an unprintable
    // Esc.
    SCOPED_TRACE(keys.size());
    TempDir d;
    d.AddFile("a.tmp", 10, 100);
    d.AddFile("b.tmp", 20, 100);
    d.AddFile("c.tmp", 30, 100);
    r = Vorlix(d, {"*.tmp", "30", "M"}, keys);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Lines({VersionLine, "Erase a.tmp [" + date + "] ? Yes   (10)", "Erase b.tmp [" + date + "] ? No    (20)",
                            "Erase c.tmp [" + date + "] ?       (30)", "Program terminated (Escape Key Was Pressed)",
                            "Matches Found: 3  Total Files Erased: 1 Total Bytes Freed: 10"}));
    // Esc does not undo earlier answers: a.tmp was erased at the first question, which gives the 1
    // file and 10 bytes in the report.
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"b.tmp", "c.tmp"}));
  }
}

TEST(FileScan, AReadOnlyFileEndsTheRunWithTheHaltReport) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  dir.AddFile("b.tmp", 20, 100);
  dir.AddFile("c.tmp", 30, 100);
  // On POSIX, removing a file depends on the directory's permissions, not the file's own mode, so
  // a plain unlink would succeed here. The refusal comes from the program honouring the read-only
  // mode.
  ASSERT_EQ(chmod(dir.PathOf("b.tmp").c_str(), 0444), 0);
  const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "A"}, "Y");
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err, Lines({"", "Program halted.", "Error #   5 (File access denied)", "Error erasing b.tmp",
                          std::string(80, '-')}));
  // The count so far stands on standard output; a.tmp stays erased.
  EXPECT_NE(r.out.find("Total Matches Found: 2"), std::string::npos) << r.out;
  // The run ends at the failure: c.tmp is old and writable but is never reached. The total of 2
  // shows that b.tmp was counted before its erase was refused.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b.tmp", "c.tmp"}));
  // With a directory part in the mask the report names the file there.
  dir.MakeDir("sub");
  dir.AddFile("sub/d.tmp", 1, 100);
  ASSERT_EQ(chmod(dir.PathOf("sub/d.tmp").c_str(), 0444), 0);
  // Only sub/ is searched, so the read-only b.tmp still in the parent directory does not halt this
  // run first.
  EXPECT_EQ(Vorlix(dir, {"sub/*.tmp", "30", "A"}, "Y").err,
            Lines({"", "Program halted.", "Error #   5 (File access denied)", "Error erasing sub/d.tmp",
                   std::string(80, '-')}));
}

TEST(FileScan, SizesAndTotalsPastFourGibibytesAreShownInFull) {
  TempDir dir;
  dir.AddFile("big.tmp", 0, 0);
  dir.AddFile("bigger.tmp", 0, 0);
  // 3000000000 is past the signed 32-bit limit but below 4 GiB, and 5000000000 is past both; cut
  // to 32 bits the latter would show as 705032704. Extending with truncate writes no data, so on a
  // file system with sparse files the test needs little disk space.
  ASSERT_EQ(truncate(dir.PathOf("big.tmp").c_str(), 3000000000LL), 0);
  ASSERT_EQ(truncate(dir.PathOf("bigger.tmp").c_str(), 5000000000LL), 0);
  // The dates must be set after truncate, which changes the modification time to now and would
  // leave the files too recent to match.
  dir.SetDate("big.tmp", 2020, 1, 1);
  dir.SetDate("bigger.tmp", 2020, 1, 1);
  const ProcessResult r = Vorlix(dir, {"*.tmp", "12/31/2020", "M"}, "yy");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({VersionLine, "Erase big.tmp [01/01/2020] ? Yes   (3000000000)",
                          "Erase bigger.tmp [01/01/2020] ? Yes   (5000000000)",
                          "Total Matches Found: 2   Total Files Erased: 2", "Total Space Freed: 8000000000 Bytes"}));
}

TEST(FileScan, AMaskWithADirectoryPartDeletesThere) {
  TempDir dir;
  dir.MakeDir("sub");
  dir.AddFile("sub/a.tmp", 10, 100);
  dir.AddFile("a.tmp", 10, 100);
  ProcessResult r = Vorlix(dir, {"sub/*.tmp", "30", "A"}, "Y");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Names("sub"), std::vector<std::string>{});
  // The same name exists in the working directory and in sub/; its survival shows that the
  // directory part is used for erasing as well as for searching.
  EXPECT_TRUE(dir.Exists("a.tmp"));
  // The upper-case extension checks that the mask ignores case, this time with an absolute path in
  // front of it.
  dir.AddFile("sub/b.TMP", 10, 100);
  r = Vorlix(dir, {dir.Path() + "/sub/*.tmp", "30", "A"}, "Y");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Names("sub"), std::vector<std::string>{});
  EXPECT_TRUE(dir.Exists("a.tmp"));
}

// Of the 10,001 entries read, only the first 9,999 can be processed. With one-byte files that
// makes 9999 bytes freed at most, and 10001 - 9999 = 2 files left.
TEST(FileScan, EntriesNumberedTenThousandAndAboveAreNeverProcessed) {
  const std::string notice = "Only the first 10,001 entries were searched; old files may remain after them.\n";
  struct Case {
    const char* what;
    int entries;
    bool (*old)(int number);  // which entries (numbered from 1, in name order) are old
    std::vector<std::string> params;
    int status;
    std::string lastLine;  // of the output
    std::size_t left;      // entries left after the run
    bool cut;              // the notice on the error output
  };
  // In the first four cases an old file sits at entry 10,000 or later, out of reach, and the
  // notice is expected. In the last case none does, so the error output must be empty although the
  // same number of files is erased as in the first.
  const std::vector<Case> cases{
      {"all old: 10,000 and 10,001 are kept", 10001, [](int) { return true; }, {"*.tmp", "30", "A"}, 0,
       "Total Space Freed: 9999 Bytes", 2, true},
      {"the first match is entry 10,000: nothing processed", 10001, [](int n) { return n >= 10000; },
       {"*.tmp", "30", "M"}, 1, "No Matching Files Found!", 10001, true},
      {"the first 10,000 recent, old ones after them, dry run", 10050, [](int n) { return n > 10000; },
       {"-n", "*.tmp", "30", "A"}, 1, "Dry run: no file was erased.", 10050, true},
      {"the first 10,001 recent, old ones after them", 20000, [](int n) { return n > 10001; },
       {"*.tmp", "30", "A"}, 1, "No Matching Files Found!", 20000, true},
      {"the last two read are recent and nothing follows", 10001, [](int n) { return n < 10000; },
       {"*.tmp", "30", "A"}, 0, "Total Space Freed: 9999 Bytes", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (int i = 1; i <= c.entries; ++i) {
      char name[32];
      // Zero padding keeps name order equal to number order up to 20000; without it f10.tmp would
      // sort before f2.tmp and the positions in the cases would be wrong.
      std::snprintf(name, sizeof name, "f%05d.tmp", i);
      dir.AddFile(name, 1, c.old(i) ? 100 : 0);
    }
    const ProcessResult r = Vorlix(dir, c.params, "Y");
    EXPECT_EQ(r.status, c.status);
    // The report and its texts are unchanged; the notice is a line of the
    // error output only.
    ASSERT_GE(r.out.size(), c.lastLine.size() + 1);
    // The extra 1 is for the closing line feed. The size check above must come first, since the
    // unsigned subtraction would wrap on a shorter output.
    EXPECT_EQ(r.out.substr(r.out.size() - c.lastLine.size() - 1), c.lastLine + "\n");
    EXPECT_EQ(r.err, c.cut ? notice : "");
    EXPECT_EQ(dir.Names().size(), c.left);
  }
}

}  // namespace
}  // namespace vorlix::testsupport

namespace vorlix::testsupport {
namespace {

TEST(FileScan, ASearchThatCannotStartSaysWhyAndEndsWithItsCode) {
  struct Case {
    const char* what;
    std::string mask;
    std::string notice;
    int status;              // 3 path not found, 5 access denied
    bool needsUnprivileged;  // root reads and searches every directory
  };
  // A path that runs through a plain file ends with 3, the same as a missing one; only a
  // permission problem gives 5.
  const std::vector<Case> cases{
      {"missing", "nosuchdir/*.tmp", "vorlix: cannot search nosuchdir: No such file or directory\n", 3, false},
      {"a file", "plain.txt/*.tmp", "vorlix: cannot search plain.txt: Not a directory\n", 3, false},
      {"no read permission", "noread/*.tmp", "vorlix: cannot search noread: Permission denied\n", 5, true},
      {"no search permission", "nosearch/*.tmp", "vorlix: cannot search nosearch: Permission denied\n", 5, true},
      {"a line feed in the name", "new\nline/*.tmp",
       "vorlix: cannot search new\u25D9line: No such file or directory\n", 3, false},
  };
  for (const Case& c : cases) {
    if (c.needsUnprivileged && geteuid() == 0) continue;
    TempDir dir;
    dir.AddFile("plain.txt", 1, 100);
    dir.MakeDir("noread");
    dir.MakeDir("nosearch");
    dir.AddFile("noread/a.tmp", 1, 100);
    dir.AddFile("nosearch/a.tmp", 1, 100);
    // Mode 0300 allows entering but not listing, and 0600 allows listing the names but not
    // reaching the files behind them. Both must be reported as denied, not as an empty directory.
    // The files are added first, because the second mode also blocks creating them.
    ASSERT_EQ(chmod((dir.Path() + "/noread").c_str(), 0300), 0);
    ASSERT_EQ(chmod((dir.Path() + "/nosearch").c_str(), 0600), 0);
    // The dry run ends as the run would.
    for (const bool dry : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dry ? ", dry run" : ""));
      std::vector<std::string> params{c.mask, "30", "A"};
      // Options go before the mask, so -n is put at the front.
      if (dry) params.insert(params.begin(), "-n");
      const ProcessResult r = Vorlix(dir, params, "Y");
      EXPECT_EQ(r.status, c.status);
      // "No Files!" and its line feed are 10 characters. Only the end is compared because the real
      // run prints its warning first and the dry run does not.
      EXPECT_EQ(r.out.substr(r.out.size() - 10), "No Files!\n");
      EXPECT_EQ(r.err, c.notice);
    }
    // An unprivileged user cannot list and empty a directory without read and search permission,
    // so both modes are restored before the temporary tree goes out of scope.
    chmod((dir.Path() + "/noread").c_str(), 0700);
    chmod((dir.Path() + "/nosearch").c_str(), 0700);
  }
  // A directory that opens but holds nothing is no failure: no notice.
  TempDir dir;
  dir.MakeDir("empty");
  const ProcessResult r = Vorlix(dir, {"empty/*.tmp", "30", "M"});
  EXPECT_EQ(r.out, Lines({VersionLine, "No Files!"}));
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace vorlix::testsupport
