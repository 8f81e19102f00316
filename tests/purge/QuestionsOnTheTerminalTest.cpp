// A run whose output goes to a file while its keys come from the terminal:
// the warning and every file's question are shown on the terminal as well
// (on standard error when it is the terminal, else on the controlling
// terminal), each before its key is read, and the file gets exactly what a
// pipe gets. Runs that read no key, and keys from a pipe, show nothing on
// the terminal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

void AddOldFiles(TempDir& dir) {
  for (const char* name : {"f1.tmp", "f2.tmp", "f3.tmp"}) dir.AddFile(name, 10, 100);
}

// What standard output holds when it is a pipe and the keys are `keys`.
std::string OutputThroughAPipe(const std::vector<std::string>& params, const std::string& keys) {
  TempDir dir;
  AddOldFiles(dir);
  return Vorlix(dir, params, keys).out;
}

// vorlix in the terminal under bash, `command` after the program's name.
PtyOptions InBash(const TempDir& dir, const std::string& command) {
  PtyOptions options = VorlixInTerminal(dir, {});
  options.env.emplace_back("V", VORLIX_BINARY);
  options.argv = {"/bin/bash", "--norc", "--noprofile", "-c", command};
  return options;
}

struct ErrorOutput {
  const char* what;
  const char* redirection;
};

const ErrorOutput ErrorOutputs[] = {
    {"standard error on the terminal", ""},
    {"standard error to a file: the controlling terminal", " 2> err.txt"},
};

TEST(QuestionsOnTheTerminal, EachFilesQuestionBeforeItsKey) {
  const std::vector<std::string> params{"f*.tmp", "30", "M"};
  const std::string expected = OutputThroughAPipe(params, "yny");
  for (const ErrorOutput& error : ErrorOutputs) {
    SCOPED_TRACE(error.what);
    TempDir dir;
    AddOldFiles(dir);
    PtySession s(InBash(dir, "\"$V\" 'f*.tmp' 30 M > out.txt" + std::string(error.redirection)));
    const char* questions[] = {"Erase f1.tmp", "Erase f2.tmp", "Erase f3.tmp"};
    const std::string keys = "yny";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      ASSERT_TRUE(s.WaitFor(questions[i])) << s.Screen().Text();
      if (i + 1 < keys.size()) {
        EXPECT_FALSE(s.Screen().Contains(questions[i + 1])) << s.Screen().Text();
      }
      s.Send(keys.substr(i, 1));
    }
    EXPECT_EQ(s.Wait(), 0) << s.Screen().Text();
    const std::string screen = s.Screen().Text();
    EXPECT_NE(screen.find(VersionLine), std::string::npos) << screen;
    // Each answer after its question, on its line.
    for (const auto& [name, answer] : {std::pair{"f1.tmp", "? Yes"}, {"f2.tmp", "? No"}, {"f3.tmp", "? Yes"}}) {
      const std::size_t at = screen.find(name);
      ASSERT_NE(at, std::string::npos) << screen;
      EXPECT_EQ(screen.find(answer, at), screen.find('?', at)) << name << "\n" << screen;
    }
    // What comes after the last question is the output's alone.
    EXPECT_EQ(screen.find("Total Matches Found"), std::string::npos) << screen;
    EXPECT_EQ(ReadFile(dir.PathOf("out.txt")), expected);
    EXPECT_FALSE(dir.Exists("f1.tmp"));
    EXPECT_TRUE(dir.Exists("f2.tmp"));
    EXPECT_FALSE(dir.Exists("f3.tmp"));
  }
}

TEST(QuestionsOnTheTerminal, TheWarningAndItsQuestion) {
  const std::vector<std::string> params{"f*.tmp", "30", "A"};
  const std::string expected = OutputThroughAPipe(params, "Y");
  TempDir dir;
  AddOldFiles(dir);
  PtySession s(InBash(dir, "\"$V\" 'f*.tmp' 30 A > out.txt"));
  ASSERT_TRUE(s.WaitFor("ARE YOU SURE YOU WANT TO CONTINUE? (Y or N)")) << s.Screen().Text();
  EXPECT_TRUE(s.Screen().Contains("You are about to delete ALL files matching \"f*.tmp\" and")) << s.Screen().Text();
  s.Send("Y");
  EXPECT_EQ(s.Wait(), 0) << s.Screen().Text();
  EXPECT_TRUE(s.Screen().Contains("(Y or N) Yes")) << s.Screen().Text();
  EXPECT_FALSE(s.Screen().Contains("Total Files Erased")) << s.Screen().Text();
  EXPECT_EQ(ReadFile(dir.PathOf("out.txt")), expected);
  EXPECT_FALSE(dir.Exists("f1.tmp"));
}

// Ctrl-Z at a question, then fg: the question is asked again below the
// shell's lines, and the next key answers it.
TEST(QuestionsOnTheTerminal, AContinueAsksAgain) {
  TempDir dir;
  AddOldFiles(dir);
  PtySession s(InBash(dir, "set -m; \"$V\" 'f*.tmp' 30 M > out.txt; echo stopped; read go; fg > /dev/null"));
  ASSERT_TRUE(s.WaitFor("Erase f1.tmp")) << s.Screen().Text();
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitFor("stopped")) << s.Screen().Text();
  s.Send("\n");
  ASSERT_TRUE(s.WaitUntil([&] {
    const std::string screen = s.Screen().Text();
    return screen.find("Erase f1.tmp", screen.find("stopped")) != std::string::npos;
  })) << s.Screen().Text();
  s.Send("y");
  ASSERT_TRUE(s.WaitFor("Erase f2.tmp")) << s.Screen().Text();
  s.Send("nn");
  EXPECT_EQ(s.Wait(), 0) << s.Screen().Text();
  EXPECT_FALSE(dir.Exists("f1.tmp"));
  EXPECT_TRUE(dir.Exists("f2.tmp"));
}

// Runs that read no key from the terminal leave it blank: the output's
// lines are the file's alone.
TEST(QuestionsOnTheTerminal, NothingWhenNoKeyComesFromTheTerminal) {
  struct Case {
    const char* what;
    std::vector<std::string> params;
    const char* keys;  // piped in; null: none read
  };
  const Case cases[] = {
      {"answered by --yes", {"-y", "f*.tmp", "30", "A"}, nullptr},
      {"a dry run", {"-n", "f*.tmp", "30", "M"}, nullptr},
      {"keys from a pipe", {"f*.tmp", "30", "M"}, "yny"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = OutputThroughAPipe(c.params, c.keys != nullptr ? c.keys : "");
    TempDir dir;
    AddOldFiles(dir);
    std::string command = "\"$V\"";
    for (const std::string& param : c.params) command += " '" + param + "'";
    command += " > out.txt";
    if (c.keys != nullptr) command = "printf '" + std::string(c.keys) + "' | " + command;
    PtySession s(InBash(dir, command + "; echo done"));
    ASSERT_TRUE(s.WaitFor("done")) << s.Screen().Text();
    EXPECT_EQ(s.Screen().RowText(1), "done") << s.Screen().Text();
    EXPECT_EQ(ReadFile(dir.PathOf("out.txt")), expected);
  }
}

}  // namespace
}  // namespace vorlix::testsupport
