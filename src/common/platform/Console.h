// Console: the text output of a teletype-like console on the screen model.
// It keeps a window (absolute, inclusive) and the attribute of its output;
// text is written at the cursor, 7 rings the bell, 8 steps back, 13 returns
// to the window's first column, 10 starts a new line, writing past the
// window's right edge wraps, and a new line below the window's bottom
// scrolls it. On a display narrower than the screen the text wraps at the
// display's last column instead, as the terminal itself would wrap it, so
// that no line of the console's output is cut off there. Outside input (a file name, a typed mask) is written with
// WriteName (UTF-8) or WriteGlyphs (code page 437), which show every
// character and obey none.
// Cursor positions given to and read from the console are window-relative.
// What the console does beside the cells and the cursor (a line end, a
// wrap, the bell, error output and notices) it tells its events
// (ConsoleEvents), which the platform sets up: the front-end's, or none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/ConsoleEvents.h"
#include "common/platform/TextScreen.h"

namespace vorlix {

// The attribute of a foreground/background pair: foreground 0..15 (16 and
// above blink), background 0..7.
constexpr std::uint8_t ColourAttribute(int fore, int back) {
  const int f = fore >= 16 ? (fore % 16) + 128 : fore;
  return static_cast<std::uint8_t>(f + 16 * (back % 8));
}

struct WindowRect {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  // Whether the rectangle is one: corners in order, inside the 80 columns
  // and the screen's rows.
  constexpr bool Fits(int screenRows) const {
    return left >= 1 && top >= 1 && right <= TextScreen::Columns && bottom <= screenRows && left <= right &&
           top <= bottom;
  }
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

class Console {
 public:
  // The console on `screen`, telling `events` (none: nobody is told).
  explicit Console(TextScreen& screen, ConsoleEvents* events = nullptr);

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }
  // Who hears the console's events from now on (none: nobody).
  void SetEvents(ConsoleEvents* events) { events_ = events; }

  // The attribute of the console's output and clearing.
  std::uint8_t Attribute() const { return attr_; }
  void SetAttribute(std::uint8_t attr) { attr_ = attr; }
  // Foreground 0..15 (16 and above blink), background 0..7.
  void SetColours(int foreground, int background) { attr_ = ColourAttribute(foreground, background); }

  const WindowRect& Window() const { return window_; }
  // Sets the window (absolute corners) and puts the cursor at its top-left.
  // An invalid rectangle is ignored.
  void SetWindow(int left, int top, int right, int bottom);
  // Puts a saved window back without moving the cursor.
  void RestoreWindow(const WindowRect& window);
  // The whole screen.
  void FullWindow() { SetWindow(1, 1, TextScreen::Columns, screen_.Rows()); }

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Writes a notice as a line of its own: on the screen like any line, and
  // marked for the front-end, which may send it elsewhere (a stream
  // front-end writes it to the error output).
  void WriteNotice(std::string_view line);
  // The same for a notice that holds outside input, such as a path (UTF-8):
  // each character is shown as WriteName shows it, never obeyed.
  void WriteNameNotice(std::string_view utf8);
  // Writes every character as its glyph, control codes included: a file
  // name or mask never rings, steps back, returns or starts a line. It still
  // wraps at the window's edge.
  void WriteGlyphs(std::string_view text);
  // Writes a UTF-8 name (a file name, a typed mask) as it is shown
  // (NextNameCharacter): a character of any script as itself, in two cells
  // when it is wide, and every control character as its glyph. It wraps at
  // the window's edge; a wide character that does not fit before the edge
  // leaves a blank there and goes on at the start of the next row.
  void WriteName(std::string_view utf8);
  // The cells a name fills when WriteName writes it from `column` (counted
  // from 0) of rows `width` cells wide, the blanks left at a row's end
  // included.
  static int NameCells(std::string_view utf8, int column, int width);
  // What is drawn from here to EndErrorOutput is error output, drawn from
  // the top of the screen, whose text is `lines`: the front-end is told, and
  // may send the lines elsewhere (a stream front-end writes them to the
  // error output).
  void BeginErrorOutput(const std::vector<std::string>& lines);
  void EndErrorOutput();
  // Blanks the window in the console's attribute; the cursor goes to its top-left.
  void ClearWindow();

  // Window-relative cursor. A place outside the window is ignored.
  void MoveCursor(int col, int row);
  int CursorColumn() const;
  int CursorRow() const;

 private:
  // A line feed, or (wrapped) the line running past the window's edge.
  void NewLine(bool wrapped);
  void Put(std::uint8_t ch);
  void PutGlyph(std::uint8_t ch);
  // Writes every byte of `text` as its glyph from the cursor, as PutGlyph
  // does one by one, but a row's part at a time: what fits before the
  // window's right edge is one cell write.
  void PutGlyphs(std::string_view text);
  // A character beyond the code page, `width` cells wide.
  void PutCharacter(char32_t codepoint, int width);
  // The row and column the next character goes to: the cursor, brought
  // back into the window when a caller left it outside.
  void WritePlace(int& row, int& col) const;
  // The cursor after a character that ended in column `last` of `row`.
  void Advance(int row, int last);
  // The last column that text written at `col` reaches before it wraps:
  // the display's last column when that comes before the window's right
  // edge, else the edge (also for a cursor that already stands beyond the
  // display, left there before the display shrank).
  int WrapColumn(int col) const;

  TextScreen& screen_;
  ConsoleEvents* events_;
  WindowRect window_;
  std::uint8_t attr_ = 0x07;
};

}  // namespace vorlix
