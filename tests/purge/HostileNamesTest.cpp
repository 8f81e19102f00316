// File names and masks that hold control characters, escape sequences and
// bytes that are not UTF-8, through the real program: in a pipe, in a
// terminal, and in the halt report. Each character is shown as its glyph;
// none rings, moves the cursor or starts a line, and a question stays one line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

struct HostileName {
  const char* what;
  std::string name;   // the file's name, as bytes
  std::string shown;  // what the user sees (UTF-8)
};

const std::string Long = "long" + std::string(120, 'l') + "\n" + std::string(100, 'm') + ".tmp";

const std::vector<HostileName>& Names() {
  static const std::vector<HostileName> names = {
      {"bell", "bell\a.tmp", "bell\u2022.tmp"},
      {"backspaces", "back\b\bspace.tmp", "back\u25d8\u25d8space.tmp"},
      {"carriage return", "cr\rErase.tmp", "cr\u266aErase.tmp"},
      {"line feed and a forged line", "lf\nTotal Files Erased: 0.tmp", "lf\u25d9Total Files Erased: 0.tmp"},
      {"escape sequences", "esc\x1b[2J\x1b]0;t\a.tmp", "esc\u2190[2J\u2190]0;t\u2022.tmp"},
      {"C1 controls, encoded and raw", "c1\xc2\x9b\x9b.tmp", "c1??.tmp"},
      {"not UTF-8, and DEL", "\xff\xfe\x7f.tmp", "??\u2302.tmp"},
      {"a long name with a line feed", Long, "long" + std::string(120, 'l') + "\u25d9" + std::string(100, 'm') + ".tmp"},
  };
  return names;
}

// The terminal's rows run together, each padded to its width: text that
// wrapped at the right edge reads as one line.
std::string Flat(const VtermScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string line = screen.RowText(row);
    // RowText gives UTF-8: pad by the number of characters, not bytes.
    int chars = 0;
    for (unsigned char c : line) chars += (c & 0xC0) != 0x80;
    text += line + std::string(static_cast<std::size_t>(std::max(0, screen.Cols() - chars)), ' ');
  }
  return text;
}

std::string Question(const HostileName& n, const std::string& answer) {
  return "Erase " + n.shown + " [" + LocalDateText(-100) + "] ? " + answer;
}

const std::string Rule(80, '-');

TEST(HostileNames, InAPipeEachQuestionIsOneLineOfGlyphs) {
  for (const HostileName& n : Names()) {
    SCOPED_TRACE(n.what);
    TempDir dir;
    dir.AddFile(n.name, 3, 100);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "M"}, "n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Lines({VersionLine, Question(n, "No    (3)"), "Total Matches Found: 1   Total Files Erased: 0",
                            "Total Space Freed: 0 Bytes"}));
    EXPECT_EQ(r.err, "");
  }
}

TEST(HostileNames, InAPipeTheHaltReportNamesTheFileOnOneLine) {
  for (const HostileName& n : Names()) {
    SCOPED_TRACE(n.what);
    TempDir dir;
    dir.AddFile(n.name, 3, 100);
    ASSERT_EQ(chmod(dir.PathOf(n.name).c_str(), 0444), 0);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "M"}, "y");
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, Lines({"", "Program halted.", "Error #   5 (File access denied)", "Error erasing " + n.shown, Rule}));
    EXPECT_TRUE(dir.Exists(n.name));
  }
}

TEST(HostileNames, InATerminalEachNameIsShownAndNothingOfItObeyed) {
  for (const HostileName& n : Names()) {
    SCOPED_TRACE(n.what);
    TempDir dir;
    dir.AddFile(n.name, 3, 100);
    PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "M"}));
    ASSERT_TRUE(s.WaitFor("(3)")) << s.Screen().Text();
    s.Send("n");
    EXPECT_EQ(s.Wait(), 0);
    const VtermScreen& screen = s.Screen();
    // Nothing cleared, overwrote or moved what came before.
    EXPECT_EQ(screen.RowText(1), VersionLine);
    const std::string flat = Flat(screen);
    const std::string question = Question(n, "No    (3)");
    const std::size_t at = flat.find(question);
    ASSERT_NE(at, std::string::npos) << screen.Text();
    EXPECT_EQ(at, 80u) << "the question starts on the second row";
    EXPECT_TRUE(screen.Contains("Total Matches Found: 1   Total Files Erased: 0"));
    EXPECT_EQ(s.Output().find('\a'), std::string::npos) << "no bell";
  }
}

TEST(HostileNames, InATerminalTheHaltReportShowsTheName) {
  for (const HostileName& n : Names()) {
    SCOPED_TRACE(n.what);
    TempDir dir;
    dir.AddFile(n.name, 3, 100);
    ASSERT_EQ(chmod(dir.PathOf(n.name).c_str(), 0444), 0);
    PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "M"}));
    ASSERT_TRUE(s.WaitFor("(3)"));
    s.Send("y");
    EXPECT_EQ(s.Wait(), 5);
    const VtermScreen& screen = s.Screen();
    // (A name longer than its row wraps inside the box, which then scrolls
    // its first rows away, as any long report text does.)
    const std::string flat = Flat(screen);
    EXPECT_NE(flat.find("Error erasing " + n.shown), std::string::npos) << screen.Text();
    EXPECT_NE(flat.find(Rule), std::string::npos);
  }
}

TEST(HostileNames, TheMaskInTheWarningIsShownAsTyped) {
  const std::string mask = "*\a\r\n\x1b[2J.tmp";
  const std::string shown = "*\u2022\u266a\u25d9\u2190[2J.tmp";
  const std::string line = "You are about to delete ALL files matching \"" + shown + "\" and";
  TempDir dir;
  const ProcessResult r = Vorlix(dir, {mask, "30", "A"}, "n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << r.out;
  PtySession s(VorlixInTerminal(dir, {mask, "30", "A"}));
  ASSERT_TRUE(s.WaitFor("(Y or N)"));
  s.Send("n");
  EXPECT_EQ(s.Wait(), 1);
  EXPECT_EQ(s.Screen().RowText(1), VersionLine);
  EXPECT_EQ(s.Screen().RowText(4), line);
  EXPECT_EQ(s.Output().find('\a'), std::string::npos);
}

}  // namespace
}  // namespace vorlix::testsupport
