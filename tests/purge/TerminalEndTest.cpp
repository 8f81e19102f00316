// Every end of the purge gives the terminal back: a signal from outside at a
// question, a reader that goes away (SIGPIPE), a file size limit (SIGXFSZ).
// The program still ends by its signal, and the shell finds the terminal in
// the modes it had, with the cursor shown on a fresh line.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

PtyOptions UnderShell(const TempDir& dir, const std::string& script) {
  PtyOptions options = VorlixInTerminal(dir, {});
  options.env.emplace_back("V", VORLIX_BINARY);
  options.argv = {"/bin/sh", "-c", "stty -g > modes.before; " + script + "; stty -g > modes.after; echo done"};
  return options;
}

std::string FileText(const TempDir& dir, const std::string& name) {
  std::ifstream file(dir.PathOf(name));
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The modes the shell had before the program are those it has after.
void ExpectModesAsFound(const TempDir& dir) {
  const std::string before = FileText(dir, "modes.before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(FileText(dir, "modes.after"), before);
}

// The program is the shell's one child.
pid_t ChildOf(pid_t shell) {
  const std::string pid = std::to_string(shell);
  std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

// Signals whose default action ends the process, sent while a question
// waits on the terminal (in raw mode): the terminal is restored, the cursor
// shown, the shell's next words on a line of their own, and the status is
// the signal's.
TEST(TerminalEnd, ASignalAtAQuestionEndsTheProgramByItWithTheTerminalBack) {
  for (const int sig : {SIGUSR1, SIGALRM, SIGPIPE, SIGXFSZ, SIGABRT}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    dir.AddFile("a.tmp", 10, 100);
    PtySession s(UnderShell(dir, "\"$V\" '*.tmp' 30 M; echo \"status $?\""));
    ASSERT_TRUE(s.WaitFor("Erase a.tmp")) << s.Screen().Text();
    const pid_t program = ChildOf(s.Pid());
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, sig), 0);
    ASSERT_TRUE(s.WaitFor("done")) << s.Screen().Text();
    EXPECT_EQ(s.Wait(), 0);
    const VtermScreen& screen = s.Screen();
    EXPECT_TRUE(screen.Contains("status " + std::to_string(128 + sig))) << screen.Text();
    // The question's row holds the question alone: the shell wrote below it.
    int row = 1;
    while (row < 25 && screen.RowText(row).rfind("Erase a.tmp", 0) != 0) ++row;
    EXPECT_EQ(Trimmed(screen.RowText(row)), "Erase a.tmp [" + LocalDateText(-100) + "] ?       (10)") << screen.Text();
    EXPECT_TRUE(screen.CursorVisible());
    ExpectModesAsFound(dir);
    EXPECT_TRUE(dir.Exists("a.tmp"));
  }
}

// The signals that the program's own output brings: a pipe whose reader
// went (with and without keys read from the terminal) and a file over the
// size limit. The status is the signal's, the terminal's modes as found.
TEST(TerminalEnd, AClosedPipeOrAFileSizeLimitEndsByItsSignalWithTheModesAsFound) {
  struct Case {
    const char* name;
    std::string script;
    // What the test waits for before it types "y"; empty: no key.
    std::string beforeKey;
    bool inFile;  // the text waited for is in out.txt, not on the screen
    int status;   // 0: any (the pipe may take all the output before head goes)
  };
  const Case cases[] = {
      {"an automatic run answered by -y, through head",
       "{ \"$V\" -v -y 'd/*.tmp' 30 A; echo \"status $?\" > status.txt; } | head -1", "", false, 0},
      {"questions read from the terminal, the reader gone",
       "{ \"$V\" -v 'd/*.tmp' 30 M; echo \"status $?\" > status.txt; } | { head -1; exec 0<&-; echo reader gone; }",
       "reader gone", false, 128 + SIGPIPE},
      {"a file over the size limit",
       "ulimit -f 1; \"$V\" -v 'd/*.tmp' 30 A > out.txt; echo \"status $?\" > status.txt", "(Y or N)", true,
       128 + SIGXFSZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.MakeDir("d");
    for (int i = 0; i < 60; ++i) dir.AddFile("d/a-file-with-a-name-of-some-length-" + std::to_string(i) + ".tmp", 10, 100);
    PtySession s(UnderShell(dir, c.script));
    if (!c.beforeKey.empty()) {
      if (c.inFile) {
        ASSERT_TRUE(s.WaitUntil([&] { return FileText(dir, "out.txt").find(c.beforeKey) != std::string::npos; }));
      } else {
        ASSERT_TRUE(s.WaitFor(c.beforeKey)) << s.Screen().Text();
      }
      s.Send("y");
    }
    ASSERT_TRUE(s.WaitFor("done")) << s.Screen().Text();
    EXPECT_EQ(s.Wait(), 0);
    if (c.status != 0) {
      EXPECT_EQ(FileText(dir, "status.txt"), "status " + std::to_string(c.status) + "\n");
    }
    ExpectModesAsFound(dir);
  }
}

}  // namespace
}  // namespace vorlix::testsupport
