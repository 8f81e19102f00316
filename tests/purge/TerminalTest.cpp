// The purge in a real pseudo-terminal, as the user sees it: where the output
// starts, what it leaves alone, colours, the question row, the halt report.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

// shownFirst is text that stands on the terminal before the program writes; by default there is
// none.
PtyOptions Options(const TempDir& dir, std::vector<std::string> params, std::string shownFirst = {}) {
  PtyOptions options = VorlixInTerminal(dir, params);
  options.shownFirst = std::move(shownFirst);
  return options;
}

// The terminal's modes after the run (`stty -g` into modes.after) are those
// it had before (modes.before).
void ExpectModesAsFound(const TempDir& dir) {
  // The test's shell script writes both files, so call this only after the shell has ended.
  std::ifstream before(dir.PathOf("modes.before")), after(dir.PathOf("modes.after"));
  std::string b, a;
  std::getline(before, b);
  std::getline(after, a);
  // Without this check two missing files would read as two empty strings and pass as equal.
  EXPECT_FALSE(b.empty());
  EXPECT_EQ(a, b);
}

// Cuts blanks at the end only. Those in front stay, so an expected text also pins the column it
// starts in.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(Terminal, TheUsageScreenClearsTheScreenInItsColours) {
  TempDir dir;
  // One parameter where three are needed brings up the usage screen and status 1.
  PtySession s(Options(dir, {"*.tmp"}, "earlier text\r\n"));
  EXPECT_EQ(s.Wait(), 1);
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(1)), "                           VORLIX.EXE 1.32E (English)");
  EXPECT_EQ(Trimmed(screen.RowText(5)), "  VORLIX.EXE MUST HAVE THREE (3) PARAMETERS!");
  EXPECT_EQ(Trimmed(screen.RowText(23)), "  Use NO parameters for menu driven operation.");
  EXPECT_FALSE(screen.Contains("earlier text"));
  // The title has 27 blanks before it, so column 28 is its first letter; in the same way column 3
  // of row 5 is the first letter after two blanks.
  EXPECT_EQ(screen.At(1, 28).fg, 11);  // yellow
  EXPECT_EQ(screen.At(3, 30).fg, 11);
  EXPECT_EQ(screen.At(5, 3).fg, 7);  // light grey
  // The cursor ends on the row below the last text, at its start, where a shell's prompt can
  // follow.
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(Terminal, NoColorTurnsTheColoursOffOnlyWhenItIsNotEmpty) {
  struct Case {
    std::string noColor;
    bool colours;
  };
  // The value is not read as a switch: "0" turns the colours off just as "1" does, and only the
  // empty string leaves them on.
  for (const Case& c : {Case{"", true}, Case{"1", false}, Case{"0", false}}) {
    SCOPED_TRACE("NO_COLOR='" + c.noColor + "'");
    TempDir dir;
    PtyOptions options = Options(dir, {"*.tmp"});
    options.env.emplace_back("NO_COLOR", c.noColor);
    PtySession s(options);
    EXPECT_EQ(s.Wait(), 1);
    const VtermCell title = s.Screen().At(1, 28);
    EXPECT_EQ(title.ch, "V");
    if (c.colours) {
      EXPECT_EQ(title.fg, 11);  // yellow
    } else {
      // Monochrome: the bright foreground shows as bold, in the terminal's
      // own colours.
      EXPECT_EQ(title.fg, -1);
      // -1 is the terminal's default colour, as against 0, which is an explicit black.
      EXPECT_EQ(title.bg, -1);
      EXPECT_TRUE(title.bold);
    }
  }
}

TEST(Terminal, OnAShortTerminalTheUsageScreenShowsItsFirstRow) {
  TempDir dir;
  PtyOptions options = Options(dir, {"a", "b"});
  // The usage screen ends with the cursor on row 24, so it just fits here. One more line feed
  // would scroll the title away.
  options.rows = 24;
  PtySession s(options);
  EXPECT_EQ(s.Wait(), 1);
  EXPECT_EQ(Trimmed(s.Screen().RowText(1)), "                           VORLIX.EXE 1.32E (English)");
}

TEST(Terminal, KeysFromTheTerminalAreReadRawWhenTheOutputGoesToAFile) {
  // Standard input is the terminal, standard output a file: a key needs no
  // Enter, and Esc ends the run at once.
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  dir.AddFile("b.tmp", 20, 100);
  PtyOptions options = Options(dir, {});
  options.argv = {"/bin/sh", "-c", std::string("stty -g > modes.before; ") + VORLIX_BINARY +
                                       " '*.tmp' 30 M > out.txt; echo \"status $?\"; stty -g > modes.after"};
  PtySession s(options);
  const std::string out = dir.PathOf("out.txt");
  auto written = [&](const std::string& text) {
    std::ifstream file(out);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
  };
  // The question reaches the file before its answer is awaited.
  ASSERT_TRUE(s.WaitUntil([&] { return written("Erase a.tmp"); }));
  s.Send("y");
  ASSERT_TRUE(s.WaitUntil([&] { return written("Erase b.tmp"); }));
  EXPECT_FALSE(dir.Exists("a.tmp"));
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor("status 1")) << s.Screen().Text();
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_TRUE(dir.Exists("b.tmp"));
  // The question is on the terminal too, with the program's answer after it
  // and no echo of the keys.
  EXPECT_TRUE(s.Screen().Contains("? Yes")) << s.Screen().Text();
  EXPECT_FALSE(s.Screen().Contains("? y")) << "no echo\n" << s.Screen().Text();
  EXPECT_FALSE(s.Screen().Contains("^[")) << "no echo\n" << s.Screen().Text();
  // The terminal's modes are as they were.
  ExpectModesAsFound(dir);
}

TEST(Terminal, ATerminalThatCannotPlaceItsCursorGetsPlainTextAndItsKeysRaw) {
  // TERM=dumb, and a terminfo entry of its own that has no cursor addressing
  // (though it has colours): the output is the pipe's plain text, without a
  // single escape sequence (not even the cursor position query), the keys
  // need no Enter, and the modes are as found afterwards, after a normal end
  // and after a signal.
  struct Case {
    std::string term;
    bool signalled;
  };
  for (const Case& c : {Case{"dumb", false}, Case{"printing-test", false}, Case{"dumb", true}}) {
    const std::string& term = c.term;
    SCOPED_TRACE(term + (c.signalled ? " SIGTERM" : ""));
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    dir.AddFile("b.tmp", 20, 100);
    PtyOptions options = Options(dir, {});
    // Assigned, not appended, so that no entry made by Options stays beside this TERM.
    options.env = {{"TERM", term}, {"LANG", "C.UTF-8"}};
    if (term == "printing-test") {
      // The stream is a temporary that closes at the end of the statement, so the source is
      // complete on disk before tic reads it.
      std::ofstream(dir.PathOf("printing.src"))
          << "printing-test|a printing terminal with colours,\n"
             "\tam, cols#80, colors#8, bel=^G, cr=\\r, cud1=\\n, ind=\\n, setaf=\\E[3%p1%dm,\n";
      const std::string compile = "tic -o '" + dir.PathOf("terminfo") + "' '" + dir.PathOf("printing.src") + "'";
      // A skip returns from the test body, so the cases after this one do not run either.
      if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "tic cannot compile a terminfo entry here";
      options.env.emplace_back("TERMINFO", dir.PathOf("terminfo"));
    }
    options.argv = {"/bin/sh", "-c", std::string("stty -g > modes.before; ") + VORLIX_BINARY +
                                         " '*.tmp' 30 M; echo \"status $?\"; stty -g > modes.after"};
    PtySession s(options);
    ASSERT_TRUE(s.WaitFor("Erase a.tmp")) << s.Screen().Text();
    s.Send("Y");
    ASSERT_TRUE(s.WaitFor("Erase b.tmp")) << s.Screen().Text();
    if (c.signalled) {
      // The program is the shell's one child.
      const std::string pid = std::to_string(s.Pid());
      std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
      int child = 0;
      ASSERT_TRUE(children >> child);
      ASSERT_EQ(::kill(child, SIGTERM), 0);
      // The shell reports a child ended by a signal as 128 plus its number: 128 + 15 = 143.
      ASSERT_TRUE(s.WaitFor("status 143")) << s.Screen().Text();
    } else {
      s.Send("n");
      ASSERT_TRUE(s.WaitFor("status 0")) << s.Screen().Text();
      // An answer and the blanks after it fill six columns, "No" with four and "Yes" with three,
      // so the sizes line up.
      EXPECT_TRUE(s.Screen().Contains("Erase b.tmp [" + LocalDateText(-100) + "] ? No    (20)"));
      EXPECT_TRUE(s.Screen().Contains("Total Matches Found: 2   Total Files Erased: 1"));
    }
    EXPECT_EQ(s.Wait(), 0);
    // Looks at the raw bytes, because an escape sequence the terminal carries out would leave no
    // trace in the screen's text.
    EXPECT_EQ(s.Output().find('\x1b'), std::string::npos) << s.Output();
    EXPECT_TRUE(s.Screen().Contains("Erase a.tmp [" + LocalDateText(-100) + "] ? Yes   (10)"));
    // a.tmp was answered before the two ways part, so it is gone in each case; b.tmp stays, by the
    // "n" or by the signal.
    EXPECT_FALSE(dir.Exists("a.tmp"));
    EXPECT_TRUE(dir.Exists("b.tmp"));
    ExpectModesAsFound(dir);
  }
}

TEST(Terminal, OutputStartsWhereTheCursorStandsAndLeavesEarlierTextAlone) {
  TempDir dir;
  PtySession s(Options(dir, {"*.tmp", "12/31/82", "A"}, "$ first\r\n$ second\r\n"));
  EXPECT_EQ(s.Wait(), 1);
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(1)), "$ first");
  EXPECT_EQ(Trimmed(screen.RowText(2)), "$ second");
  // The two lines shown first leave the cursor on row 3. The output starts there with a blank row
  // and ends with the cursor on row 12, right below its last line.
  EXPECT_EQ(Trimmed(screen.RowText(3)), "");
  EXPECT_EQ(Trimmed(screen.RowText(4)), "             Date Format ERROR!");
  EXPECT_EQ(Trimmed(screen.RowText(11)), "             VORLIX *.COM 35 A");
  EXPECT_EQ(screen.CursorRow(), 12);
}

TEST(Terminal, OnA120ColumnTerminalOnlyAClearedScreenClearsTheColumnsBeyond80) {
  std::string shown;
  // Each line fills all 120 columns, so a clear of even a part of a row would show as missing
  // characters.
  for (int r = 0; r < 3; ++r) shown += std::string(120, '~') + "\r\n";
  {
    // The usage screen clears the terminal.
    TempDir dir;
    PtyOptions options = Options(dir, {"a"}, shown);
    options.cols = 120;
    PtySession s(options);
    EXPECT_EQ(s.Wait(), 1);
    EXPECT_FALSE(s.Screen().Contains("~")) << s.Screen().Text();
  }
  // A command-line run never clears: the earlier text stays, beyond column
  // 80 too.
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  PtyOptions options = Options(dir, {"*.tmp", "30", "M"}, shown);
  options.cols = 120;
  PtySession s(options);
  ASSERT_TRUE(s.WaitFor("(10)"));
  s.Send("n");
  EXPECT_EQ(s.Wait(), 0);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(s.Screen().RowText(row), std::string(120, '~')) << row;
  // Rows 1 to 3 hold the earlier text and the version line takes row 4, so the first question is
  // on row 5.
  EXPECT_EQ(Trimmed(s.Screen().RowText(5)), "Erase a.tmp [" + LocalDateText(-100) + "] ? No    (10)");
}

TEST(Terminal, AnAutomaticRunAtTheBottomScrollsAndCountsOnOneRow) {
  TempDir dir;
  for (int i = 1; i <= 3; ++i) dir.AddFile('f' + std::to_string(i) + ".tmp", 10, 50);
  std::string shown;
  // 24 lines leave the cursor on row 25, so each further line of output has to scroll the
  // terminal.
  for (int i = 1; i <= 24; ++i) shown += "line " + std::to_string(i) + "\r\n";
  PtySession s(Options(dir, {"*.tmp", "30", "A"}, shown));
  ASSERT_TRUE(s.WaitFor("(Y or N)"));
  EXPECT_EQ(s.Screen().CursorRow(), 25);
  // The question is 43 characters long and a blank follows it, so the answer is awaited in column
  // 45.
  EXPECT_EQ(s.Screen().CursorCol(), 45);
  s.Send("y");
  EXPECT_EQ(s.Wait(), 0);
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(16)), "line 24");
  EXPECT_EQ(Trimmed(screen.RowText(17)), VersionLine);
  EXPECT_EQ(Trimmed(screen.RowText(19)), "WARNING:");
  EXPECT_EQ(Trimmed(screen.RowText(22)), "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes");
  // The running count was rewritten on this row, then the report over it.
  EXPECT_EQ(Trimmed(screen.RowText(23)), "Total Matches Found: 3   Total Files Erased: 3");
  EXPECT_EQ(Trimmed(screen.RowText(24)), "Total Space Freed: 30 Bytes");
  EXPECT_EQ(screen.CursorRow(), 25);
  // What scrolled off the top went into the terminal's scrollback.
  ASSERT_FALSE(screen.Scrollback().empty());
  EXPECT_EQ(Trimmed(screen.Scrollback().front()), "line 1");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST(Terminal, TheQuestionWaitsOverTheSizeAndTheAnswerReplacesTheBlanks) {
  TempDir dir;
  dir.AddFile("a.tmp", 1234, 100);
  dir.AddFile("b.tmp", 5, 100);
  PtySession s(Options(dir, {"*.tmp", "30", "M"}));
  const std::string question = "Erase a.tmp [" + LocalDateText(-100) + "] ? ";
  // Waits for the size, not the question, because the size is drawn as well before the cursor goes
  // back to the answer's place.
  ASSERT_TRUE(s.WaitFor("(1234)"));
  int row = s.Screen().CursorRow();
  // The six blanks are the room for the answer. The question text ends in a blank, so the cursor
  // stands one column past its length.
  EXPECT_EQ(Trimmed(s.Screen().RowText(row)), question + "      (1234)");
  EXPECT_EQ(s.Screen().CursorCol(), static_cast<int>(question.size()) + 1);
  s.Send("Y");
  ASSERT_TRUE(s.WaitFor("(5)"));
  // The second question has the next row by now, so the answered one is just above the cursor.
  EXPECT_EQ(Trimmed(s.Screen().RowText(s.Screen().CursorRow() - 1)), question + "Yes   (1234)");
  s.Send("n");
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_TRUE(s.Screen().Contains("Total Matches Found: 2   Total Files Erased: 1"));
  EXPECT_TRUE(s.Screen().Contains("Total Space Freed: 1234 Bytes"));
}

TEST(Terminal, AnEraseRefusedShowsTheHaltReportAtTheTopAndThePromptBelowAll) {
  // Also on a terminal shorter than the screen's 25 rows.
  for (const int rows : {25, 20}) {
    SCOPED_TRACE(rows);
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    dir.AddFile("b.tmp", 20, 100);
    ASSERT_EQ(chmod(dir.PathOf("b.tmp").c_str(), 0444), 0);
    PtyOptions options = Options(dir, {"*.tmp", "30", "A"});
    options.rows = rows;
    PtySession s(options);
    ASSERT_TRUE(s.WaitFor("(Y or N)"));
    s.Send("Y");
    EXPECT_EQ(s.Wait(), 5);
    const VtermScreen& screen = s.Screen();
    EXPECT_EQ(Trimmed(screen.RowText(1)), "");
    EXPECT_EQ(Trimmed(screen.RowText(2)), "Program halted.");
    EXPECT_EQ(Trimmed(screen.RowText(3)), "Error #   5 (File access denied)");
    EXPECT_EQ(Trimmed(screen.RowText(4)), "Error erasing b.tmp");
    EXPECT_EQ(screen.RowText(5), std::string(80, '-'));
    EXPECT_EQ(Trimmed(screen.RowText(6)), "");
    for (int row = 1; row <= 6; ++row) {
      EXPECT_EQ(screen.At(row, 1).fg, 11);
      EXPECT_EQ(screen.At(row, 40).bg, 0);
    }
    // The run's own lines are left below the report; the shell's prompt
    // comes on a fresh line under the lowest of them, never onto one.
    int lowest = rows;
    while (lowest > 6 && Trimmed(screen.RowText(lowest)).empty()) --lowest;
    EXPECT_GT(lowest, 6) << screen.Text();
    EXPECT_EQ(screen.CursorRow(), lowest + 1) << screen.Text();
    EXPECT_EQ(screen.CursorCol(), 1);
    EXPECT_FALSE(dir.Exists("a.tmp"));
    EXPECT_TRUE(dir.Exists("b.tmp"));
  }
}

}  // namespace
}  // namespace vorlix::testsupport

namespace vorlix::testsupport {
namespace {

TEST(Terminal, ASearchThatCannotStartSaysWhyUnderTheReport) {
  TempDir dir;
  PtySession s(Options(dir, {"nosuchdir/*.tmp", "30", "M"}));
  EXPECT_EQ(s.Wait(), 3);
  const VtermScreen& screen = s.Screen();
  int row = 1;
  while (row < 25 && Trimmed(screen.RowText(row)) != "No Files!") ++row;
  ASSERT_LT(row, 25);
  EXPECT_EQ(Trimmed(screen.RowText(row + 1)), "vorlix: cannot search nosuchdir: No such file or directory");
}

}  // namespace
}  // namespace vorlix::testsupport

namespace vorlix::testsupport {
namespace {

// The entry form where no form can be drawn (an output that is no terminal,
// a terminal that cannot place its cursor): one line on standard error that
// says why, status 1, and nothing drawn. Keys from a pipe do not matter
// while the output is a terminal: the form is drawn as ever.
TEST(Terminal, TheEntryFormWhereItCannotBeDrawnIsRefusedOnStandardError) {
  const std::string refusal =
      "vorlix: the entry form needs a terminal with cursor addressing; give MASK DATE-OR-DAYS FLAG";
  struct Case {
    const char* name;
    std::string term;
    std::string script;
    // The rows shown, from the top; none: the form is drawn.
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"TERM=dumb", "dumb", "\"$V\"; echo \"status $?\"", {refusal, "status 1"}},
      // wc counts what reached the pipe or the file: nothing.
      {"output to a pipe", "xterm", "{ \"$V\"; echo \"status $?\" >&2; } | wc -c", {refusal, "status 1", "0"}},
      {"output to a file", "xterm", "\"$V\" > out.txt; echo \"status $?\"; wc -c < out.txt", {refusal, "status 1", "0"}},
      {"keys from a pipe", "xterm", "printf '\\033' | \"$V\"; echo \"status $?\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    PtyOptions options = Options(dir, {});
    options.env = {{"TERM", c.term}, {"LANG", "C.UTF-8"}, {"V", VORLIX_BINARY}};
    options.argv = {"/bin/sh", "-c", c.script};
    options.cols = 120;  // the refusal on one row
    PtySession s(options);
    EXPECT_EQ(s.Wait(), 0);
    const VtermScreen& screen = s.Screen();
    EXPECT_TRUE(dir.Exists("a.tmp"));
    if (c.rows.empty()) {
      EXPECT_TRUE(screen.Contains("Esc = Abort")) << screen.Text();
      EXPECT_TRUE(screen.Contains("Program Terminated (Escape Key Was Pressed)")) << screen.Text();
      EXPECT_TRUE(screen.Contains("status 1")) << screen.Text();
      EXPECT_FALSE(screen.Contains(refusal));
      continue;
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= static_cast<int>(c.rows.size()) + 1; ++row) rows.push_back(Trimmed(screen.RowText(row)));
    std::vector<std::string> expected = c.rows;
    expected.push_back("");
    EXPECT_EQ(rows, expected) << screen.Text();
    EXPECT_EQ(s.Output().find('\x1b'), std::string::npos) << s.Output();
  }
}

}  // namespace
}  // namespace vorlix::testsupport
