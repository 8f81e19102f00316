// The program's frame on the in-memory platform: the start-up order, the exit
// steps at every end, the status; and screen layout that a pipe cannot show.
#include <gtest/gtest.h>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorReporter.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix {
namespace {

struct Rig : MemoryPlatform {
  Rig() : MemoryPlatform(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}) {}
};

TEST(Runtime, EveryEndRunsTheExitStepsAndGivesTheLowEightBitsOfTheStatus) {
  struct Case {
    std::function<void(Runtime&)> body;
    int status;
  };
  const std::vector<Case> cases{
      {[](Runtime&) {}, 0},
      {[](Runtime& rt) { rt.errors.ReportError(1300, "[Test]"); }, 20},
      {[](Runtime& rt) { rt.errors.ReportError(220, "[Test]"); }, 220},
      {[](Runtime&) { throw ProgramEnd{1}; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Rig rig;
    Runtime rt(rig.Services());
    bool printerOpenInBody = false;
    const int status = rt.Run([&] {
      printerOpenInBody = rt.printer.IsOpen();
      rt.database.SharingRetries = 9;
      rt.screen.SGInsert = true;
      rt.screen.SetCursorType(0x0000);
      c.body(rt);
    });
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(printerOpenInBody);
    EXPECT_FALSE(rt.printer.IsOpen());
    EXPECT_EQ(rt.database.SharingRetries, 3);
    // The screen library's exit shows the insert shape chosen last.
    EXPECT_EQ(rig.screen.CursorShape(), rt.screen.InsertCursor);
    EXPECT_EQ(rt.exitChain.Size(), 0u);
  }
}

TEST(Runtime, CountrySettingsAreInForceBeforeTheMainProgramHoldsMonthDayYear) {
  Rig rig;
  rig.environment.variables["COUNTRY"] = "49";
  Runtime rt(rig.Services());
  PurgeProgram program(rt);
  std::uint8_t formatAtStart = 99;
  rt.Run([&] {
    formatAtStart = rt.dates.DateFormat;
    program.Main({"*.tmp", "12/31/2026", "M"});
  });
  EXPECT_EQ(formatAtStart, 5);
  EXPECT_EQ(rt.text.DecimalPoint, ',');
  EXPECT_EQ(rt.country.YesNoLetters, "NJ");
  EXPECT_EQ(rt.dates.DateFormat, date_format::MonthDayYear);
  EXPECT_TRUE(rt.dates.CenturyDisplay);
}

TEST(Runtime, TheAnswerGoesOverTheSizeEvenWhenALongNameWrapsAtTheBottom) {
  Rig rig;
  rig.screen.SetCursor(25, 1);
  const std::string name(70, 'n');
  rig.files.AddFile(".", MemoryFile{name + ".tmp", 1234, 1993, 3, 7});
  rig.keys.Type("n");
  Runtime rt(rig.Services());
  PurgeProgram program(rt);
  EXPECT_EQ(rt.Run([&] { program.Main({"*.tmp", "12/31/1993", "M"}); }), 0);
  // "Erase <74 characters> [03/07/1993] ? " fills row 23 and wraps; the
  // answer stands after "? " on the next row, over the size's blanks.
  const std::string question = "Erase " + name + ".tmp [03/07/1993] ? ";
  EXPECT_EQ(rig.screen.RowText(21), question.substr(0, 80));
  EXPECT_EQ(rig.screen.RowText(22).substr(0, 28), question.substr(80) + "No    (1234)");
  EXPECT_EQ(rig.screen.RowText(23).substr(0, 46), "Total Matches Found: 1   Total Files Erased: 0");
  EXPECT_EQ(rig.files.Deleted.size(), 0u);
}

TEST(Runtime, ASizePartThatWrapsKeepsItsTailWhenTheLineEnds) {
  // Names whose question ends near the right edge, so that the size part
  // (and with a longer name the answer too) runs on to the next row.
  for (int length : {50, 52, 54, 56, 58}) {
    SCOPED_TRACE(length);
    Rig rig;
    rig.screen.SetCursor(25, 1);
    const std::string name(static_cast<std::size_t>(length), 'n');
    rig.files.AddFile(".", MemoryFile{name + ".tmp", 1234, 1993, 3, 7});
    rig.files.AddFile(".", MemoryFile{"z.tmp", 5, 1993, 3, 7});
    rig.keys.Type("yn");
    Runtime rt(rig.Services());
    PurgeProgram program(rt);
    EXPECT_EQ(rt.Run([&] { program.Main({"*.tmp", "12/31/1993", "M"}); }), 0);
    std::string shown;
    for (int row = 1; row <= 25; ++row) shown += rig.screen.RowText(row);
    const std::string question = "Erase " + name + ".tmp [03/07/1993] ? ";
    // The rows read on as one text: the question, the answer over the first
    // blanks of the size part, its tail, then the next question.
    EXPECT_NE(shown.find(question + "Yes   (1234)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Erase z.tmp [03/07/1993] ? No    (5)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Total Matches Found: 2   Total Files Erased: 1"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorlix
