// The renderer's text on a terminal whose codeset is not UTF-8: frames in
// the terminal's line-drawing set or in ASCII, other characters converted,
// `?` for what the codeset lacks, and never a byte 0x80-0x9F.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalCodeset.h"
#include "linux/terminal/TerminalRenderer.h"
#include "support/VtermScreen.h"

namespace vorlix {
namespace {

bool HasC1(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0x9F;
  });
}

TEST(TerminalCodeset, TellsUtf8FromOtherCodesets) {
  EXPECT_TRUE(TerminalCodeset::IsUtf8("UTF-8"));
  EXPECT_TRUE(TerminalCodeset::IsUtf8("utf8"));
  EXPECT_FALSE(TerminalCodeset::IsUtf8("ISO-8859-1"));
  EXPECT_FALSE(TerminalCodeset::IsUtf8("ANSI_X3.4-1968"));
}

TEST(TerminalCodeset, WritesEachCharacterInTheCodesetOrTheLineDrawingSet) {
  struct Case {
    std::string codeset;
    std::optional<std::string> term;
    std::vector<std::string> text;  // one character each, a CJK one two columns wide
    std::string bytes;
  };
  const Case cases[] = {
      {"ISO-8859-1", "xterm", {"┌", "═", "╗", "é", "│"}, "\x1b(0lqk\x1b(B\xe9\x1b(0x\x1b(B"},
      {"ISO-8859-1", "vt100", {"▒", "a"}, "\x0e" "a\x0f" "a"},
      // The entry's set has no solid block: ASCII instead.
      {"ISO-8859-1", "xterm", {"█", "▒"}, "#\x1b(0a\x1b(B"},
      {"ISO-8859-1", std::nullopt, {"╔", "─", "┤", "║", "░"}, "+-+|#"},
      {"ISO-8859-1", "xterm", {"€", "中", "ü"}, "???\xfc"},
      // 0x80 is the euro sign there, and a C1 control on an 8-bit terminal.
      {"CP1252", "xterm", {"€", "é"}, "?\xe9"},
      {"ANSI_X3.4-1968", "xterm", {"é", "x"}, "?x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset + " " + c.term.value_or("(no TERM)"));
    TerminalCodeset codeset(c.codeset, c.term);
    std::string out;
    for (const std::string& ch : c.text) codeset.Append(out, ch, ch == "中" ? 2 : 1);
    codeset.EndLineDrawing(out);
    EXPECT_EQ(out, c.bytes);
    EXPECT_FALSE(HasC1(out));
  }
}

TEST(TerminalRenderer, DrawsFramesWithTheLineDrawingSetOutsideUtf8) {
  TextScreen model(25);
  TerminalRenderer renderer(model, 25, 80, false);
  TerminalCodeset codeset("ISO-8859-1", "xterm");
  renderer.SetCodeset(&codeset);
  testsupport::VtermScreen term(25, 80);
  renderer.SetTerminalCursor(1, 1);
  model.SetObserver(&renderer);
  // A double frame (code page 437) around a word, and the cursor inside it.
  const std::uint8_t frame[3][5] = {
      {0xC9, 0xCD, 0xCD, 0xCD, 0xBB}, {0xBA, 'a', 'b', 'c', 0xBA}, {0xC8, 0xCD, 0xCD, 0xCD, 0xBC}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) model.Put(r + 1, c + 1, Cell{frame[r][c], 0x1F});
  model.SetCursor(2, 3);
  std::string out;
  renderer.Render(out);
  term.Feed(out);
  EXPECT_FALSE(HasC1(out));
  EXPECT_EQ(out.find('\xe2'), std::string::npos) << "no UTF-8";
  EXPECT_EQ(term.RowText(1), "┌───┐");
  EXPECT_EQ(term.RowText(2), "│abc│");
  EXPECT_EQ(term.RowText(3), "└───┘");
  EXPECT_EQ(term.CursorRow(), 2);
  EXPECT_EQ(term.CursorCol(), 3);
  // The set is left at the end of every render, and by the end's sequence.
  EXPECT_GT(out.rfind("\x1b(B"), out.rfind("\x1b(0"));
  EXPECT_NE(renderer.RestoreSequence().find("\x1b(B"), std::string::npos);
}

}  // namespace
}  // namespace vorlix
