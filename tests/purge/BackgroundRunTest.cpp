// A run that reads no key (an automatic run answered by --yes, a dry run)
// started in the background of a shell with job control: it leaves the
// terminal's modes alone, so it runs to its end instead of being stopped
// for a change of modes from the background.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(BackgroundRun, ARunThatReadsNoKeyCompletesInTheBackground) {
  struct Case {
    const char* name;
    std::string command;  // started with & by the shell
    bool erases;
  };
  for (const Case& c : {Case{"-y to a file", "\"$V\" -y 'd/*.tmp' 30 A > log 2>&1", true},
                        Case{"-n to a file", "\"$V\" -n 'd/*.tmp' 30 A > log 2>&1", false},
                        Case{"-y on the terminal", "\"$V\" -y 'd/*.tmp' 30 A", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.MakeDir("d");
    dir.AddFile("d/a.tmp", 10, 100);
    dir.AddFile("d/b.tmp", 10, 100);
    PtyOptions options = VorlixInTerminal(dir, {});
    options.env.emplace_back("V", VORLIX_BINARY);
    options.argv = {"/bin/bash", "--norc", "--noprofile", "-c",
                    "set -m; stty -g > modes.before; " + c.command +
                        " & wait $!; echo \"status $?\"; stty -g > modes.after; echo done"};
    PtySession s(options);
    ASSERT_TRUE(s.WaitFor("done")) << s.Screen().Text();
    EXPECT_TRUE(s.Screen().Contains("status 0")) << s.Screen().Text();
    EXPECT_EQ(Contents(dir.PathOf("modes.after")), Contents(dir.PathOf("modes.before")));
    EXPECT_EQ(dir.Exists("d/a.tmp"), !c.erases);
    const std::string shown = c.command.find("log") != std::string::npos ? Contents(dir.PathOf("log")) : s.Screen().Text();
    EXPECT_NE(shown.find(c.erases ? "Total Files Erased: 2" : "Files That Would Be Erased: 2"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace vorlix::testsupport
