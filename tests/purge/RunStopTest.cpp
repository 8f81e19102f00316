// A run asked to stop from outside, on the in-memory platform: a stop signal
// ends it before the next deletion with the totals of what was done, a
// notice, the summary and 128 + the signal; a failed output ends it before
// the next deletion with 1; a signal during a question ends it once the key
// wait returns; and the output is flushed at every directory's end.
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
  bool Shows(std::string_view line) const {
    for (const std::string& row : Rows())
      if (row == line) return true;
    return false;
  }
  // Five old files: a to e in one directory, or with `tree` spread over the
  // top (a, b), s (c, d) and t (e).
  void FiveOldFiles(bool tree) {
    const char* const names[] = {"a.tmp", "b.tmp", "c.tmp", "d.tmp", "e.tmp"};
    const char* const directories[] = {".", ".", "s", "s", "t"};
    for (int i = 0; i < 5; ++i) files.AddFile(tree ? directories[i] : ".", MemoryFile{names[i], 10, 1993, 3, 7});
  }
};

const std::string Stopped = "vorlix: stopped by signal 15 (Terminated) before the run was done";

struct Mode {
  const char* what;
  RunOptions options;
};

std::vector<Mode> Modes() {
  std::vector<Mode> modes{{"plain", {}}, {"-v", {}}, {"--json", {}}, {"-k", {}}, {"-r", {}}};
  modes[1].options.verbose = true;
  modes[2].options.json = true;
  modes[3].options.keepGoing = true;
  modes[4].options.recursive = true;
  return modes;
}

TEST(RunStop, NoDeletionStartsAfterAStopSignalOrAFailedOutput) {
  struct Stop {
    const char* what;
    bool signal;  // a SIGTERM, or else the output failing
    int status;
  };
  for (const Stop& stop : {Stop{"a signal", true, 128 + 15}, Stop{"a failed output", false, 1}}) {
    for (const Mode& mode : Modes()) {
      SCOPED_TRACE(std::string(stop.what) + ", " + mode.what);
      Rig rig;
      rig.FiveOldFiles(mode.options.recursive);
      // It comes while the third file is being deleted.
      rig.files.BeforeDelete = [&](const FoundFile& file) {
        if (file.name != "c.tmp") return;
        if (stop.signal) rig.run.stopSignal = 15;
        else rig.run.outputFailed = true;
      };
      rig.keys.Type("Y");
      EXPECT_EQ(rig.Run(mode.options, {"*.tmp", "12/31/2000", "A"}), stop.status);
      ASSERT_EQ(rig.files.Deleted.size(), 3u);
      EXPECT_EQ(rig.files.Deleted.back().substr(rig.files.Deleted.back().size() - 5), "c.tmp");
      // After a signal, the totals of what was done and the notice.
      EXPECT_EQ(rig.Shows("Total Matches Found: 3   Total Files Erased: 3"), stop.signal);
      EXPECT_EQ(rig.Shows(Stopped), stop.signal);
      if (mode.options.json) {
        ASSERT_FALSE(rig.records.lines.empty());
        EXPECT_EQ(rig.records.lines.back(), R"({"type":"summary","matches":3,"erased":3,"bytes":30,"status":)" +
                                                std::to_string(stop.status) + "}");
        EXPECT_EQ(rig.records.lines.size(), stop.signal ? 5u : 4u) << "three files, the notice, the summary";
      }
    }
  }
}

TEST(RunStop, ASignalWhileTheProgramWaitsEndsItOnceTheWaitReturns) {
  struct Case {
    const char* what;
    RunOptions options;
    const char* flag;
    int signalAtRead;  // the key read during which SIGINT comes
    std::vector<std::string> deleted;
    std::vector<std::string> shown;  // rows the screen must hold
  };
  RunOptions dry;
  dry.dryRun = true;
  const std::vector<Case> cases{
      {"the warning's confirmation", {}, "A", 1, {}, {}},
      {"the second question of manual mode", {}, "M", 2, {"./a.tmp"},
       {"Total Matches Found: 1   Total Files Erased: 1"}},
      {"a dry run, as it comes to the second file", dry, "A", 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.FiveOldFiles(false);
    rig.keys.Type("yyyyy");
    rig.keys.onRead = [&] {
      if (rig.keys.reads + 1 == c.signalAtRead) rig.run.stopSignal = 2;
    };
    // A dry run reads no key: the signal comes as it checks the second file.
    if (c.signalAtRead == 0)
      rig.files.OnLook = [&](const FoundFile& file) {
        if (file.name == "b.tmp") rig.run.stopSignal = 2;
      };
    EXPECT_EQ(rig.Run(c.options, {"*.tmp", "12/31/2000", c.flag}), 128 + 2);
    EXPECT_EQ(rig.files.Deleted, c.deleted);
    EXPECT_TRUE(rig.Shows("vorlix: stopped by signal 2 (Interrupt) before the run was done"));
    for (const std::string& row : c.shown) EXPECT_TRUE(rig.Shows(row)) << row;
    if (c.options.dryRun) {
      EXPECT_TRUE(rig.Shows("Would erase a.tmp [03/07/1993] (10)"));
      EXPECT_FALSE(rig.Shows("Would erase b.tmp [03/07/1993] (10)"));
    }
  }
}

TEST(RunStop, TheOutputIsFlushedAtEveryDirectorysEnd) {
  for (const Mode& mode : Modes()) {
    SCOPED_TRACE(mode.what);
    Rig rig;
    rig.FiveOldFiles(true);
    std::vector<std::size_t> deletedAtFlush;
    rig.run.onFlush = [&] { deletedAtFlush.push_back(rig.files.Deleted.size()); };
    rig.keys.Type("Y");
    RunOptions options = mode.options;
    options.recursive = true;
    EXPECT_EQ(rig.Run(options, {"*.tmp", "12/31/2000", "A"}), 0);
    EXPECT_EQ(deletedAtFlush, (std::vector<std::size_t>{2, 4, 5}));
  }
}

}  // namespace
}  // namespace vorlix
