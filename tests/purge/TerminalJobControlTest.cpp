// The purge at home in a terminal with a shell around it: a stop and a
// continue (Ctrl-Z or SIGTSTP, then the shell's fg), Ctrl-C at a question,
// keys typed ahead of the confirmation (before the program, or with the
// entry form's last key), a signal while the entry form is open, and keys
// from a pipe with the output on the terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

PtyOptions Options(const TempDir& dir) {
  PtyOptions options;
  options.env = {{"TERM", "xterm"}, {"LANG", "C.UTF-8"}, {"V", VORLIX_BINARY}};
  options.unset = {"COUNTRY", "NO_COLOR", "LC_ALL"};
  options.workdir = dir.Path();
  return options;
}

// The program under a shell: `script` runs in /bin/sh, or in bash with job
// control (its own process group, the shell's fg) when `jobControl`. A
// script that stops the program reads a line before its fg, so that the
// test sees the shell's own modes first.
PtyOptions UnderShell(const TempDir& dir, const std::string& script, bool jobControl = false) {
  PtyOptions options = Options(dir);
  if (jobControl)
    options.argv = {"/bin/bash", "--norc", "--noprofile", "-c", "set -m; " + script};
  else
    options.argv = {"/bin/sh", "-c", script};
  return options;
}

bool Raw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }
bool Cooked(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The rows that show any text, in order.
std::vector<std::string> TextRows(const VtermScreen& screen, int rows) {
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r)
    if (const std::string text = Trimmed(screen.RowText(r)); !text.empty()) out.push_back(text);
  return out;
}

// A stop by Ctrl-Z typed at the question and by SIGTSTP from outside: the
// shell gets the terminal in its own modes; after fg the question is on the
// screen again, the shell's lines are gone, and the next key (no Enter) is
// its answer.
TEST(TerminalJobControl, AStopAndAContinueHandTheTerminalBackAndAskAgain) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Ctrl-Z" : "SIGTSTP");
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    dir.AddFile("b.tmp", 20, 100);
    PtySession s(UnderShell(dir, "\"$V\" '*.tmp' 30 M; echo \"stopped $?\"; read go; fg >/dev/null; echo \"status $?\"",
                            true));
    ASSERT_TRUE(s.WaitFor("Erase a.tmp")) << s.Screen().Text();
    EXPECT_TRUE(Raw(s.Modes()));
    if (byKey)
      s.Send("\x1a");
    else
      s.SignalForeground(SIGTSTP);
    ASSERT_TRUE(s.WaitFor("stopped 148")) << s.Screen().Text();
    EXPECT_TRUE(Cooked(s.Modes())) << "the shell has the terminal in its own modes";
    EXPECT_TRUE(s.Screen().CursorVisible());
    EXPECT_TRUE(dir.Exists("a.tmp"));
    s.Send("\n");  // the shell's fg

    ASSERT_TRUE(s.WaitUntil([&] { return !s.Screen().Contains("stopped"); })) << s.Screen().Text();
    const VtermScreen& screen = s.Screen();
    EXPECT_EQ(Trimmed(screen.RowText(2)).rfind("Erase a.tmp [", 0), 0u) << screen.Text();
    EXPECT_EQ(Trimmed(screen.RowText(3)), "");
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_TRUE(Raw(s.Modes())) << "raw mode is back after the continue";

    s.Send("y");  // taken at once, without Enter
    ASSERT_TRUE(s.WaitFor("Erase b.tmp")) << s.Screen().Text();
    EXPECT_FALSE(dir.Exists("a.tmp"));
    s.Send("n");
    ASSERT_TRUE(s.WaitFor("status 0")) << s.Screen().Text();
    EXPECT_TRUE(dir.Exists("b.tmp"));
    EXPECT_NE(s.Screen().Text().find("Total Files Erased: 1"), std::string::npos);
  }
}

// A stop at the bottom of a full terminal: the shell's lines scroll the
// program's picture up, and after fg the picture is drawn again whole, each
// of its rows as the program wrote it and nothing of what scrolled.
TEST(TerminalJobControl, AfterAContinueAtTheBottomThePictureIsWholeAgain) {
  TempDir dir;
  for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) dir.AddFile(name, 10, 100);
  PtyOptions options =
      UnderShell(dir, "\"$V\" '*.tmp' 30 M; echo \"stopped $?\"; read go; fg >/dev/null; echo \"status $?\"", true);
  for (int i = 0; i < 24; ++i) options.shownFirst += "earlier line " + std::to_string(i) + " with some words\r\n";
  PtySession s(options);
  ASSERT_TRUE(s.WaitFor("Erase a.tmp")) << s.Screen().Text();
  s.Send("y");
  ASSERT_TRUE(s.WaitFor("Erase b.tmp")) << s.Screen().Text();
  const std::vector<std::string> before = TextRows(s.Screen(), 25);
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitFor("stopped 148")) << s.Screen().Text();
  s.Send("\n");  // the shell's fg
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Screen().Contains("stopped"); })) << s.Screen().Text();
  s.Pump(PtySession::Millis(100));
  const std::vector<std::string> after = TextRows(s.Screen(), 25);
  // The program's rows, from its first line down to the question.
  auto from = [](const std::vector<std::string>& rows) {
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [](const std::string& row) { return row.rfind("VORLIX Version", 0) == 0; });
    return std::vector<std::string>(first, rows.end());
  };
  EXPECT_EQ(from(after), from(before)) << s.Screen().Text();
  EXPECT_EQ(after.size(), from(before).size()) << "only the program's rows show\n" << s.Screen().Text();
  EXPECT_EQ(s.Screen().CursorRow(), 25);
  s.Send("n");
  s.Send("n");
  ASSERT_TRUE(s.WaitFor("status 0")) << s.Screen().Text();
}

// The entry form stopped from outside and brought back: the whole form is
// drawn again over what the shell wrote, and a key is taken at once.
TEST(TerminalJobControl, TheEntryFormIsDrawnAgainAfterAContinue) {
  TempDir dir;
  PtySession s(UnderShell(dir, "\"$V\"; echo \"stopped $?\"; read go; fg >/dev/null; echo \"status $?\"", true));
  ASSERT_TRUE(s.WaitFor("Enter The File Mask")) << s.Screen().Text();
  const std::vector<std::string> form = TextRows(s.Screen(), 25);
  s.SignalForeground(SIGTSTP);
  ASSERT_TRUE(s.WaitFor("stopped 148")) << s.Screen().Text();
  EXPECT_TRUE(Cooked(s.Modes()));
  s.Send("\n");  // the shell's fg
  ASSERT_TRUE(s.WaitUntil([&] { return TextRows(s.Screen(), 25) == form; })) << s.Screen().Text();
  EXPECT_TRUE(Raw(s.Modes()));
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor("status 1")) << s.Screen().Text();
  EXPECT_TRUE(s.Screen().Contains("Program Terminated (Escape Key Was Pressed)"));
}

// Ctrl-C at a per-file question stops the run as Esc does, from the
// terminal and from a pipe: nothing more is asked or deleted, Esc's totals
// and status.
TEST(TerminalJobControl, CtrlCAtAQuestionStopsTheRunAsEsc) {
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "terminal");
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    dir.AddFile("b.tmp", 20, 100);
    dir.AddFile("c.tmp", 30, 100);
    PtySession s(UnderShell(dir, std::string(piped ? "printf 'y\\003y' | " : "") +
                                     "\"$V\" '*.tmp' 30 M; echo \"status $?\""));
    if (!piped) {
      ASSERT_TRUE(s.WaitFor("Erase a.tmp")) << s.Screen().Text();
      s.Send("y");
      ASSERT_TRUE(s.WaitFor("Erase b.tmp")) << s.Screen().Text();
      s.Send("\x03");
    }
    ASSERT_TRUE(s.WaitFor("status 1")) << s.Screen().Text();
    EXPECT_TRUE(s.Screen().Contains("Program terminated (Escape Key Was Pressed)"));
    EXPECT_TRUE(s.Screen().Contains("Matches Found: 2  Total Files Erased: 1")) << s.Screen().Text();
    EXPECT_FALSE(s.Screen().Contains("Erase c.tmp"));
    EXPECT_FALSE(dir.Exists("a.tmp"));
    EXPECT_TRUE(dir.Exists("b.tmp"));
    EXPECT_TRUE(dir.Exists("c.tmp"));
  }
}

// A "y" typed while the shell still runs the command before answers no
// confirmation; the key pressed after the question does.
TEST(TerminalJobControl, AKeyTypedAheadNeverConfirmsADeletion) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  PtySession s(UnderShell(dir, "echo sleeping; sleep 1; \"$V\" '*.tmp' 30 A; echo \"status $?\""));
  ASSERT_TRUE(s.WaitFor("sleeping"));
  s.Send("y");
  ASSERT_TRUE(s.WaitFor("(Y or N)")) << s.Screen().Text();
  s.Pump(PtySession::Millis(300));
  EXPECT_FALSE(s.Screen().Contains("Yes"));
  EXPECT_TRUE(dir.Exists("a.tmp"));
  s.Send("y");
  ASSERT_TRUE(s.WaitFor("status 0")) << s.Screen().Text();
  EXPECT_FALSE(dir.Exists("a.tmp"));
}

// A "y" typed with the key that ends the entry form (in one write, as a
// quick typist's keys arrive) answers no confirmation either: the warning
// waits for a key pressed once it is shown.
TEST(TerminalJobControl, AKeyTypedWithTheFormsLastKeyNeverConfirmsADeletion) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  PtyOptions options = Options(dir);
  options.argv = {VORLIX_BINARY};
  PtySession s(options);
  ASSERT_TRUE(s.WaitFor("Esc = Abort")) << s.Screen().Text();
  // Mask, days, and "N" (no question per file) ending the last field.
  s.Send("*.tmp\r30\rNy");
  ASSERT_TRUE(s.WaitFor("CONTINUE?")) << s.Screen().Text();
  s.Pump(PtySession::Millis(300));
  EXPECT_FALSE(s.Screen().Contains("Yes")) << s.Screen().Text();
  EXPECT_TRUE(dir.Exists("a.tmp"));
  s.Send("y");
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_FALSE(dir.Exists("a.tmp"));
}

// Keys from a pipe, output on the terminal: the output goes on from the
// shell's cursor row (asked through the controlling terminal), an answer
// from the pipe is taken as it stands, and no stray control byte is left.
TEST(TerminalJobControl, KeysFromAPipeOutputStartsAtTheShellsCursor) {
  TempDir dir;
  dir.AddFile("a.tmp", 10, 100);
  dir.AddFile("b.tmp", 20, 100);
  PtyOptions options = UnderShell(dir, "printf yn | \"$V\" '*.tmp' 30 M; echo \"status $?\"");
  options.shownFirst = "$ one\r\nearlier output\r\n";
  PtySession s(options);
  ASSERT_TRUE(s.WaitFor("status 0")) << s.Screen().Text();
  const VtermScreen& screen = s.Screen();
  EXPECT_EQ(Trimmed(screen.RowText(1)), "$ one");
  EXPECT_EQ(Trimmed(screen.RowText(2)), "earlier output");
  EXPECT_EQ(Trimmed(screen.RowText(3)).rfind("VORLIX Version", 0), 0u) << screen.Text();
  EXPECT_EQ(Trimmed(screen.RowText(4)).rfind("Erase a.tmp [", 0), 0u) << screen.Text();
  EXPECT_NE(screen.RowText(4).find("? Yes"), std::string::npos);
  EXPECT_NE(screen.RowText(5).find("? No"), std::string::npos);
  EXPECT_FALSE(dir.Exists("a.tmp"));
  EXPECT_TRUE(dir.Exists("b.tmp"));
  EXPECT_EQ(s.Output().find('\x18'), std::string::npos);
}

// A signal while the entry form is open: the program ends by it, and the
// shell's words and prompt go below the form (and below what the program
// said on its way out), never into it.
TEST(TerminalJobControl, ASignalDuringTheFormLeavesTheCursorBelowIt) {
  TempDir dir;
  PtyOptions options = Options(dir);
  options.argv = {VORLIX_BINARY};
  PtySession s(options);
  ASSERT_TRUE(s.WaitFor("Enter The File Mask")) << s.Screen().Text();
  const std::vector<std::string> form = TextRows(s.Screen(), 25);
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Wait(), 128 + SIGTERM);
  VtermScreen& screen = s.Screen();
  EXPECT_EQ(screen.CursorCol(), 1);
  screen.Feed("Terminated\r\n$ ");
  std::vector<std::string> after = TextRows(screen, 25);
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after.back(), "$");
  after.pop_back();
  EXPECT_EQ(after.back(), "Terminated");
  after.pop_back();
  // The program's own last words stand below the form's bottom row.
  while (!after.empty() && after.back() != form.back()) after.pop_back();
  // The form stays whole above (its top row may have scrolled away).
  ASSERT_GE(after.size() + 1, form.size()) << screen.Text();
  EXPECT_TRUE(std::equal(after.rbegin(), after.rend(), form.rbegin())) << screen.Text();
}

}  // namespace
}  // namespace vorlix::testsupport

namespace vorlix::testsupport {
namespace {

bool IsStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
}

// A stop from outside that runs no handler (SIGSTOP), then SIGCONT: as
// after Ctrl-Z, the screen is drawn again and a key typed while the program
// was stopped answers nothing; the key pressed after it does. At the
// warning's confirmation and at a question about one file.
TEST(TerminalJobControl, AfterAStopFromOutsideTheScreenComesBackAndKeysTypedMeanwhileGo) {
  struct Case {
    const char* flag;
    const char* question;
  };
  for (const Case& c : {Case{"A", "(Y or N)"}, Case{"M", "Erase a.tmp"}}) {
    SCOPED_TRACE(c.flag);
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    dir.AddFile("b.tmp", 20, 100);
    PtyOptions options = Options(dir);
    options.argv = {VORLIX_BINARY, "*.tmp", "30", c.flag};
    PtySession s(options);
    ASSERT_TRUE(s.WaitFor(c.question)) << s.Screen().Text();
    s.Signal(SIGSTOP);
    ASSERT_TRUE(s.WaitUntil([&] { return IsStopped(s.Pid()); }));
    s.Send("y");
    // What the terminal shows is lost meanwhile (another program drew over it).
    s.Screen().Feed("\x1b[H\x1b[2Jother program");
    s.Pump(PtySession::Millis(100));
    s.Signal(SIGCONT);
    ASSERT_TRUE(s.WaitFor(c.question)) << s.Screen().Text();
    s.Pump(PtySession::Millis(300));
    EXPECT_FALSE(s.Screen().Contains("other program")) << s.Screen().Text();
    EXPECT_FALSE(s.Screen().Contains("Yes")) << "the key typed while stopped is no answer";
    EXPECT_TRUE(dir.Exists("a.tmp"));
    EXPECT_TRUE(Raw(s.Modes()));
    s.Send("n");
    if (c.flag == std::string("M")) {
      ASSERT_TRUE(s.WaitFor("Erase b.tmp")) << s.Screen().Text();
      s.Send("n");
      EXPECT_EQ(s.Wait(), 0);
    } else {
      EXPECT_EQ(s.Wait(), 1);
      EXPECT_TRUE(s.Screen().Contains("Program halted at user request!"));
    }
    EXPECT_TRUE(dir.Exists("a.tmp"));
    EXPECT_TRUE(dir.Exists("b.tmp"));
  }
}

}  // namespace
}  // namespace vorlix::testsupport
