// File names and masks in scripts beyond code page 437, through the real
// program: in a pipe each character is its UTF-8, in a terminal it takes the
// cells the terminal gives it (two for a wide one), and so in the halt
// report and the warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

// Each name is shown as it is; the last one's wide characters meet the
// row's right edge, where the terminal leaves the last cell blank.
std::string LongWideName() {
  std::string name = "x";
  for (int i = 0; i < 40; ++i) name += "語";
  name += ".tmp";
  return name;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Привет.tmp", "日本語.tmp", "ελληνικά.tmp", "emoji😀.tmp",
                                                 LongWideName()};
  return names;
}

// The terminal's rows from `first` run together, without the blanks that
// end them: a name that wrapped reads as one line.
std::string Joined(const VtermScreen& screen, int first) {
  std::string text;
  for (int row = first; row <= screen.Rows(); ++row) text += screen.RowText(row);
  return text;
}

const std::string Rule(80, '-');

TEST(NamesInEveryScript, InAPipeAsTheirUtf8InTheQuestionAndTheHaltReport) {
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.AddFile(name, 3, 100);
    const std::string question = "Erase " + name + " [" + LocalDateText(-100) + "] ? ";
    const ProcessResult asked = Vorlix(dir, {"*.tmp", "30", "M"}, "n");
    EXPECT_EQ(asked.status, 0);
    EXPECT_EQ(asked.out, Lines({VersionLine, question + "No    (3)", "Total Matches Found: 1   Total Files Erased: 0",
                                "Total Space Freed: 0 Bytes"}));

    ASSERT_EQ(chmod(dir.PathOf(name).c_str(), 0444), 0);
    const ProcessResult halted = Vorlix(dir, {"*.tmp", "30", "M"}, "y");
    EXPECT_EQ(halted.status, 5);
    EXPECT_EQ(halted.err, Lines({"", "Program halted.", "Error #   5 (File access denied)", "Error erasing " + name, Rule}));
  }
}

TEST(NamesInEveryScript, InATerminalInTheCellsTheTerminalGivesThem) {
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.AddFile(name, 3, 100);
    {
      PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "M"}));
      ASSERT_TRUE(s.WaitFor("(3)")) << s.Screen().Text();
      s.Send("n");
      EXPECT_EQ(s.Wait(), 0);
      const VtermScreen& screen = s.Screen();
      EXPECT_EQ(screen.RowText(1), VersionLine);
      // The answer went over the size part's first blanks, and the report
      // comes on the row after the question, however many rows it took.
      const std::string question = "Erase " + name + " [" + LocalDateText(-100) + "] ? No    (3)";
      EXPECT_EQ(Joined(screen, 2).find(question), 0u) << screen.Text();
      int report = 2;
      while (report < screen.Rows() && screen.RowText(report).find("Total Matches") != 0) ++report;
      EXPECT_EQ(screen.RowText(report), "Total Matches Found: 1   Total Files Erased: 0");
      EXPECT_EQ(Joined(screen, 2).substr(0, question.size() + 10), question + "Total Matc");
    }
    ASSERT_EQ(chmod(dir.PathOf(name).c_str(), 0444), 0);
    PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "M"}));
    ASSERT_TRUE(s.WaitFor("(3)"));
    s.Send("y");
    EXPECT_EQ(s.Wait(), 5);
    const VtermScreen& screen = s.Screen();
    EXPECT_EQ(screen.RowText(2), "Program halted.");
    EXPECT_EQ(screen.RowText(3), "Error #   5 (File access denied)");
    // The box grew by the rows the name fills: the rule follows it.
    int rule = 4;
    while (rule < screen.Rows() && screen.RowText(rule) != Rule) ++rule;
    ASSERT_LT(rule, screen.Rows()) << screen.Text();
    std::string line;
    for (int row = 4; row < rule; ++row) line += screen.RowText(row);
    EXPECT_EQ(line, "Error erasing " + name);
  }
}

TEST(NamesInEveryScript, TheMaskInTheWarningIsShownAsTyped) {
  const std::string mask = "日本*.tmp";
  const std::string line = "You are about to delete ALL files matching \"" + mask + "\" and";
  TempDir dir;
  const ProcessResult r = Vorlix(dir, {mask, "30", "A"}, "n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << r.out;
  PtySession s(VorlixInTerminal(dir, {mask, "30", "A"}));
  ASSERT_TRUE(s.WaitFor("(Y or N)"));
  s.Send("n");
  EXPECT_EQ(s.Wait(), 1);
  EXPECT_EQ(s.Screen().RowText(4), line);
}

}  // namespace
}  // namespace vorlix::testsupport
