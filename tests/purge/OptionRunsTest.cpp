// Runs with options, through pipes and in a pseudo-terminal: -y answering
// the warning, --json routing the console to standard error, a dry run
// without the confirmation, a mask after "--", and the entry form with an
// option.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

const std::string WarningLines = Lines({VersionLine, "", "WARNING:", "You are about to delete ALL files matching \"*.tmp\" and",
                                    "Which were created of last modified 30 or more days ago!"});

// True when every line of a text is one JSON object (an empty text too).
bool JsonLinesOnly(const std::string& text) {
  if (!text.empty() && text.back() != '\n') return false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return false;
  return true;
}

PtyOptions Terminal(const TempDir& dir, std::vector<std::string> argv) {
  PtyOptions options;
  options.argv = std::move(argv);
  options.env = {{"TERM", "xterm"}, {"LANG", "C.UTF-8"}};
  options.unset = {"COUNTRY", "NO_COLOR", "LC_ALL"};
  options.workdir = dir.Path();
  return options;
}

TEST(OptionRuns, YesAnswersTheWarningWithoutReadingAKeyAndLeavesTheQuestionsOfFlagM) {
  struct Case {
    std::vector<std::string> params;
    std::string keys;
    std::string out;  // empty: not compared
    std::vector<std::string> left;
  };
  const std::string confirmed = WarningLines + Lines({"ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes",
                                                  "Total Matches Found: 2   Total Files Erased: 2",
                                                  "Total Space Freed: 5 Bytes"});
  for (const Case& c : std::vector<Case>{
           // No input at all, or keys that would refuse: the answer is Yes.
           {{"-y", "*.tmp", "30", "A"}, "", confirmed, {"new.tmp"}},
           {{"--yes", "*.tmp", "30", "A"}, "n", confirmed, {"new.tmp"}},
           {{"-ky", "*.tmp", "30", "A"}, "\x1b", confirmed, {"new.tmp"}},
           // Flag M: no warning, and each file is still asked about.
           {{"-y", "*.tmp", "30", "M"}, "ny", "", {"a.tmp", "new.tmp"}},
           {{"-y", "*.tmp", "30", "M"}, "", "", {"a.tmp", "b.tmp", "new.tmp"}},
       }) {
    SCOPED_TRACE(c.params[0] + " " + c.params[3] + " keys " + c.keys);
    TempDir dir;
    dir.AddFile("a.tmp", 2, 40);
    dir.AddFile("b.tmp", 3, 40);
    dir.AddFile("new.tmp", 4, 3);
    const ProcessResult r = Vorlix(dir, c.params, c.keys);
    if (!c.out.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, c.out);
    } else {
      EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("Erase a.tmp"), std::string::npos) << r.out;
    }
    EXPECT_EQ(dir.Names(), c.left);
  }
}

TEST(OptionRuns, YesInATerminalShowsTheWarningAndItsAnswer) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 40);
  PtySession s(Terminal(dir, {VORLIX_BINARY, "-y", "*.tmp", "30", "A"}));
  // Nothing is typed: the run goes on by itself.
  EXPECT_EQ(s.Wait(), 0) << s.Output();
  EXPECT_TRUE(s.Screen().Contains("You are about to delete ALL files matching \"*.tmp\" and"));
  EXPECT_TRUE(s.Screen().Contains("ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes"));
  EXPECT_TRUE(s.Screen().Contains("Total Matches Found: 1   Total Files Erased: 1"));
  EXPECT_FALSE(dir.Exists("old.tmp"));
}

TEST(OptionRuns, WithJsonTheConsoleGoesToStandardErrorAndStandardOutputHoldsRecordsOnly) {
  // Each run is made twice on the same tree, with --json and without: the
  // console's text of the run with --json, on standard error, is what the
  // run without it writes on standard output.
  struct Case {
    std::vector<std::string> options;
    std::string keys;
    int status;
    bool erased;
  };
  for (const Case& c : std::vector<Case>{
           {{"-y"}, "", 0, true},
           {{}, "Y", 0, true},  // the confirmation read as usual
           {{}, "n", 1, false},
       }) {
    SCOPED_TRACE(c.keys);
    std::vector<ProcessResult> runs;
    for (const bool json : {true, false}) {
      TempDir dir;
      dir.AddFile("old.tmp", 3, 40);
      dir.AddFile("new.tmp", 4, 3);
      std::vector<std::string> params = c.options;
      if (json) params.insert(params.begin(), "--json");
      params.insert(params.end(), {"*.tmp", "30", "A"});
      runs.push_back(Vorlix(dir, params, c.keys));
      EXPECT_EQ(runs.back().status, c.status);
      EXPECT_EQ(dir.Exists("old.tmp"), !c.erased);
      EXPECT_TRUE(dir.Exists("new.tmp"));
    }
    const ProcessResult& json = runs[0];
    EXPECT_TRUE(JsonLinesOnly(json.out)) << json.out;
    EXPECT_EQ(json.err.substr(0, WarningLines.size()), WarningLines);
    EXPECT_EQ(json.err, runs[1].out);
  }
}

TEST(OptionRuns, WithJsonInATerminalTheWarningIsAskedOnTheTerminal) {
  // Standard output to a file, standard error the terminal: the terminal
  // shows the run and takes the answer; the file holds records only.
  TempDir dir;
  dir.AddFile("old.tmp", 3, 40);
  PtySession s(Terminal(dir, {"/bin/sh", "-c", std::string("exec ") + VORLIX_BINARY + " --json '*.tmp' 30 A > records"}));
  ASSERT_TRUE(s.WaitFor("ARE YOU SURE YOU WANT TO CONTINUE? (Y or N)")) << s.Output();
  EXPECT_TRUE(s.Screen().Contains(VersionLine));
  s.Send("y");
  EXPECT_EQ(s.Wait(), 0) << s.Output();
  EXPECT_TRUE(s.Screen().Contains("Total Matches Found: 1   Total Files Erased: 1"));
  EXPECT_FALSE(dir.Exists("old.tmp"));
  std::ifstream in(dir.PathOf("records"));
  ASSERT_TRUE(in);
  EXPECT_TRUE(JsonLinesOnly(std::string(std::istreambuf_iterator<char>(in), {})));
}

TEST(OptionRuns, ADryRunNeitherWarnsNorAsks) {
  // Only a file too new to match: whatever the dry run lists, nothing is
  // erased, and no input is needed to end it.
  for (const std::vector<std::string>& params : std::vector<std::vector<std::string>>{
           {"-n", "*.tmp", "30", "A"}, {"--dry-run", "--json", "*.tmp", "30", "A"}}) {
    SCOPED_TRACE(params[1]);
    TempDir dir;
    dir.AddFile("new.tmp", 4, 3);
    const ProcessResult r = Vorlix(dir, params, "");
    const std::string console = r.out + r.err;
    EXPECT_EQ(console.find("WARNING"), std::string::npos) << console;
    EXPECT_EQ(console.find("ARE YOU SURE"), std::string::npos) << console;
    EXPECT_EQ(console.find("Program halted"), std::string::npos) << console;
    EXPECT_TRUE(dir.Exists("new.tmp"));
  }
}

TEST(OptionRuns, AMaskThatBeginsWithADashComesAfterTheEndOfTheOptions) {
  TempDir dir;
  dir.AddFile("-a.tmp", 3, 40);
  dir.AddFile("b.tmp", 3, 40);
  ProcessResult r = Vorlix(dir, {"-y", "--", "-*.tmp", "30", "A"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"b.tmp"});
  // What was taken as the mask before options existed is an option: the
  // two words left are a wrong count of parameters.
  r = Vorlix(dir, {"--dry-run", "30", "A"}, "Y");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("  VORLIX.EXE MUST HAVE THREE (3) PARAMETERS!\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"b.tmp"});
}

TEST(OptionRuns, TheEntryFormRunsWithTheOptionsGiven) {
  // -n in the form: flag N asks no confirmation, and the run ends alone.
  TempDir dir;
  dir.AddFile("new.tmp", 4, 3);
  PtySession s(Terminal(dir, {VORLIX_BINARY, "-n", "--exclude=*.keep"}));
  ASSERT_TRUE(s.WaitFor("Esc = Abort")) << s.Output();
  s.Pump(std::chrono::milliseconds(100));
  s.Send("*.tmp\r35\rn");
  EXPECT_NE(s.Wait(), -1) << s.Output();
  EXPECT_FALSE(s.Screen().Contains("ARE YOU SURE"));
  EXPECT_TRUE(dir.Exists("new.tmp"));
}

}  // namespace
}  // namespace vorlix::testsupport
