// The terminal renderer's bytes, fed into a real terminal emulator and
// compared with the model: characters, colours, blink, cursor, scrolling,
// clipping, row mapping and what must never be drawn over.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalRenderer.h"
#include "common/text/Cp437.h"
#include "support/VtermScreen.h"

namespace vorlix {
namespace {

using testsupport::CursorStyle;
using testsupport::VtermCell;
using testsupport::VtermScreen;

// DOS colour number to ANSI colour number (blue and red swap places).
constexpr int AnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A model, its renderer and an emulator of the terminal's size that shows
// `shownFirst` before the program draws anything.
struct Rig {
  Rig(int termRows, int termCols, bool mono = false, const std::string& shownFirst = "", int modelRows = 25)
      : model(modelRows, mono), renderer(model, termRows, termCols, mono), term(termRows, termCols) {
    term.Feed(shownFirst);
    renderer.SetTerminalCursor(term.CursorRow(), term.CursorCol());
    model.SetObserver(&renderer);
  }

  // Renders, feeds the emulator and returns the bytes.
  std::string Render() {
    std::string out;
    renderer.Render(out);
    term.Feed(out);
    return out;
  }

  void Write(int row, int col, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
      model.Put(row, col + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), attr});
  }

  TextScreen model;
  TerminalRenderer renderer;
  VtermScreen term;
};

// The terminal cell at (termRow, col) shows the model cell as the colour
// rules say.
void ExpectColourCell(const VtermScreen& term, int termRow, int col, Cell cell) {
  SCOPED_TRACE("terminal row " + std::to_string(termRow) + " column " + std::to_string(col));
  const VtermCell shown = term.At(termRow, col);
  EXPECT_EQ(shown.Glyph(), Cp437Glyph(cell.ch));
  const int fg = cell.attr & 0x0F;
  EXPECT_EQ(shown.fg, AnsiOfDos[fg & 7] + (fg & 8));
  EXPECT_EQ(shown.bg, AnsiOfDos[(cell.attr >> 4) & 7]);
  if (cell.ch != ' ' && cell.ch != 0) {
    EXPECT_EQ(shown.blink, (cell.attr & 0x80) != 0);
  }
  EXPECT_FALSE(shown.bold);
  EXPECT_FALSE(shown.reverse);
}

// Every visible cell of model rows top..bottom matches the model.
void ExpectRowsMatch(const Rig& rig, int top, int bottom) {
  const int cols = std::min(rig.term.Cols(), TextScreen::Columns);
  for (int r = top; r <= bottom; ++r) {
    const int t = rig.renderer.TerminalRow(r);
    if (t < 1 || t > rig.term.Rows()) continue;
    for (int c = 1; c <= cols; ++c) ExpectColourCell(rig.term, t, c, rig.model.At(r, c));
  }
}

TEST(TerminalRenderer, DrawsEveryGlyphAndColourAsTheModelHasIt) {
  Rig rig(25, 80);
  for (int code = 0; code < 256; ++code)
    rig.model.Put(1 + code / 80, 1 + code % 80, Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code)});
  // Every attribute on a visible character as well.
  for (int attr = 0; attr < 256; ++attr)
    rig.model.Put(5 + attr / 80, 1 + attr % 80, Cell{'X', static_cast<std::uint8_t>(attr)});
  rig.Render();
  for (int i = 0; i < 256; ++i) {
    ExpectColourCell(rig.term, 1 + i / 80, 1 + i % 80, rig.model.At(1 + i / 80, 1 + i % 80));
    ExpectColourCell(rig.term, 5 + i / 80, 1 + i % 80, rig.model.At(5 + i / 80, 1 + i % 80));
  }

  struct Glyph {
    std::uint8_t code;
    const char* utf8;
  };
  for (const Glyph& g : {Glyph{0x00, " "}, Glyph{0x01, "\u263A"}, Glyph{0x7F, "\u2302"}, Glyph{0xB3, "\u2502"},
                         Glyph{0xC9, "\u2554"}, Glyph{0xE1, "\u00DF"}, Glyph{0x84, "\u00E4"}}) {
    SCOPED_TRACE(static_cast<int>(g.code));
    EXPECT_EQ(rig.term.At(1 + g.code / 80, 1 + g.code % 80).Glyph(), g.utf8);
  }

  struct Colour {
    std::uint8_t attr;
    int fg, bg;
    bool blink;
  };
  for (const Colour& c : {Colour{0x01, 4, 0, false}, Colour{0x04, 1, 0, false}, Colour{0x03, 6, 0, false},
                          Colour{0x06, 3, 0, false}, Colour{0x1E, 11, 4, false}, Colour{0x4F, 15, 1, false},
                          Colour{0x70, 0, 7, false}, Colour{0x8C, 9, 0, true}, Colour{0xF9, 12, 7, true}}) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    const VtermCell cell = rig.term.At(5 + c.attr / 80, 1 + c.attr % 80);
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
    EXPECT_EQ(cell.blink, c.blink);
  }
}

TEST(TerminalRenderer, MonochromeShowsAttributesAsAMonochromeAdapterDoes) {
  struct Case {
    std::uint8_t attr;
    bool bold, underline, reverse, blink;
  };
  const Case cases[] = {
      {0x07, false, false, false, false}, {0x0F, true, false, false, false}, {0x01, false, true, false, false},
      {0x09, true, true, false, false},   {0x70, false, false, true, false}, {0x71, false, false, true, false},
      {0x87, false, false, false, true},  {0x1F, true, false, true, false},  {0xF0, false, false, true, true},
  };
  Rig rig(25, 80, true);
  for (std::size_t i = 0; i < std::size(cases); ++i) rig.model.Put(3, 1 + static_cast<int>(i), Cell{'M', cases[i].attr});
  rig.Render();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].attr));
    const VtermCell cell = rig.term.At(3, 1 + static_cast<int>(i));
    EXPECT_EQ(cell.ch, "M");
    EXPECT_EQ(cell.fg, -1);
    EXPECT_EQ(cell.bg, -1);
    EXPECT_EQ(cell.bold, cases[i].bold);
    EXPECT_EQ(cell.underline, cases[i].underline);
    EXPECT_EQ(cell.reverse, cases[i].reverse);
    EXPECT_EQ(cell.blink, cases[i].blink);
  }
}

TEST(TerminalRenderer, CursorShapesBecomeCursorStyles) {
  struct Case {
    std::uint16_t shape;
    CursorStyle style;
    bool visible;
  };
  Rig rig(25, 80);
  for (const Case& c : {Case{TextScreen::ColourInsertCursor, CursorStyle::Block, true},
                        Case{TextScreen::ColourCursor, CursorStyle::Underline, true},
                        Case{TextScreen::MonoInsertCursor, CursorStyle::Block, true},
                        Case{TextScreen::MonoCursor, CursorStyle::Underline, true},
                        Case{0x2607, CursorStyle::Underline, false},  // the hidden cursor
                        Case{TextScreen::ColourInsertCursor, CursorStyle::Block, true}}) {
    SCOPED_TRACE(c.shape);
    rig.model.SetCursorShape(c.shape);
    rig.model.SetCursor(7, 33);
    rig.Render();
    EXPECT_EQ(rig.term.CursorVisible(), c.visible);
    if (c.visible) {
      EXPECT_EQ(rig.term.Cursor(), c.style);
    }
    EXPECT_EQ(rig.term.CursorRow(), 7);
    EXPECT_EQ(rig.term.CursorCol(), 33);
  }
  // A move that is no move, and a shape already shown, send nothing.
  rig.model.SetCursor(7, 33);
  EXPECT_EQ(rig.Render(), "");
}

// The shell's earlier output, one numbered line per row, and the cursor
// below it.
std::string ShellLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "shell " + std::to_string(i) + "\r\n";
  return text;
}

TEST(TerminalRenderer, ScrollInsideAWindowLeavesTheRowsAboveAlone) {
  Rig rig(25, 80, false, ShellLines(9));
  ASSERT_EQ(rig.term.CursorRow(), 10);
  Console console(rig.model);
  console.SetWindow(1, 10, 80, 25);
  console.SetAttribute(0x1E);
  std::string bytes;
  for (int i = 1; i <= 40; ++i) {
    console.Write("line " + std::to_string(i) + "\r\n");
    if (i % 7 == 0) bytes += rig.Render();  // some scrolls meet cells already drawn, some do not
  }
  bytes += rig.Render();
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(rig.term.RowText(r), "shell " + std::to_string(r));
  ExpectRowsMatch(rig, 10, 25);
  EXPECT_EQ(rig.term.RowText(24), "line 40");
  EXPECT_NE(bytes.find("\x1b[10;25r"), std::string::npos) << "a real scroll of rows 10 to 25";
  EXPECT_TRUE(rig.term.Scrollback().empty());
  EXPECT_EQ(rig.term.CursorRow(), 25);
  EXPECT_EQ(rig.term.CursorCol(), 1);
}

TEST(TerminalRenderer, FullScreenScrollPushesTheTopRowIntoTheScrollback) {
  // A command-line run at the bottom of a 24-row terminal: the model's
  // bottom rows are shown, and the shell's text moves up as the run scrolls.
  Rig rig(24, 80, false, ShellLines(23));
  ASSERT_EQ(rig.term.CursorRow(), 24);
  Console console(rig.model);
  rig.model.SetCursor(rig.renderer.ModelRow(24), 1);
  console.Write("first\r\n");
  rig.Render();
  console.Write("second\r\nthird\r\n");
  rig.Render();
  EXPECT_EQ(rig.term.RowText(21), "first");
  EXPECT_EQ(rig.term.RowText(22), "second");
  EXPECT_EQ(rig.term.RowText(23), "third");
  EXPECT_EQ(rig.term.RowText(20), "shell 23");
  ASSERT_EQ(rig.term.Scrollback().size(), 3u);
  EXPECT_EQ(rig.term.Scrollback()[0], "shell 1");
  EXPECT_EQ(rig.term.CursorRow(), 24);
}

TEST(TerminalRenderer, TheLineAScrollBringsInIsDrawnWhenTheTerminalErasesWithoutColour) {
  for (bool bce : {true, false}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    Rig rig(25, 80);
    rig.renderer.SetBackColourErase(bce);
    Console console(rig.model);
    console.SetAttribute(0x1E);
    rig.model.SetCursor(25, 1);
    console.Write("one\r\n");
    const std::string bytes = rig.Render();
    EXPECT_EQ(rig.term.RowText(24), "one");
    ExpectRowsMatch(rig, 25, 25);
    EXPECT_EQ(bytes.find(std::string(79, ' ')) != std::string::npos, !bce) << "the blank row drawn cell by cell";
  }
}

TEST(TerminalRenderer, ScrollOfAPartWidthWindowRedrawsItsCells) {
  std::string shown;
  for (int r = 0; r < 25; ++r) shown += std::string(80, '#') + (r < 24 ? "\r\n" : "");
  Rig rig(25, 80, false, shown);
  Console console(rig.model);
  console.SetWindow(11, 5, 50, 10);
  console.SetAttribute(0x30);
  console.ClearWindow();
  for (int i = 1; i <= 12; ++i) {
    console.Write("item " + std::to_string(i) + "\r\n");
    if (i % 5 == 0) rig.Render();
  }
  rig.Render();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r >= 5 && r <= 10 && c >= 11 && c <= 50) {
        ExpectColourCell(rig.term, r, c, rig.model.At(r, c));
      } else {
        ASSERT_EQ(rig.term.At(r, c).ch, "#") << r << "," << c;
      }
    }
  }
  EXPECT_EQ(rig.term.RowText(9).substr(10, 7), "item 12");
}

TEST(TerminalRenderer, BoxesOfEveryFrameCharacterWithShadow) {
  Rig rig(25, 80);
  rig.model.Fill(1, 1, 80, 25, Cell{0xB0, 0x17});  // a patterned background
  struct Frame {
    std::uint8_t tl, h, tr, v, bl, br;
  };
  const Frame frames[] = {{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}, {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
                          {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE}, {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},
                          {0xDB, 0xDF, 0xDB, 0xDB, 0xDC, 0xDB}};
  for (int i = 0; i < 5; ++i) {
    const Frame& f = frames[i];
    const int left = 2 + i * 15;
    const int right = left + 11;
    const int top = 2 + i * 4;
    const int bottom = top + 4;
    const std::uint8_t attr = static_cast<std::uint8_t>(0x1F + 0x10 * i);
    rig.model.Fill(left, top, right, bottom, Cell{' ', attr});
    for (int c = left + 1; c < right; ++c) {
      rig.model.Put(top, c, Cell{f.h, attr});
      rig.model.Put(bottom, c, Cell{f.h, attr});
    }
    for (int r = top + 1; r < bottom; ++r) {
      rig.model.Put(r, left, Cell{f.v, attr});
      rig.model.Put(r, right, Cell{f.v, attr});
    }
    rig.model.Put(top, left, Cell{f.tl, attr});
    rig.model.Put(top, right, Cell{f.tr, attr});
    rig.model.Put(bottom, left, Cell{f.bl, attr});
    rig.model.Put(bottom, right, Cell{f.br, attr});
    rig.Write(top, left + 3, "Title", attr);
    // The shadow: only attributes change, the characters under it stay.
    for (int r = top + 1; r <= bottom + 1; ++r) rig.model.SetAttributes(r, right + 1, 2, 0x08);
    rig.model.SetAttributes(bottom + 1, left + 2, right - left + 1, 0x08);
  }
  // The other frame characters, in a row of their own.
  for (int code = 0xB3; code <= 0xDA; ++code) rig.model.Put(24, 1 + code - 0xB3, Cell{static_cast<std::uint8_t>(code), 0x4E});
  rig.Render();
  ExpectRowsMatch(rig, 1, 25);
  EXPECT_EQ(rig.term.At(3, 14).Glyph(), "\u2591") << "the shadow keeps the character under it";
  EXPECT_EQ(rig.term.At(3, 14).fg, 8);
}

TEST(TerminalRenderer, ClipsToA79ColumnTerminalAndNeverWraps) {
  Rig rig(25, 79);
  std::string digits;
  for (int i = 0; i < 80; ++i) digits += static_cast<char>('0' + i % 10);
  rig.Write(5, 1, digits, 0x07);
  rig.Write(6, 1, std::string(80, 'b'), 0x1E);
  rig.model.SetCursor(6, 80);
  const std::string bytes = rig.Render();
  EXPECT_NE(bytes.find("\x1b[?7l"), std::string::npos);
  ExpectRowsMatch(rig, 5, 6);
  EXPECT_EQ(rig.term.RowText(5), digits.substr(0, 79));
  EXPECT_EQ(rig.term.RowText(7), "") << "nothing wrapped onto the next row";
  EXPECT_EQ(rig.term.CursorRow(), 6);
  EXPECT_EQ(rig.term.CursorCol(), 79);
  // A change beyond the terminal's width sends no cell.
  rig.model.Put(5, 80, Cell{'Z', 0x4F});
  EXPECT_EQ(rig.Render(), "");
  // Autowrap is on again after the drawing.
  rig.term.Feed("\x1b[10;79HAB");
  EXPECT_EQ(rig.term.At(11, 1).ch, "B");
}

TEST(TerminalRenderer, ATerminalWithFewerRowsShowsTheModelsBottomRows) {
  Rig rig(24, 80);
  rig.model.Fill(1, 1, 80, 25, Cell{' ', 0x07});
  for (int r = 1; r <= 25; ++r) rig.Write(r, 1, "row " + std::to_string(r), 0x07);
  rig.model.SetCursor(25, 3);
  rig.Render();
  EXPECT_EQ(rig.renderer.RowOffset(), 1);
  for (int t = 1; t <= 24; ++t) EXPECT_EQ(rig.term.RowText(t), "row " + std::to_string(t + 1));
  EXPECT_EQ(rig.term.CursorRow(), 24);
  EXPECT_EQ(rig.term.CursorCol(), 3);

  // A full-screen form may choose top alignment instead.
  rig.renderer.SetRowOffset(0);
  rig.model.SetCursor(1, 1);
  rig.Render();
  for (int t = 1; t <= 24; ++t) EXPECT_EQ(rig.term.RowText(t), "row " + std::to_string(t));
  EXPECT_EQ(rig.term.CursorRow(), 1);
}

TEST(TerminalRenderer, AWholeScreenDisplayShowsTheTopRowsFromItsClearOn) {
  Rig rig(20, 80);
  rig.renderer.ShowTopRowsFromWholeClear();
  // Before the clear the bottom rows are shown, as for a command-line run;
  // a clear of part of the screen changes nothing.
  rig.model.Fill(1, 1, 80, 24, Cell{' ', 0x07});
  rig.Write(25, 1, "before", 0x07);
  rig.Render();
  EXPECT_EQ(rig.renderer.RowOffset(), 5);
  EXPECT_EQ(rig.term.RowText(20), "before");
  rig.model.Fill(1, 1, 80, 25, Cell{' ', 0x07});
  rig.Write(1, 1, "top", 0x07);
  rig.Render();
  EXPECT_EQ(rig.renderer.RowOffset(), 0);
  EXPECT_EQ(rig.term.RowText(1), "top");
  EXPECT_EQ(rig.term.RowText(20), "");
}

TEST(TerminalRenderer, OnAWiderTerminalAClearOfWholeRowsClearsThemToTheLastColumn) {
  std::string shown;
  for (int r = 0; r < 25; ++r) shown += std::string(120, '~') + (r < 24 ? "\r\n" : "");
  const std::string old(40, '~');
  {
    // The screen cleared in blue: the model's columns in its colour, the
    // rest of each row blank in the terminal's own.
    Rig rig(25, 120, false, shown);
    rig.model.Fill(1, 1, 80, 25, Cell{' ', 0x1F});
    rig.Render();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.term.RowText(r), "") << r;
    EXPECT_EQ(rig.term.At(5, 80).bg, 4);
    EXPECT_EQ(rig.term.At(5, 81).bg, -1);
  }
  {
    // Rows 1-6 cleared (the halt report's box): only they.
    Rig rig(25, 120, false, shown);
    rig.model.Fill(1, 1, 80, 6, Cell{' ', 0x0E});
    rig.Render();
    EXPECT_EQ(rig.term.RowText(6), "");
    EXPECT_EQ(rig.term.RowText(7), std::string(120, '~'));
  }
  {
    // A clear short of column 80 (a box), writing and a scroll of the
    // console leave the columns beyond 80 alone; the scroll moves them up
    // with their rows.
    Rig rig(25, 120, false, shown);
    rig.model.Fill(1, 1, 79, 3, Cell{' ', 0x07});
    Console console(rig.model);
    console.MoveCursor(1, 25);
    console.WriteLine("line");
    rig.Render();
    EXPECT_EQ(rig.term.RowText(1).substr(80), old);
    EXPECT_EQ(rig.term.RowText(24), "line" + std::string(76, '~') + old);
    EXPECT_EQ(rig.term.RowText(25), "");
  }
}

TEST(TerminalRenderer, NeverDrawsCellsTheProgramDidNotWrite) {
  std::string shown;
  for (int r = 0; r < 25; ++r) shown += std::string(80, '~') + (r < 24 ? "\r\n" : "");
  Rig rig(25, 80, false, shown);
  rig.Write(3, 10, "abc", 0x07);
  rig.model.Fill(20, 10, 29, 11, Cell{' ', 0x20});
  rig.model.SetCursor(12, 1);
  rig.Render();
  rig.renderer.Redraw();
  rig.Render();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool written = (r == 3 && c >= 10 && c <= 12) || ((r == 10 || r == 11) && c >= 20 && c <= 29);
      EXPECT_EQ(rig.renderer.Written(r, c), written);
      if (written) {
        ExpectColourCell(rig.term, r, c, rig.model.At(r, c));
      } else {
        ASSERT_EQ(rig.term.At(r, c).ch, "~") << r << "," << c;
      }
    }
  }
}

TEST(TerminalRenderer, ResizeRedrawsEveryWrittenCellAtTheNewSize) {
  Rig rig(25, 80);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      rig.model.Put(r, c, Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), static_cast<std::uint8_t>((r * 7 + c) & 0x7F)});
  rig.model.SetCursor(25, 80);
  rig.Render();

  struct Size {
    int rows, cols, offset;
  };
  for (const Size& s : {Size{30, 100, 0}, Size{20, 60, 5}, Size{25, 80, 0}}) {
    SCOPED_TRACE(std::to_string(s.rows) + "x" + std::to_string(s.cols));
    // The terminal's picture after a resize is not to be trusted.
    rig.term.Resize(s.rows, s.cols);
    rig.term.Feed("\x1b[0m\x1b[H\x1b[2J\x1b[3;7r");
    rig.renderer.SetTerminalSize(s.rows, s.cols);
    rig.renderer.Redraw();
    rig.Render();
    EXPECT_EQ(rig.renderer.RowOffset(), s.offset);
    ExpectRowsMatch(rig, 1, 25);
    EXPECT_EQ(rig.term.CursorRow(), std::min(25 - s.offset, s.rows));
    EXPECT_EQ(rig.term.CursorCol(), std::min(80, s.cols));
  }
}

TEST(TerminalRenderer, AfterAResizeTheCursorsRowStaysInViewAsTheOutputGrows) {
  // Output from the top of a 25-row terminal, which shrinks to 10 rows:
  // the rows above the cursor stay shown as far as they fit, and as the
  // lines go on below the last row the terminal scrolls to them, its top
  // rows going into its scrollback.
  Rig rig(25, 80, false, "$ earlier\r\n");
  Console console(rig.model);
  rig.model.SetCursor(2, 1);
  for (int i = 1; i <= 3; ++i) console.WriteLine("line " + std::to_string(i));
  rig.Render();
  rig.term.Resize(10, 80);
  rig.renderer.Resize(10, 80);
  rig.Render();
  EXPECT_EQ(rig.renderer.RowOffset(), 0);
  EXPECT_EQ(rig.term.RowText(1), "") << "the terminal is cleared of what the program did not draw";
  EXPECT_EQ(rig.term.RowText(2), "line 1");
  for (int i = 4; i <= 14; ++i) console.WriteLine("line " + std::to_string(i));
  rig.Render();
  EXPECT_EQ(rig.renderer.RowOffset(), 6);
  EXPECT_EQ(rig.term.CursorRow(), 10);
  for (int t = 1; t <= 9; ++t) EXPECT_EQ(rig.term.RowText(t), "line " + std::to_string(t + 5));
  ASSERT_FALSE(rig.term.Scrollback().empty());
  EXPECT_EQ(rig.term.Scrollback().back(), "line 5") << testing::PrintToString(rig.term.Scrollback());
}

TEST(TerminalRenderer, SendsLittleForLittleChange) {
  Rig rig(25, 80);
  for (int r = 1; r <= 25; ++r) rig.Write(r, 1, std::string(80, '.'), 0x07);
  rig.Write(12, 1, "Total Matches Found: 1", 0x0E);
  rig.model.SetCursor(12, 23);
  rig.Render();

  // One changed cell elsewhere on the screen.
  rig.model.Put(3, 40, Cell{'*', 0x4F});
  const std::string one = rig.Render();
  EXPECT_LT(one.size(), 32u) << one;
  ExpectRowsMatch(rig, 3, 3);

  // The same content written again is no change.
  rig.model.Put(3, 40, Cell{'*', 0x4F});
  rig.model.SetCursor(12, 23);
  EXPECT_EQ(rig.Render().find('*'), std::string::npos);

  // The running count rewritten 10,000 times between two renders is one update.
  for (int n = 2; n <= 10000; ++n) {
    const std::string line = "Total Matches Found: " + std::to_string(n);
    rig.Write(12, 1, line, 0x0E);
    rig.model.SetCursor(12, 1 + static_cast<int>(line.size()));
  }
  const std::string count = rig.Render();
  EXPECT_LT(count.size(), 48u) << count;
  EXPECT_EQ(rig.term.RowText(12).substr(0, 26), "Total Matches Found: 10000");
  ExpectRowsMatch(rig, 1, 25);
}

// What a model row shows on a terminal `cols` wide, as VtermScreen::RowText
// gives it: a wide character once, and a blank for one whose left half is in
// the terminal's last column.
std::string ShownRowText(const TextScreen& model, int row, int cols) {
  std::string text;
  for (int c = 1; c <= std::min(cols, TextScreen::Columns); ++c) {
    const CellGlyph g = model.GlyphAt(row, c);
    if (g.part == CellGlyph::Code) {
      text += Cp437Glyph(model.At(row, c).ch);
    } else if (g.part == CellGlyph::EdgeBlank || (g.part == CellGlyph::WideLeft && c == cols)) {
      text += ' ';
    } else if (g.part != CellGlyph::WideRight) {
      AppendUtf8(text, g.codepoint);
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void ExpectShownAsModel(const Rig& rig) {
  for (int r = 1; r <= rig.model.Rows(); ++r) {
    const int t = rig.renderer.TerminalRow(r);
    if (t < 1 || t > rig.term.Rows()) continue;
    EXPECT_EQ(rig.term.RowText(t), ShownRowText(rig.model, r, rig.term.Cols())) << "row " << r;
  }
  EXPECT_EQ(rig.term.CursorRow(), rig.renderer.TerminalRow(rig.model.CursorRow()));
  EXPECT_EQ(rig.term.CursorCol(), std::min(rig.model.CursorCol(), rig.term.Cols()));
}

TEST(TerminalRenderer, NamesInEveryScriptTakeTheCellsTheTerminalGivesThem) {
  struct Case {
    const char* what;
    int termCols;
    int lead;  // cells of "x" before the name
    std::string name;
  };
  const Case cases[] = {
      {"four scripts, then text", 80, 0, "Привет 日本語 ελληνικά emoji😀 end"},
      {"a wide character at the window's edge goes on at the next row", 80, 79, "日本x"},
      {"a wide character that ends in column 80", 80, 78, "日x"},
      {"on 79 columns the left half in the last column shows a blank", 79, 78, "日"},
      {"emoji one after the other", 80, 70, "😀😀😀😀😀😀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(25, c.termCols);
    Console console(rig.model);
    console.SetWindow(1, 20, 80, 25);
    console.Write(std::string(static_cast<std::size_t>(c.lead), 'x'));
    console.WriteName(c.name);
    console.Write("|");
    rig.Render();
    ExpectShownAsModel(rig);
    // Nothing changed: nothing is sent; the lines scrolled up with the name.
    EXPECT_EQ(rig.Render(), "");
    for (int i = 0; i < 6; ++i) console.WriteLine();
    rig.Render();
    ExpectShownAsModel(rig);
  }
}

TEST(TerminalRenderer, OverwritingHalfAWideCharacterLeavesNoHalfBehind) {
  // Each write lands on one half of a drawn wide character, or across two.
  struct Case {
    const char* what;
    int col;
    std::string name;
  };
  const Case cases[] = {
      {"a letter on a left half", 3, "A"},
      {"a letter on a right half", 4, "B"},
      {"a wide character across two", 5, "語"},
      {"a narrow character beyond the code page on a right half", 7, "П"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(25, 80);
    Console console(rig.model);
    console.MoveCursor(1, 5);
    console.Write("a");
    console.WriteName("日本語z");  // columns 2-3, 4-5, 6-7
    rig.Render();
    console.MoveCursor(c.col, 5);
    console.WriteName(c.name);
    for (int col = 1; col <= 8; ++col) {
      const CellGlyph g = rig.model.GlyphAt(5, col);
      if (g.part == CellGlyph::WideLeft) {
        EXPECT_EQ(rig.model.GlyphAt(5, col + 1).part, CellGlyph::WideRight) << col;
      }
      if (g.part == CellGlyph::WideRight) {
        EXPECT_EQ(rig.model.GlyphAt(5, col - 1).part, CellGlyph::WideLeft) << col;
      }
    }
    rig.Render();
    ExpectShownAsModel(rig);
    EXPECT_EQ(rig.term.RowText(5).find("z"), rig.term.RowText(5).size() - 1) << "the row's end stays in place";
  }
}

}  // namespace
}  // namespace vorlix
