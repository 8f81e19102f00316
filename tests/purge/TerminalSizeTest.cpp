// The purge on terminals of other sizes than 80x25, in a real
// pseudo-terminal: a command-line run's lines wrap where the terminal is
// narrower than 80 columns, and stay those of an 80-column screen where it
// is wider; after a resize the question is in view, and the entry form
// says so when it no longer fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

struct Size {
  int rows;
  int cols;
};
const Size Sizes[] = {{20, 60}, {25, 80}, {40, 120}};

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The cells a character of the test's names takes: two for the CJK ones.
int CellsOf(char32_t c) { return c >= 0x3000 && c <= 0x9FFF ? 2 : 1; }

// Splits one UTF-8 character off the front of `text`.
std::string TakeCharacter(std::string_view& text, char32_t& codepoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  codepoint = n == 1 ? lead : lead & (0x3F >> (n - 1));
  for (std::size_t i = 1; i < n; ++i) codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  const std::string character(text.substr(0, n));
  text.remove_prefix(n);
  return character;
}

// The rows that lines of text fill on a terminal `width` columns wide that
// wraps them: a wide character that does not fit in a row's last column
// goes on at the start of the next row.
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    std::string row;
    int used = 0;
    while (!line.empty()) {
      char32_t c = 0;
      const std::string character = TakeCharacter(line, c);
      if (used + CellsOf(c) > width) {
        rows.push_back(Trimmed(row));
        row.clear();
        used = 0;
      }
      row += character;
      used += CellsOf(c);
    }
    rows.push_back(Trimmed(row));
    start = end + 1;
  }
  return rows;
}

// Every row the terminal showed, from its scrollback on, up to the last one
// that is not blank.
std::vector<std::string> ShownRows(const VtermScreen& screen) {
  std::vector<std::string> rows = screen.Scrollback();
  for (int r = 1; r <= screen.Rows(); ++r) rows.push_back(Trimmed(screen.RowText(r)));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

const std::string Deep = "some/long/directory/path/that/goes/on";

// A deep directory with two old files of long names, one of them wide.
void AddDeepDirectory(TempDir& dir) {
  for (std::size_t slash = Deep.find('/'); slash != std::string::npos; slash = Deep.find('/', slash + 1))
    dir.MakeDir(Deep.substr(0, slash));
  dir.MakeDir(Deep);
  dir.AddFile(Deep + "/" + std::string(120, 'L') + ".tmp", 10, 100);
  std::string wide = "x";
  for (int i = 0; i < 31; ++i) wide += "語";
  dir.AddFile(Deep + "/" + wide + ".tmp", 20, 100);
}

PtyOptions At(const TempDir& dir, const std::vector<std::string>& params, const Size& size) {
  PtyOptions options = VorlixInTerminal(dir, params);
  options.rows = size.rows;
  options.cols = size.cols;
  return options;
}

TEST(TerminalSize, ACommandLineRunsLinesWrapAtTheTerminalsWidthUpTo80) {
  // The warning with a long path, and a dry run's long names (wide ones
  // too): the lines of a pipe's output, each wrapped as the terminal would.
  TempDir dir;
  AddDeepDirectory(dir);
  const std::string mask = Deep + "/*.tmp";
  for (const std::vector<std::string>& params :
       {std::vector<std::string>{mask, "30", "A"}, std::vector<std::string>{"-n", mask, "30", "A"}}) {
    const ProcessResult piped = Vorlix(dir, params, "n");
    for (const Size& size : Sizes) {
      SCOPED_TRACE(params.front() + " at " + std::to_string(size.cols) + "x" + std::to_string(size.rows));
      PtySession s(At(dir, params, size));
      if (params.front() == mask) {
        ASSERT_TRUE(s.WaitFor("(Y or N)")) << s.Screen().Text();
        s.Send("n");
      }
      EXPECT_EQ(s.Wait(), params.front() == mask ? 1 : 0);
      EXPECT_EQ(ShownRows(s.Screen()), Wrapped(piped.out, std::min(size.cols, 80))) << s.Screen().Text();
    }
  }
}

TEST(TerminalSize, TheAnswerIsReadAndWrittenWhereTheQuestionEnds) {
  for (const Size& size : Sizes) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    TempDir dir;
    AddDeepDirectory(dir);
    PtySession s(At(dir, {Deep + "/L*.tmp", "30", "M"}, size));
    const std::string question = "Erase " + std::string(120, 'L') + ".tmp [" + LocalDateText(-100) + "] ? ";
    ASSERT_TRUE(s.WaitFor("(10)")) << s.Screen().Text();
    const int width = std::min(size.cols, 80);
    // The version line, then the question from row 2 on.
    const int cells = static_cast<int>(question.size());
    EXPECT_EQ(s.Screen().CursorRow(), 2 + cells / width);
    EXPECT_EQ(s.Screen().CursorCol(), cells % width + 1);
    s.Send("y");
    EXPECT_EQ(s.Wait(), 0);
    const std::vector<std::string> rows = ShownRows(s.Screen());
    const std::vector<std::string> asked = Wrapped(question + "Yes   (10)", width);
    ASSERT_GT(rows.size(), asked.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 1 + static_cast<long>(asked.size())), asked);
  }
}

PtyOptions FormAt80x25(const TempDir& dir) {
  PtyOptions options = VorlixInTerminal(dir, {});
  options.shownFirst = "$ vorlix\r\n";
  return options;
}

// The rows of the terminal that show a question still to be answered.
std::vector<int> OpenQuestionRows(const VtermScreen& screen) {
  std::vector<int> rows;
  for (int r = 1; r <= screen.Rows(); ++r)
    if (screen.RowText(r).find("] ?       (") != std::string::npos) rows.push_back(r);
  return rows;
}

TEST(TerminalSize, AfterAResizeTheQuestionIsInViewAndNothingStaleRemains) {
  // The form's run over 40 files, 25 questions answered No, then the
  // terminal resized: the open question is the cursor's row, the only one
  // shown, and its Y erases the file it names.
  for (const Size& size : {Size{20, 60}, Size{18, 80}, Size{40, 120}}) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    TempDir dir;
    for (int i = 1; i <= 40; ++i) dir.AddFile((i < 10 ? "f0" : "f") + std::to_string(i) + ".tmp", i, 100);
    PtySession s(FormAt80x25(dir));
    ASSERT_TRUE(s.WaitFor("Esc = Abort"));
    s.Pump(std::chrono::milliseconds(100));
    s.Send("*.tmp\r30\rY");
    // Each answer brings the next question.
    std::string open;
    auto nextQuestion = [&] {
      const std::vector<int> rows = OpenQuestionRows(s.Screen());
      if (rows.size() != 1 || s.Screen().RowText(rows[0]) == open) return false;
      open = s.Screen().RowText(rows[0]);
      return true;
    };
    for (int answered = 0; answered < 25; ++answered) {
      ASSERT_TRUE(s.WaitUntil(nextQuestion)) << s.Screen().Text();
      s.Send("n");
    }
    ASSERT_TRUE(s.WaitUntil(nextQuestion)) << s.Screen().Text();
    s.Resize(size.rows, size.cols);
    // What a terminal may make of the old picture: lines back from its
    // scrollback below it, text beside it.
    const std::string stale = "Erase f99.tmp [01/01/2020] ?       (99)";
    s.Screen().Feed("\x1b[" + std::to_string(size.rows) + ";1H" + stale + "\x1b[3;" + std::to_string(size.cols - 5) +
                    "Hstale");
    ASSERT_TRUE(s.WaitUntil([&] {
      return OpenQuestionRows(s.Screen()) == std::vector<int>{s.Screen().CursorRow()} &&
             s.Screen().CursorRow() == std::min(size.rows, 24);
    })) << s.Screen().Text();
    s.Pump(std::chrono::milliseconds(100));
    const VtermScreen& screen = s.Screen();
    EXPECT_EQ(OpenQuestionRows(screen), std::vector<int>{screen.CursorRow()}) << screen.Text();
    for (int r = 25; r <= screen.Rows(); ++r) EXPECT_EQ(screen.RowText(r), "") << r;
    EXPECT_FALSE(screen.Contains("f99")) << screen.Text();
    EXPECT_FALSE(screen.Contains("stale")) << screen.Text();
    const std::string shown = screen.RowText(screen.CursorRow());
    ASSERT_EQ(shown.rfind("Erase f", 0), 0u) << shown;
    const std::string name = shown.substr(6, 7);
    ASSERT_TRUE(dir.Exists(name));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return !dir.Exists(name); }));
    s.Send("\x1b");
    EXPECT_EQ(s.Wait(), 1);
    EXPECT_EQ(dir.Names().size(), 39u);
  }
}

TEST(TerminalSize, ACommandLineRunAsksInViewAfterAResize) {
  // Three questions from the top of the terminal, the resize, then more
  // than a screenful: every question is asked on the cursor's row, in view.
  for (const Size& size : Sizes) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    TempDir dir;
    for (int i = 1; i <= 30; ++i) dir.AddFile((i < 10 ? "f0" : "f") + std::to_string(i) + ".tmp", i, 100);
    PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "M"}));
    std::string open;
    auto nextQuestion = [&] {
      const std::vector<int> rows = OpenQuestionRows(s.Screen());
      if (rows != std::vector<int>{s.Screen().CursorRow()} || s.Screen().RowText(rows[0]) == open) return false;
      open = s.Screen().RowText(rows[0]);
      return true;
    };
    for (int answered = 0; answered < 30; ++answered) {
      ASSERT_TRUE(s.WaitUntil(nextQuestion)) << answered << "\n" << s.Screen().Text();
      if (answered == 3) s.Resize(size.rows, size.cols);
      s.Send("n");
    }
    EXPECT_EQ(s.Wait(), 0);
    EXPECT_TRUE(s.Screen().Contains("Total Matches Found: 30   Total Files Erased: 0")) << s.Screen().Text();
  }
}

TEST(TerminalSize, TheEntryFormThatNoLongerFitsSaysSoAndComesBack) {
  const std::string keyLine = "│         Enter = Next Field   PgDn = Accept All Fields   Esc = Abort         │";
  for (const Size& size : Sizes) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    TempDir dir;
    PtySession s(FormAt80x25(dir));
    ASSERT_TRUE(s.WaitFor("Esc = Abort"));
    s.Pump(std::chrono::milliseconds(100));
    s.Resize(size.rows, size.cols);
    s.Pump(std::chrono::milliseconds(200));
    const VtermScreen& screen = s.Screen();
    if (size.cols < 80) {
      ASSERT_TRUE(s.WaitFor("does not fit")) << screen.Text();
      EXPECT_EQ(screen.RowText(1), "The entry form does not fit");
      EXPECT_FALSE(screen.Contains("Esc = Abort"));
    } else {
      EXPECT_EQ(screen.RowText(6), keyLine) << screen.Text();
      for (int r = 8; r <= screen.Rows(); ++r) EXPECT_EQ(screen.RowText(r), "") << r;
    }
    s.Resize(25, 80);
    ASSERT_TRUE(s.WaitUntil([&] { return screen.RowText(6) == keyLine; })) << screen.Text();
    EXPECT_FALSE(screen.Contains("does not fit"));
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(screen.CursorCol(), 23);
    s.Send("\x1b");
    EXPECT_EQ(s.Wait(), 1);
  }
}

}  // namespace
}  // namespace vorlix::testsupport
