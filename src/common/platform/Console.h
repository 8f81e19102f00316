// Console: the text output of a teletype-like console on the screen model.
// It keeps a window (absolute, inclusive) and the attribute of its output;
// text is written at the cursor, 7 rings the bell, 8 steps back, 13 returns
// to the window's first column, 10 starts a new line, writing past the
// window's right edge wraps, and a new line below the window's bottom
// scrolls it. Outside input (a file name, a typed mask) is written with
// WriteGlyphs, which shows every character and obeys none.
// Cursor positions given to and read from the console are window-relative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  explicit Console(TextScreen& screen);

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }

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
  // Writes every character as its glyph, control codes included: a file
  // name or mask never rings, steps back, returns or starts a line. It still
  // wraps at the window's edge.
  void WriteGlyphs(std::string_view text);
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

  TextScreen& screen_;
  WindowRect window_;
  std::uint8_t attr_ = 0x07;
};

}  // namespace vorlix
