// How the scan judges files and hands them to the deletion, on the in-memory
// platform: the age test follows today's date as the scan goes; in automatic
// mode a file goes straight after the look that judged it, with nothing shown
// in between; in manual mode it is checked again after the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/ScreenObserver.h"
#include "common/platform/memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix {
namespace {

// Counts every change a front-end would be told of (and could write out).
struct CountingObserver : ScreenObserver {
  void CellsChanged(int, int, int) override { ++changes; }
  void RegionCleared(int, int, int, int) override { ++changes; }
  void RegionScrolled(int, int, int, int) override { ++changes; }
  void CursorMoved(int, int) override { ++changes; }
  void LineEnded() override { ++changes; }
  void CursorShapeChanged() override { ++changes; }
  void BellRung() override { ++changes; }
  int changes = 0;
};

struct Rig : MemoryPlatform {
  Rig() : MemoryPlatform(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}) { screen.SetObserver(&observer); }
  int Run(const std::vector<std::string>& params) {
    Runtime rt(Services());
    PurgeProgram program(rt);
    return rt.Run([&] { program.Main(params); });
  }

  CountingObserver observer;
};

TEST(ScanDeletion, AutomaticModeShowsNothingBetweenJudgingAFileAndErasingIt) {
  Rig rig;
  for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) rig.files.AddFile(".", MemoryFile{name, 10, 1993, 3, 7});
  int changesAtLook = -1;
  std::vector<int> shownBetween;
  rig.files.OnLook = [&](const FoundFile&) { changesAtLook = rig.observer.changes; };
  rig.files.BeforeDelete = [&](const FoundFile&) { shownBetween.push_back(rig.observer.changes - changesAtLook); };
  rig.keys.Type("Y");
  EXPECT_EQ(rig.Run({"*.tmp", "12/31/1993", "A"}), 0);
  EXPECT_EQ(shownBetween, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rig.files.Deleted, (std::vector<std::string>{"./a.tmp", "./b.tmp", "./c.tmp"}));
  // The running count, shown after each deletion, ends in the totals.
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += rig.screen.RowText(row) + "\n";
  EXPECT_NE(shown.find("Total Matches Found: 3   Total Files Erased: 3"), std::string::npos) << shown;
}

TEST(ScanDeletion, ManualModeChecksTheFileAgainAfterTheAnswer) {
  // The file is replaced while the question waits: the new one stays and the
  // run ends as for a file that went.
  Rig rig;
  rig.files.AddFile(".", MemoryFile{"a.tmp", 10, 1993, 3, 7});
  rig.files.BeforeDelete = [&](const FoundFile& f) { rig.files.AddFile(".", MemoryFile{f.name, 99, 2026, 12, 22}); };
  rig.keys.Type("y");
  EXPECT_EQ(rig.Run({"*.tmp", "12/31/1993", "M"}), 2);
  EXPECT_TRUE(rig.files.Deleted.empty());
  EXPECT_TRUE(rig.files.Exists(".", "a.tmp"));
}

TEST(ScanDeletion, TheAgeTestReadsTodayForEveryFile) {
  // Two files of the same date, one day old: midnight passes as the second
  // is looked at, and it is two days old when it is judged.
  Rig rig;
  rig.clock.Set(LocalDateTime{1993, 3, 8, 23, 59, 59, 0});
  rig.files.AddFile(".", MemoryFile{"a.tmp", 10, 1993, 3, 7});
  rig.files.AddFile(".", MemoryFile{"b.tmp", 20, 1993, 3, 7});
  rig.files.OnLook = [&](const FoundFile& f) {
    if (f.name == "b.tmp") rig.clock.Set(LocalDateTime{1993, 3, 9, 0, 0, 1, 0});
  };
  rig.keys.Type("Y");
  EXPECT_EQ(rig.Run({"*.tmp", "2", "A"}), 0);
  EXPECT_EQ(rig.files.Deleted, std::vector<std::string>{"./b.tmp"});
}

}  // namespace
}  // namespace vorlix
