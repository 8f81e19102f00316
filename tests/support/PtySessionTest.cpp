// The pseudo-terminal harness itself: output on the emulator's screen, the
// environment and directory of the program, exit status, the kill on a
// time-out, and text shown before the start.
#include <gtest/gtest.h>

#include <signal.h>

#include "support/PtySession.h"

namespace vorlix::testsupport {
namespace {

using namespace std::chrono_literals;

// Drives PtySession with short shell scripts and checks the screen, the exit status, signals and
// resizing. Shell makes the options; a test changes them before it constructs the session, since
// the constructor starts the program. Where a test must act on a running script, it first waits
// for a word that the script prints when ready.
PtyOptions Shell(const std::string& script) {
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", script};
  options.env = {{"TERM", "xterm"}};
  return options;
}

TEST(PtySession, ShowsTheOutputAndGivesTheExitStatus) {
  PtySession session(Shell("printf 'hello\\r\\n\\033[31mworld\\033[0m'; exit 3"));
  ASSERT_TRUE(session.WaitFor("world"));
  EXPECT_EQ(session.Wait(), 3);
  EXPECT_EQ(session.Screen().RowText(1), "hello");
  // Code 31 selects palette colour 1. The five letters of "world" leave the cursor in column 6.
  EXPECT_EQ(session.Screen().At(2, 1).fg, 1);
  EXPECT_EQ(session.Screen().CursorRow(), 2);
  EXPECT_EQ(session.Screen().CursorCol(), 6);
}

TEST(PtySession, ProgramGetsItsEnvironmentDirectoryAndSize) {
  // ${GONE-unset} would print "unset" if the variable were missing.
  PtyOptions options = Shell("printf '%s|%s|%s|%s' \"$FOO\" \"${GONE-unset}\" \"$(pwd)\" \"$(stty size)\"");
  options.env.push_back({"FOO", "bar"});
  options.env.push_back({"GONE", "x"});
  options.unset = {"GONE"};
  options.workdir = "/tmp";
  options.rows = 30;
  options.cols = 100;
  PtySession session(options);
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_EQ(session.Screen().RowText(1), "bar|x|/tmp|30 100") << "env additions win over unset";
}

TEST(PtySession, TextShownFirstPlacesTheCursorAndKeysReachTheProgram) {
  // Raw mode is set before "go" is printed, so the two keys reach dd without a newline. The
  // brackets prove that they came through the program and not from an echo.
  PtyOptions options = Shell("stty raw -echo; printf 'go'; c=$(dd bs=1 count=2 2>/dev/null); printf '[%s]' \"$c\"");
  options.shownFirst = "one\r\ntwo\r\n";
  PtySession session(options);
  ASSERT_TRUE(session.WaitFor("go"));
  EXPECT_EQ(session.Screen().RowText(3).substr(0, 2), "go");
  session.Send("xy");
  ASSERT_TRUE(session.WaitFor("[xy]"));
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_EQ(session.Screen().RowText(1), "one");
}

TEST(PtySession, AResizeReachesTheProgram) {
  // The shell runs the trap only after the current sleep ends, hence the short sleeps.
  PtySession session(Shell("trap 'stty size; exit 0' WINCH; printf 'go\\r\\n'; while :; do sleep 0.05; done"));
  ASSERT_TRUE(session.WaitFor("go"));
  session.Resize(30, 100);
  EXPECT_EQ(session.Screen().Rows(), 30);
  ASSERT_TRUE(session.WaitFor("30 100")) << session.Screen().Text();
  EXPECT_EQ(session.Wait(), 0);
}

TEST(PtySession, SignalsAndTimeOuts) {
  PtySession slow(Shell("sleep 30"));
  EXPECT_EQ(slow.Wait(200ms), -1) << "killed after the time-out";
  EXPECT_FALSE(slow.Running());

  // exec puts sleep in the shell's place under the same pid, so SIGTERM ends it directly and gives
  // 143.
  PtySession signalled(Shell("printf up; exec sleep 30"));
  ASSERT_TRUE(signalled.WaitFor("up"));
  signalled.Signal(SIGTERM);
  EXPECT_EQ(signalled.Wait(), 128 + SIGTERM);
}

}  // namespace
}  // namespace vorlix::testsupport
