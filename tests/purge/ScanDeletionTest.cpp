// How the scan judges files and hands them to the deletion, on the in-memory
// platform: the age test follows today's date as the scan goes; in automatic
// mode a file goes straight after the look that judged it, with nothing shown
// in between, and the running count is on the screen whenever the front-end
// shows it; in manual mode it is checked again after the answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/ConsoleEvents.h"
#include "common/platform/ScreenObserver.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix {
namespace {

// Counts every change a front-end would be told of (and could write out).
struct CountingObserver : ScreenObserver, ConsoleEvents {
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
  Rig() : MemoryPlatform(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}) {
    screen.SetObserver(&observer);
    Services().consoleEvents = &observer;
  }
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
  // The file is replaced while the question waits: the new one stays, and
  // the run passes over the judged one as over a file that went.
  Rig rig;
  rig.files.AddFile(".", MemoryFile{"a.tmp", 10, 1993, 3, 7});
  rig.files.BeforeDelete = [&](const FoundFile& f) { rig.files.AddFile(".", MemoryFile{f.name, 99, 2026, 12, 22}); };
  rig.keys.Type("y");
  EXPECT_EQ(rig.Run({"*.tmp", "12/31/1993", "M"}), 0);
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

// A front-end that shows the screen only when the test says so. It keeps
// the running count's row as it stands after each change of it, with the
// place the cursor had at that change, and the count written last when
// error output begins.
struct PacedObserver : ScreenObserver, ConsoleEvents {
  explicit PacedObserver(const TextScreen& s) : screen(s) {}
  bool ShowsChangesNow() const override { return showing; }
  void CellsChanged(int row, int, int) override {
    const std::string text = screen.RowText(row);
    if (text.rfind("Total Matches Found:", 0) == 0 && text.find("Erased") == std::string::npos)
      counts.emplace_back(Trim(text), screen.CursorCol());
  }
  void ErrorOutputBegins(const std::vector<std::string>&) override {
    if (!counts.empty()) atHalt = counts.back().first;
  }
  static std::string Trim(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

  const TextScreen& screen;
  bool showing = false;
  std::vector<std::pair<std::string, int>> counts;
  std::string atHalt;
};

TEST(ScanDeletion, TheRunningCountIsOnTheScreenWheneverItIsShown) {
  // 25 files; the screen is shown after the 5th and the 17th deletion. The
  // count is written then, when it gains a digit (the cursor standing where
  // the count before it ended, as if every count had been written) and at
  // the end; the cells and the cursor are then what writing every count
  // gives.
  MemoryPlatform rig(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0});
  PacedObserver observer(rig.screen);
  rig.screen.SetObserver(&observer);
  rig.Services().consoleEvents = &observer;
  for (int i = 1; i <= 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "a%02d.tmp", i);
    rig.files.AddFile(".", MemoryFile{name, 10, 1993, 3, 7});
  }
  int deleted = 0;
  rig.files.BeforeDelete = [&](const FoundFile&) {
    ++deleted;
    observer.showing = deleted == 5 || deleted == 17;
  };
  rig.keys.Type("Y");
  Runtime rt(rig.Services());
  PurgeProgram program(rt);
  EXPECT_EQ(rt.Run([&] { program.Main({"*.tmp", "12/31/1993", "A"}); }), 0);
  EXPECT_EQ(deleted, 25);
  const std::vector<std::pair<std::string, int>> expected{{"Total Matches Found: 1", 1},  {"Total Matches Found: 5", 23},
                                                          {"Total Matches Found: 10", 23}, {"Total Matches Found: 17", 24},
                                                          {"Total Matches Found: 25", 24}};
  EXPECT_EQ(observer.counts, expected);

  // A refusal: the count that includes the refused file stands before the
  // report, though the screen was never shown.
  MemoryPlatform halted(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0});
  PacedObserver quiet(halted.screen);
  halted.screen.SetObserver(&quiet);
  halted.Services().consoleEvents = &quiet;
  for (int i = 1; i <= 12; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "b%02d.tmp", i);
    halted.files.AddFile(".", MemoryFile{name, 10, 1993, 3, 7, i == 12});
  }
  halted.keys.Type("Y");
  Runtime rt2(halted.Services());
  PurgeProgram program2(rt2);
  EXPECT_EQ(rt2.Run([&] { program2.Main({"*.tmp", "12/31/1993", "A"}); }), 5);
  EXPECT_EQ(halted.files.Deleted.size(), 11u);
  EXPECT_EQ(quiet.atHalt, "Total Matches Found: 12");
}

}  // namespace
}  // namespace vorlix
