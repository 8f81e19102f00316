// The entry form in a real pseudo-terminal: its layout and colours, the
// three fields and their checks, and the run that follows it.
#include <gtest/gtest.h>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

const std::string EnterKey = "\r";
const std::string PgDnKey = "\x1b[6~";

PtyOptions FormOptions(const TempDir& dir, int rows = 25) {
  PtyOptions options;
  options.argv = {VORLIX_BINARY};
  options.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  options.unset = {"COUNTRY", "NO_COLOR", "LC_ALL"};
  options.workdir = dir.Path();
  options.rows = rows;
  options.shownFirst = "$ vorlix\r\n";
  return options;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Waits until the form is up and reading keys.
void WaitForForm(PtySession& s) { ASSERT_TRUE(s.WaitFor("Esc = Abort")); s.Pump(std::chrono::milliseconds(100)); }

TEST(EntryForm, TheFormsLayoutAndColours) {
  TempDir dir;
  PtySession s(FormOptions(dir));
  WaitForForm(s);
  const VtermScreen& screen = s.Screen();
  const std::string today = LocalDateText();
  std::string top = "╒";
  for (int i = 0; i < 31; ++i) top += "═";
  top += " VORLIX V 1.32E ";
  for (int i = 0; i < 30; ++i) top += "═";
  EXPECT_EQ(Trimmed(screen.RowText(1)), top + "╕");
  EXPECT_EQ(Trimmed(screen.RowText(2)), "│                     Copyright (c) The VORLIX Developers                     │");
  EXPECT_EQ(Trimmed(screen.RowText(3)), "│Enter The File Mask: *.*                                                     │");
  EXPECT_EQ(Trimmed(screen.RowText(4)), "│Enter The Search Date (Or Number Of Days): " + today + "                        │");
  EXPECT_EQ(Trimmed(screen.RowText(5)), "│Ask Before Deleting Files? (Y or N) Y                                        │");
  EXPECT_EQ(Trimmed(screen.RowText(6)), "│         Enter = Next Field   PgDn = Accept All Fields   Esc = Abort         │");
  EXPECT_EQ(screen.At(1, 1).fg, 11);   // frame yellow
  EXPECT_EQ(screen.At(2, 30).fg, 15);  // notice white
  EXPECT_EQ(screen.At(3, 2).fg, 7);    // prompt light grey
  EXPECT_EQ(screen.At(4, 45).fg, 0);   // a field: black on light grey
  EXPECT_EQ(screen.At(4, 45).bg, 7);
  EXPECT_EQ(screen.At(6, 12).fg, 4);   // key line: blue on light grey
  EXPECT_EQ(screen.At(6, 12).bg, 7);
  // The cursor waits in the first field.
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorCol(), 23);
  s.Send("\x1b");
  EXPECT_EQ(s.Wait(), 1);
}

TEST(EntryForm, EscAbandonsTheFormOnRowEight) {
  TempDir dir;
  dir.AddFile("old.tmp", 1, 100);
  PtySession s(FormOptions(dir));
  WaitForForm(s);
  s.Send(EnterKey + "35");
  s.Pump(std::chrono::milliseconds(100));
  s.Send("\x1b");
  EXPECT_EQ(s.Wait(), 1);
  EXPECT_EQ(Trimmed(s.Screen().RowText(8)), "Program Terminated (Escape Key Was Pressed)");
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(EntryForm, PgDnAcceptsTheDefaultsAndAsksAboutEveryFileFromRowEight) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  dir.AddFile("b.txt", 20, 0);
  dir.AddFile("c.tmp", 30, -2);  // dated after today: not asked about
  PtySession s(FormOptions(dir));
  WaitForForm(s);
  s.Send(PgDnKey);
  ASSERT_TRUE(s.WaitFor("(10)"));
  EXPECT_EQ(Trimmed(s.Screen().RowText(8)), "Erase a.tmp [" + LocalDateText(-100) + "] ?       (10)");
  s.Send("y");
  ASSERT_TRUE(s.WaitFor("(20)"));
  s.Send("n");
  EXPECT_EQ(s.Wait(), 0);
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(8)), "Erase a.tmp [" + LocalDateText(-100) + "] ? Yes   (10)");
  EXPECT_EQ(Trimmed(screen.RowText(9)), "Erase b.txt [" + LocalDateText() + "] ? No    (20)");
  EXPECT_EQ(Trimmed(screen.RowText(10)), "");
  EXPECT_EQ(Trimmed(screen.RowText(11)), "Total Matches Found: 2   Total Files Erased: 1");
  EXPECT_EQ(Trimmed(screen.RowText(12)), "Total Space Freed: 10 Bytes");
  // The form stays as it was left, in the fields' standard colour.
  EXPECT_EQ(Trimmed(screen.RowText(3)), "│Enter The File Mask: *.*                                                     │");
  EXPECT_EQ(screen.At(4, 45).bg, 0);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b.txt", "c.tmp"}));
}

TEST(EntryForm, DaysAndNoQuestionShowTheWarningInTheWindow) {
  TempDir dir;
  dir.AddFile("old.tmp", 10, 40);
  dir.AddFile("new.tmp", 10, 3);
  PtySession s(FormOptions(dir));
  WaitForForm(s);
  // Field 1: "*.tmp" typed over the mask; field 2: the first key clears it.
  // The third field takes one letter and is left when it is full.
  s.Send("*.tmp" + EnterKey + "35" + EnterKey + "n");
  ASSERT_TRUE(s.WaitFor("ARE YOU SURE"));
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(4)), "│Enter The Search Date (Or Number Of Days): 35                                │");
  EXPECT_EQ(Trimmed(screen.RowText(5)), "│Ask Before Deleting Files? (Y or N) N                                        │");
  EXPECT_EQ(Trimmed(screen.RowText(8)), "WARNING:");
  EXPECT_EQ(Trimmed(screen.RowText(9)), "You are about to delete ALL files matching \"*.tmp\" and");
  EXPECT_EQ(Trimmed(screen.RowText(10)), "Which were created or last modified 35 or more days ago!");
  EXPECT_EQ(Trimmed(screen.RowText(11)), "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N)");
  s.Send("Y");
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(Trimmed(s.Screen().RowText(12)), "Total Matches Found: 1   Total Files Erased: 1");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"new.tmp"});
}

TEST(EntryForm, AMaskWithLettersBeyondAsciiFindsItsFiles) {
  TempDir dir;
  dir.AddFile("caf\xC3\xA9.txt", 10, 40);
  dir.AddFile("cafe.txt", 10, 40);
  PtySession s(FormOptions(dir));
  WaitForForm(s);
  s.Send("caf\xC3\xA9*" + EnterKey + "35" + EnterKey + "n");
  ASSERT_TRUE(s.WaitFor("ARE YOU SURE"));
  EXPECT_EQ(Trimmed(s.Screen().RowText(9)), "You are about to delete ALL files matching \"caf\xC3\xA9*\" and");
  s.Send("y");
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"cafe.txt"});
}

TEST(EntryForm, ASecondValueThatIsNoFullDateNorPlainNumberIsRefusedInTheField) {
  TempDir dir;
  dir.AddFile("old.tmp", 10, 40);
  for (const std::string value : {"12/12/82", "1/2/1982", "035", "+35", "0"}) {
    SCOPED_TRACE(value);
    PtySession s(FormOptions(dir));
    WaitForForm(s);
    s.Send(EnterKey + value + EnterKey);
    s.Pump(std::chrono::milliseconds(150));
    // Still in the second field, after the value typed.
    EXPECT_EQ(s.Screen().CursorRow(), 4);
    // A letter that is neither Y nor N is not taken in the third field
    // either; Enter past it ends the form with Y still there.
    // The field is entered again from its start: a number typed over all
    // of it is taken, and the full field is left for the third.
    s.Send('7' + std::string(9, ' ') + "x" + EnterKey);
    ASSERT_TRUE(s.WaitFor("Erase")) << s.Screen().Text();
    EXPECT_EQ(Trimmed(s.Screen().RowText(5)), "│Ask Before Deleting Files? (Y or N) Y                                        │");
    s.Send("\x1b");
    EXPECT_EQ(s.Wait(), 1);
  }
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(EntryForm, AValueLeftUncheckedByCtrlQIsRefusedBeforeAnythingIsDeleted) {
  // Ctrl-Q ends the form without the field checks: a short date, or text
  // that is no number (whose 0 days would select every file), must not
  // reach the scan.
  for (const std::string value : {"12/12/82", "abc"}) {
    SCOPED_TRACE(value);
    TempDir dir;
    dir.AddFile("old.tmp", 10, 4000);
    PtySession s(FormOptions(dir));
    WaitForForm(s);
    s.Send(EnterKey + value + "\x11");
    EXPECT_EQ(s.Wait(), 1);
    EXPECT_EQ(Trimmed(s.Screen().RowText(9)), "             Date Format ERROR!");
    EXPECT_TRUE(dir.Exists("old.tmp"));
  }
}

TEST(EntryForm, AShortTerminalShowsTheFormFromItsTop) {
  TempDir dir;
  PtySession s(FormOptions(dir, 24));
  WaitForForm(s);
  EXPECT_EQ(s.Screen().RowText(1).substr(0, 3), "╒");
  EXPECT_EQ(s.Screen().CursorRow(), 3);
  s.Send("\x1b");
  EXPECT_EQ(s.Wait(), 1);
  EXPECT_EQ(Trimmed(s.Screen().RowText(8)), "Program Terminated (Escape Key Was Pressed)");
}

TEST(EntryForm, OnATwentyRowTerminalEveryQuestionAndTheReportAreSeen) {
  TempDir dir;
  for (int size = 10; size < 25; ++size) dir.AddFile("f" + std::to_string(size) + ".tmp", size, 100);
  PtySession s(FormOptions(dir, 20));
  WaitForForm(s);
  s.Send(PgDnKey);
  for (int size = 10; size < 25; ++size) {
    const std::string question = "Erase f" + std::to_string(size) + ".tmp [" + LocalDateText(-100) + "] ? ";
    ASSERT_TRUE(s.WaitFor("(" + std::to_string(size) + ")")) << s.Screen().Text();
    const int row = s.Screen().CursorRow();
    EXPECT_EQ(row, std::min(8 + size - 10, 20));
    EXPECT_EQ(Trimmed(s.Screen().RowText(row)), question + "      (" + std::to_string(size) + ")");
    s.Send("n");
  }
  EXPECT_EQ(s.Wait(), 0);
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(16)), "Erase f24.tmp [" + LocalDateText(-100) + "] ? No    (24)");
  EXPECT_EQ(Trimmed(screen.RowText(18)), "Total Matches Found: 15   Total Files Erased: 0");
  EXPECT_EQ(Trimmed(screen.RowText(19)), "Total Space Freed: 0 Bytes");
  EXPECT_EQ(screen.CursorRow(), 20);
  // The form stays at the top.
  EXPECT_EQ(Trimmed(screen.RowText(3)), "│Enter The File Mask: *.*                                                     │");
  EXPECT_EQ(dir.Names().size(), 15u);
}

TEST(EntryForm, OnA120ColumnTerminalTheFormClearsEveryColumn) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  PtyOptions options = FormOptions(dir);
  options.cols = 120;
  options.shownFirst.clear();
  for (int r = 0; r < 24; ++r) options.shownFirst += std::string(120, '~') + "\r\n";
  PtySession s(options);
  WaitForForm(s);
  EXPECT_FALSE(s.Screen().Contains("~")) << s.Screen().Text();
  EXPECT_EQ(s.Screen().RowText(1).substr(0, 3), "╒");
  s.Send(PgDnKey);
  ASSERT_TRUE(s.WaitFor("(10)"));
  s.Send("y");
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(Trimmed(s.Screen().RowText(10)), "Total Matches Found: 1   Total Files Erased: 1");
  EXPECT_FALSE(s.Screen().Contains("~"));
  EXPECT_FALSE(dir.Exists("a.tmp"));
}

TEST(EntryForm, ATerminalTooSmallForTheFormIsToldSoAndNothingIsDeleted) {
  for (const auto& [rows, cols] : std::vector<std::pair<int, int>>{{15, 80}, {25, 60}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    TempDir dir;
    dir.AddFile("old.tmp", 10, 100);
    PtyOptions options = FormOptions(dir, rows);
    options.cols = cols;
    options.shownFirst = "$ earlier\r\n$ vorlix\r\n";
    PtySession s(options);
    EXPECT_EQ(s.Wait(), 1);
    const VtermScreen& screen = s.Screen();
    EXPECT_EQ(Trimmed(screen.RowText(1)), "$ earlier") << "the terminal is not cleared";
    EXPECT_EQ(Trimmed(screen.RowText(3)), "The entry form needs a terminal");
    EXPECT_EQ(Trimmed(screen.RowText(4)), "of at least 80 columns and 16 rows.");
    EXPECT_EQ(screen.CursorRow(), 5);
    EXPECT_TRUE(dir.Exists("old.tmp"));
  }
}

}  // namespace
}  // namespace vorlix::testsupport
