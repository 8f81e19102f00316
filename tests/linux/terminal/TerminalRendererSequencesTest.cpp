// The renderer on terminal types that lack some of its sequences: each is
// taken from the type's terminfo entry and left out where the entry has
// none, while the picture still comes out right in a real emulator.
#include <gtest/gtest.h>

extern "C" {
#include <unibilium.h>
}

#include <string>

#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalCapabilities.h"
#include "linux/terminal/TerminalRenderer.h"
#include "linux/terminal/TerminalSequences.h"
#include "support/VtermScreen.h"

namespace vorlix {
namespace {

using testsupport::VtermScreen;

bool HasEntry(const std::string& term) {
  unibi_term* entry = unibi_from_term(term.c_str());
  if (entry == nullptr) return false;
  unibi_destroy(entry);
  return true;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool Has(const std::string& bytes, std::string_view sequence) { return bytes.find(sequence) != std::string::npos; }

TEST(TerminalCapabilities, An256ColourXtermAndAnUnknownTypeKeepTheFixedForms) {
  const TerminalCapabilities fixed = TerminalCapabilities::Fallback();
  EXPECT_EQ(TerminalCapabilities::Of(std::nullopt), fixed);
  EXPECT_EQ(TerminalCapabilities::Of(""), fixed);
  EXPECT_EQ(TerminalCapabilities::Of("no-such-terminal-type"), fixed);
  if (!HasEntry("xterm-256color")) GTEST_SKIP() << "no terminfo entry for xterm-256color";
  EXPECT_EQ(TerminalCapabilities::Of("xterm-256color"), fixed);
}

TEST(TerminalRenderer, SendsOnlyTheSequencesTheTerminalTypeHas) {
  struct Case {
    std::string term;
    bool shape;      // Ss, Se
    bool visibility;  // cnorm or cvvis, civis
    bool autowrap;   // smam, rmam
    bool region;     // csr
    bool keypad;     // rmkx
    bool bright;     // 16 colours or more
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, true, true, true},
      {"xterm", true, true, true, true, true, false},
      {"screen", false, true, false, true, true, false},
      {"tmux-256color", true, true, false, true, true, true},
      {"linux", false, true, true, true, false, false},
      {"vt100", false, false, true, true, true, false},
      {"vt220", false, true, true, true, false, false},
      {"ansi", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    if (!HasEntry(c.term)) {
      ADD_FAILURE() << "no terminfo entry for " << c.term;
      continue;
    }
    const TerminalCapabilities caps = TerminalCapabilities::Of(c.term);
    EXPECT_EQ(caps.keypadOff, c.keypad ? terminal::KeypadReset : "");

    TextScreen model(25);
    TerminalRenderer renderer(model, 25, 80, false);
    renderer.SetCapabilities(caps);
    VtermScreen term(25, 80);
    renderer.SetTerminalCursor(1, 1);
    model.SetObserver(&renderer);
    std::string bytes;
    const auto render = [&] {
      std::string out;
      renderer.Render(out);
      term.Feed(out);
      bytes += out;
    };

    // A bright yellow cell, the bottom right cell, an underline cursor.
    model.Put(1, 1, Cell{'Y', 0x0E});
    model.Put(25, 80, Cell{'X', 0x07});
    model.SetCursorShape(TextScreen::ColourCursor);
    model.SetCursor(10, 1);
    render();
    // A scroll of rows 10-24 only, then a hidden cursor.
    Console console(model);
    console.SetWindow(1, 10, 80, 24);
    console.SetAttribute(0x07);
    for (int i = 1; i <= 20; ++i) console.Write("line " + std::to_string(i) + "\r\n");
    render();
    model.SetCursorShape(0x2000);
    render();
    const std::string restore = renderer.RestoreSequence();

    EXPECT_EQ(Has(bytes, terminal::CursorUnderline), c.shape);
    EXPECT_EQ(Has(restore, terminal::CursorDefault), c.shape);
    EXPECT_EQ(Has(bytes, terminal::CursorHidden), c.visibility);
    EXPECT_EQ(Has(restore, terminal::CursorShown), c.visibility);
    EXPECT_EQ(Has(bytes, terminal::AutowrapOff), c.autowrap);
    EXPECT_EQ(Has(bytes + restore, terminal::AutowrapOn), c.autowrap);
    EXPECT_EQ(Has(bytes, "\x1b[10;24r"), c.region);
    EXPECT_EQ(Has(restore, terminal::ResetScrollRegion), c.region);

    // The picture is right whatever was left out.
    EXPECT_EQ(term.At(1, 1).ch, "Y");
    EXPECT_EQ(term.At(1, 1).fg, c.bright ? 11 : 3);
    EXPECT_EQ(term.At(1, 1).bold, !c.bright);
    for (int r = 10; r <= 24; ++r) EXPECT_EQ(term.RowText(r), Trimmed(model.RowText(r))) << "row " << r;
    EXPECT_TRUE(term.Scrollback().empty());
    // Only a terminal that wraps and cannot be told not to leaves the
    // bottom right cell out, rather than scroll the screen.
    EXPECT_EQ(term.At(25, 80).ch == "X", !(caps.wrapScrollsAtEnd && !c.autowrap));
    EXPECT_EQ(caps.wrapScrollsAtEnd, c.term == "ansi");
  }
}

}  // namespace
}  // namespace vorlix
