// The entry form as the program builds and runs it, on the in-memory
// platform: its layout, the three fields with their pictures and VALID
// routines, the ways out of the form, and what the run then does with each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/KeyText.h"

namespace vorlix {
namespace {

constexpr KeyPress PgDn{0, Scan::PgDn};

// The keys that type texts and named keys in turn: Typed("35", Key::Enter).
template <typename... Parts>
std::vector<KeyPress> Typed(const Parts&... parts) {
  std::vector<KeyPress> keys;
  for (char c : testsupport::KeyText(parts...)) keys.push_back(KeyPress{static_cast<std::uint8_t>(c), 0});
  return keys;
}

struct FormRun : MemoryPlatform {
  // A model of `rows` rows shown on a display of `displayRows` rows and
  // `displayColumns` columns.
  explicit FormRun(int rows = 25, int displayRows = 25, int displayColumns = 80)
      : MemoryPlatform(rows, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}) {
    screen.SetDisplaySize(displayRows, displayColumns);
  }
  Runtime rt{Services()};
  PurgeProgram program{rt};

  void Keys(const std::vector<KeyPress>& list) { keys.keys.insert(keys.keys.end(), list.begin(), list.end()); }
  // Runs vorlix without parameters; the keys run out as Esc.
  int Run() {
    return rt.Run([&] { program.Main({}); });
  }
  // Builds the form and reads it, without the run after it.
  void ReadForm() {
    rt.Run([&] {
      program.SetDefaults();
      program.BuildEntryForm();
      rt.editor.ReadGets();
    });
  }
  int Sounds(unsigned hertz) const {
    return static_cast<int>(std::count(speaker.calls.begin(), speaker.calls.end(), "sound " + std::to_string(hertz)));
  }
  std::string Row(int row, int from = 1, int to = TextScreen::Columns) const {
    return screen.RowText(row).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  }
  bool Shown(std::string_view text) const {
    for (int row = 1; row <= screen.Rows(); ++row)
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(EntryFormInMemory, IsLaidOutInItsColours) {
  FormRun run;
  std::vector<std::string> rows;
  std::uint8_t fieldAttr = 0, promptAttr = 0, keyLineAttr = 0;
  run.keys.onRead = [&] {
    for (int row = 1; row <= 7; ++row) rows.push_back(run.Row(row, 1, 80));
    fieldAttr = run.screen.At(4, 45).attr;
    promptAttr = run.screen.At(4, 2).attr;
    keyLineAttr = run.screen.At(6, 2).attr;
  };
  run.ReadForm();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].substr(31, 17), "\xcd VORLIX V 1.32E ");
  EXPECT_EQ(rows[1].substr(1, 77), "                     Copyright (c) The VORLIX Developers                     ");
  EXPECT_EQ(rows[2].substr(1, 33), "Enter The File Mask: *.*         ");
  EXPECT_EQ(rows[3].substr(1, 53), "Enter The Search Date (Or Number Of Days): 12/22/2026");
  EXPECT_EQ(rows[4].substr(1, 37), "Ask Before Deleting Files? (Y or N) Y");
  EXPECT_EQ(rows[5].substr(1, 77), "         Enter = Next Field   PgDn = Accept All Fields   Esc = Abort         ");
  EXPECT_EQ(fieldAttr, 0x70);
  EXPECT_EQ(promptAttr, 0x07);
  EXPECT_EQ(keyLineAttr, 0x71);
  // After the form the values stay, in the prompts' colour.
  EXPECT_EQ(run.screen.At(4, 45).attr, 0x07);
  EXPECT_EQ(run.screen.At(5, 38).attr, 0x07);
  EXPECT_EQ(run.rt.console.Attribute(), 0x07);
  EXPECT_EQ(run.rt.gets.Count(), 0);
}

TEST(EntryFormInMemory, TheFieldsAndTheWaysOutOfTheForm) {
  const struct {
    const char* name;
    std::vector<KeyPress> keys;
    int lastKey;
    int exitCode;
    const char* mask;
    const char* date;
    const char* flag;
    int beeps;  // the editor's own refusals (silent, but they stop the speaker)
  } cases[] = {
      {"PgDn at once accepts the defaults", {PgDn}, form_keys::PgDn, sg_exit::AtOnce, "*.*         ", "12/22/2026",
       "Y", 0},
      // The first key clears the second field; the third is left when full.
      {"days typed into the second field replace the date", Typed(Key::Enter, "35", Key::Enter, "n"), 'n',
       sg_exit::Forward, "*.*         ", "35        ", "N", 0},
      {"the third field takes only the yes and no letters", Typed(Key::Enter, Key::Enter, "x1y"), 'y',
       sg_exit::Forward, "*.*         ", "12/22/2026", "Y", 2},
      {"a mask typed over the first field", Typed("a*", Key::CtrlY, Key::Enter, "x", Key::Esc), form_keys::Esc,
       sg_exit::Escape, "a*          ", "x         ", "Y", 0},
      {"Esc stores the field being edited without its check", Typed(Key::Enter, "ab", Key::Esc), form_keys::Esc,
       sg_exit::Escape, "*.*         ", "ab        ", "Y", 0},
      {"Ctrl-Q leaves the value unchecked", Typed(Key::Enter, "12/12/82", Key::CtrlQ), form_keys::Quit, sg_exit::Quit,
       "*.*         ", "12/12/82  ", "Y", 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    FormRun run;
    run.Keys(t.keys);
    run.ReadForm();
    EXPECT_EQ(run.rt.form.SGLastKey, t.lastKey);
    EXPECT_EQ(run.rt.form.SGExitCode, t.exitCode);
    EXPECT_EQ(run.program.FileMask, t.mask);
    EXPECT_EQ(run.program.SearchDate, t.date);
    EXPECT_EQ(run.program.ProcessFlag, t.flag);
    EXPECT_EQ(static_cast<int>(std::count(run.speaker.calls.begin(), run.speaker.calls.end(), "nosound")), t.beeps);
    EXPECT_TRUE(run.keys.keys.empty()) << "keys left over";
  }
}

TEST(EntryFormInMemory, ABlankMaskIsRefusedWithTheTwoTones) {
  FormRun run;
  run.Keys(Typed(Key::CtrlY, Key::Enter, "x", Key::Esc));  // Ctrl-Y blanks the mask; "x" is typed over it again
  run.ReadForm();
  EXPECT_EQ(run.Sounds(600), 1);
  EXPECT_EQ(run.Sounds(400), 1);
  EXPECT_EQ(run.program.FileMask, "x           ");
  EXPECT_EQ(run.program.SearchDate, "12/22/2026");
}

TEST(EntryFormInMemory, TheSecondValueMustBeAFullDateOrAPlainNumber) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"12/12/82", false}, {"1/2/1982", false}, {"035", false}, {"+35", false},
               {"0", false},        {"35X", false},      {"12/12/1982", true}, {"35", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FormRun run;
    run.files.AddFile(".", MemoryFile{"old.tmp", 5, 1980, 1, 1});
    run.keys.Type(testsupport::KeyText(Key::Enter, c.typed));
    if (std::string(c.typed).size() < 10) run.keys.Type(testsupport::KeyText(Key::Enter));
    // Accepted: the third field takes "n" and the run asks for confirmation,
    // which the keys running out (Esc) decline. Refused: one tone, the
    // cursor stays and "n" is typed over the value; Esc then ends the form.
    run.keys.Type("n");
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.Sounds(100), c.accepted ? 0 : 1);
    EXPECT_EQ(run.Shown("WARNING:"), c.accepted);
    EXPECT_TRUE(run.files.Exists(".", "old.tmp"));
  }
}

TEST(EntryFormInMemory, WhatTheRunDoesWithEachEndOfTheForm) {
  const struct {
    const char* name;
    std::vector<KeyPress> keys;
    int status;
    std::vector<std::pair<int, std::string>> rows;  // row 8 on: how each begins
    std::vector<std::string> deleted;
  } cases[] = {
      {"Esc abandons the run", Typed(Key::Enter, "35", Key::Esc), 1,
       {{8, "Program Terminated (Escape Key Was Pressed)"}}, {}},
      {"Ctrl-Q with a short date is refused", Typed(Key::Enter, "12/12/82", Key::CtrlQ), 1,
       {{9, "             Date Format ERROR!"}}, {}},
      {"Ctrl-Q with no number is refused", Typed(Key::Enter, "abc", Key::CtrlQ), 1,
       {{9, "             Date Format ERROR!"}}, {}},
      // Asked about each file dated today or earlier; the report follows an
      // empty line.
      {"PgDn runs with the defaults",
       {PgDn, KeyPress{'y', 0}, KeyPress{'n', 0}},
       0,
       {{8, "Erase a.log [01/01/2026] ? Yes"},
        {9, "Erase a.tmp [01/01/2026] ? No"},
        {10, ""},
        {11, "Total Matches Found: 2   Total Files Erased: 1"}},
       {"./a.log"}},
      {"the three values drive an automatic run",
       Typed("*.tmp", Key::Enter, "35", Key::Enter, "nY"),
       0,
       {{8, "WARNING:"}, {10, "Which were created or last modified 35 or more days ago!"}},
       {"./a.tmp"}},
      {"a declined warning deletes nothing", Typed("*.tmp", Key::Enter, "12/01/2026nN"), 1,
       {{10, "Which were created or last modified ON or BEFORE 12/01/2026!"}, {12, "Program halted at user request!"}},
       {}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    FormRun run;
    run.files.AddFile(".", MemoryFile{"a.log", 7, 2026, 1, 1});
    run.files.AddFile(".", MemoryFile{"a.tmp", 5, 2026, 1, 1});
    run.files.AddFile(".", MemoryFile{"b.tmp", 6, 2026, 12, 23});  // after today
    run.Keys(t.keys);
    EXPECT_EQ(run.Run(), t.status);
    for (const auto& [row, text] : t.rows) EXPECT_EQ(run.Row(row).substr(0, text.size()), text) << row;
    EXPECT_EQ(run.files.Deleted, t.deleted);
  }
}

TEST(EntryFormInMemory, TheOutputWindowEndsOnTheLastRowOfAShortDisplay) {
  const struct {
    int modelRows;
    int displayRows;
    int bottom;  // the window's last row
  } cases[] = {{25, 20, 20}, {25, 16, 16}, {25, 25, 24}, {30, 30, 24}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.displayRows);
    FormRun run(t.modelRows, t.displayRows);
    for (int i = 10; i < 25; ++i) run.files.AddFile(".", MemoryFile{'f' + std::to_string(i), 1, 2026, 1, 1});
    run.Keys({PgDn});
    run.keys.Type(std::string(15, 'n'));
    EXPECT_EQ(run.Run(), 0);
    // The questions scrolled inside the window; the report ends on its
    // last rows, and nothing was written below it.
    EXPECT_EQ(run.Row(t.bottom - 4).substr(0, 27), "Erase f24 [01/01/2026] ? No");
    EXPECT_EQ(run.Row(t.bottom - 2).substr(0, 47), "Total Matches Found: 15   Total Files Erased: 0");
    EXPECT_EQ(run.Row(t.bottom - 1).substr(0, 26), "Total Space Freed: 0 Bytes");
    EXPECT_EQ(run.screen.CursorRow(), t.bottom);
    for (int row = t.bottom; row <= t.modelRows; ++row) EXPECT_EQ(run.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(run.Row(3, 2, 21), "Enter The File Mask:") << "the form stays above the window";
  }
}

TEST(EntryFormInMemory, ADisplayTooSmallForTheFormIsRefused) {
  for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{15, 80}, {16, 79}, {5, 40}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    FormRun run(25, rows, columns);
    run.files.AddFile(".", MemoryFile{"old.tmp", 5, 1980, 1, 1});
    run.screen.SetCursor(3, 1);  // where a command-line run's output would start
    run.Keys({PgDn, KeyPress{'y', 0}});
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.Row(3).substr(0, 31), "The entry form needs a terminal");
    EXPECT_EQ(run.Row(4).substr(0, 35), "of at least 80 columns and 16 rows.");
    EXPECT_EQ(run.Row(1), std::string(80, ' ')) << "no form";
    EXPECT_EQ(run.keys.reads, 0);
    EXPECT_TRUE(run.files.Deleted.empty());
  }
}

}  // namespace
}  // namespace vorlix
