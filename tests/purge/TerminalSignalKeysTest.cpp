// The terminal's own keys while an automatic run deletes: once the warning
// is confirmed (by a key, or by --yes, when the terminal keeps its own modes
// throughout) no key is read, Ctrl-C and Ctrl-\ stop the run before its next
// deletion and end it by their signals, Ctrl-Z stops it until the shell's fg,
// Esc does nothing, and what the user types ahead stays for the shell.
//
// The run is caught mid-way without timing: it lists every file (-v), and
// the test reads none of its output until the key is sent, so the program
// blocks on the full terminal after some hundreds of files.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

constexpr int Files = 5000;

// The run under a shell, as at a prompt: the program is in the terminal's
// foreground, and the shell reports its status. The shell's own trap keeps
// it alive through a Ctrl-C or Ctrl-\ that it gets beside the program (the
// program's handlers are the default ones again). With `jobControl` the
// shell is bash with job control, for a stop and the shell's fg. `after`
// runs once the program ended.
PtySession StartRun(const TempDir& dir, bool yes, const std::string& after, bool jobControl = false) {
  PtyOptions options = VorlixInTerminal(dir, {});
  options.env.emplace_back("V", VORLIX_BINARY);
  const std::string run = std::string("ulimit -c 0; \"$V\" ") + (yes ? "-y " : "") + "-v '*.tmp' 30 A; " + after;
  if (jobControl)
    options.argv = {"/bin/bash", "--norc", "--noprofile", "-c", "set -m; " + run};
  else
    options.argv = {"/bin/sh", "-c", "trap : INT QUIT; " + run};
  return PtySession(options);
}

bool SignalKeysOn(const termios& modes) { return (modes.c_lflag & ISIG) != 0; }
bool Cooked(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

int FilesLeft(const TempDir& dir) { return static_cast<int>(dir.Names().size()); }

// Confirms the warning and waits, reading nothing, until the run has given
// the terminal its signal keys and begun to delete. With --yes the terminal
// keeps its own modes: the wait is for the first deletions alone.
void ConfirmAndWaitForTheRun(PtySession& s, bool yes, const TempDir& dir) {
  if (yes) {
    // Read while waiting: the terminal answers the program's question for
    // its cursor position as it reads.
    ASSERT_TRUE(s.WaitUntil([&] { return FilesLeft(dir) < Files; })) << s.Screen().Text();
    EXPECT_TRUE(Cooked(s.Modes())) << "a run answered by --yes leaves the modes alone";
    return;
  }
  ASSERT_TRUE(s.WaitFor("(Y or N)")) << s.Screen().Text();
  EXPECT_FALSE(SignalKeysOn(s.Modes())) << "a question reads Ctrl-C as a key";
  s.Send("y");
  ASSERT_TRUE(s.WaitForModes(SignalKeysOn));
  const termios modes = s.Modes();
  EXPECT_EQ(modes.c_lflag & (ECHO | ICANON), 0u) << "echo stays off during the run";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (FilesLeft(dir) == Files && std::chrono::steady_clock::now() < deadline) ::poll(nullptr, 0, 1);
  ASSERT_LT(FilesLeft(dir), Files);
}

TEST(TerminalSignalKeys, KeysDuringAnAutomaticRun) {
  struct Case {
    const char* name;
    std::string key;
    int status;  // as the shell reports it
    bool stops;
  };
  for (const bool yes : {false, true}) {
  for (const Case& c : {Case{"Ctrl-C", "\x03", 128 + SIGINT, true}, Case{"Ctrl-\\", "\x1c", 128 + SIGQUIT, true},
                        Case{"Esc", "\x1b", 0, false}}) {
    SCOPED_TRACE(std::string(c.name) + (yes ? " after --yes" : " after the key"));
    TempDir dir;
    AddNumberedOldFiles(dir, Files);
    PtySession s = StartRun(dir, yes, "echo \"status $?\"; read -r k; echo \"kept [$k]\"");
    ConfirmAndWaitForTheRun(s, yes, dir);
    // A line typed ahead for the shell, then the key. (In its own modes the
    // terminal drops what was typed at a signal key, as for any program:
    // then the line comes after.)
    const bool droppedByTheTerminal = yes && c.stops;
    if (!droppedByTheTerminal) s.Send("ok\n");
    s.Send(c.key);
    if (droppedByTheTerminal) {
      ASSERT_TRUE(s.WaitFor("status ", std::chrono::seconds(20))) << s.Screen().Text();
      s.Send("ok\n");
    }
    ASSERT_TRUE(s.WaitFor("kept [", std::chrono::seconds(20))) << s.Screen().Text();
    EXPECT_TRUE(s.Screen().Contains("status " + std::to_string(c.status))) << s.Screen().Text();
    EXPECT_TRUE(s.Screen().Contains("kept [ok]")) << "the typed line stayed for the shell\n" << s.Screen().Text();
    EXPECT_TRUE(Cooked(s.Modes())) << "the shell has the terminal in its own modes";
    // Stopped mid-way, the files after the key are still there, and the
    // report counts what went; Esc changed nothing.
    const int left = FilesLeft(dir);
    if (c.stops) {
      EXPECT_GT(left, 0);
    } else {
      EXPECT_EQ(left, 0);
    }
    EXPECT_TRUE(s.Screen().Contains("Total Files Erased: " + std::to_string(Files - left))) << s.Screen().Text();
  }
  }
}

// Ctrl-Z stops the run: the shell gets the terminal in its own modes and
// nothing more is deleted while it is stopped; after fg the run takes its
// modes again, draws its picture over the shell's lines and finishes.
TEST(TerminalSignalKeys, CtrlZStopsTheRunUntilTheShellsFg) {
  for (const bool yes : {false, true}) {
  SCOPED_TRACE(yes ? "after --yes" : "after the key");
  TempDir dir;
  AddNumberedOldFiles(dir, Files);
  PtySession s = StartRun(dir, yes, "echo \"stopped $?\"; read go; fg >/dev/null; echo \"status $?\"", true);
  ConfirmAndWaitForTheRun(s, yes, dir);
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitFor("stopped 148")) << s.Screen().Text();
  EXPECT_TRUE(Cooked(s.Modes()));
  const int left = FilesLeft(dir);
  EXPECT_GT(left, 0);
  s.Pump(PtySession::Millis(100));
  EXPECT_EQ(FilesLeft(dir), left) << "nothing is deleted while the run is stopped";

  s.Send("\n");  // the shell's fg
  ASSERT_TRUE(s.WaitFor("status 0", std::chrono::seconds(20))) << s.Screen().Text();
  EXPECT_EQ(FilesLeft(dir), 0);
  const VtermScreen& screen = s.Screen();
  EXPECT_TRUE(screen.Contains("Total Files Erased: " + std::to_string(Files))) << screen.Text();
  EXPECT_FALSE(screen.Contains("stopped")) << screen.Text();
  EXPECT_FALSE(screen.Contains("Stopped")) << screen.Text();
  }
}

}  // namespace
}  // namespace vorlix::testsupport
