// The entry form's own field checks, as the program attaches them, on the
// in-memory platform: what each refuses, the tones it sounds, and what the
// run then does with the values.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/platform/memory/MemoryFileSystem.h"
#include "common/platform/memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix {
namespace {

struct FormRun {
  TextScreen screen{25};
  FixedClock clock{LocalDateTime{2026, 12, 22, 9, 30, 0, 0}};
  RecordingSpeaker speaker;
  MemoryEnvironment environment;
  HeapBudget heap;
  QueuedKeys keys;
  MemoryFileSystem files;
  Platform platform{screen, clock, speaker, environment, heap, keys, files};

  // Runs vorlix without parameters; the keys run out as Esc.
  int Run() {
    Runtime rt(platform);
    PurgeProgram program(rt);
    return rt.Run([&] { program.Main({}); });
  }
  int Sounds(unsigned hertz) const {
    return static_cast<int>(std::count(speaker.calls.begin(), speaker.calls.end(), "sound " + std::to_string(hertz)));
  }
};

TEST(EntryFormChecks, ABlankMaskIsRefusedWithTheTwoTones) {
  FormRun run;
  run.keys.Type("\x19\r");  // Ctrl-Y blanks the mask, Enter tries to leave it
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(run.Sounds(600), 1);
  EXPECT_EQ(run.Sounds(400), 1);
  EXPECT_EQ(run.screen.RowText(8).substr(0, 43), "Program Terminated (Escape Key Was Pressed)");
}

TEST(EntryFormChecks, TheSecondValueMustBeAFullDateOrAPlainNumber) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"12/12/82", false}, {"1/2/1982", false}, {"035", false}, {"+35", false},
               {"0", false},        {"35X", false},      {"12/12/1982", true}, {"35", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FormRun run;
    run.files.AddFile(".", MemoryFile{"old.tmp", 5, 1980, 1, 1});
    run.keys.Type(std::string("\r") + c.typed);
    if (std::string(c.typed).size() < 10) run.keys.Type("\r");
    // Accepted: the third field takes "n" and the run asks for confirmation,
    // which the keys running out (Esc) decline. Refused: one tone, the
    // cursor stays and "n" is typed over the value; Esc then ends the form.
    run.keys.Type("n");
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.Sounds(100), c.accepted ? 0 : 1);
    bool warned = false;
    for (int row = 8; row <= 24; ++row) warned = warned || run.screen.RowText(row).substr(0, 8) == "WARNING:";
    EXPECT_EQ(warned, c.accepted);
    EXPECT_TRUE(run.files.Exists(".", "old.tmp"));
  }
}

TEST(EntryFormChecks, TheFormsValuesDriveTheScan) {
  FormRun run;
  run.files.AddFile(".", MemoryFile{"a.log", 7, 2026, 1, 1});
  run.files.AddFile(".", MemoryFile{"a.tmp", 5, 2026, 1, 1});
  run.files.AddFile(".", MemoryFile{"b.tmp", 6, 2026, 12, 1});
  // Mask "*.tmp", 35 days, no question per file, then Y to the warning.
  run.keys.Type("*.tmp\r35\rnY");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.files.Deleted, std::vector<std::string>{"./a.tmp"});
  EXPECT_EQ(run.screen.RowText(8).substr(0, 8), "WARNING:");
  EXPECT_EQ(run.screen.RowText(10).substr(0, 56), "Which were created or last modified 35 or more days ago!");
}

}  // namespace
}  // namespace vorlix
