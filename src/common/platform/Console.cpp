// Console: text output with bell, carriage return, line feed, wrap and scroll
// inside the current window.
#include "common/platform/Console.h"

#include <algorithm>

#include "common/text/Cp437.h"

namespace vorlix {

namespace {

// The characters the console obeys rather than shows: bell, backspace, line
// feed and carriage return.
constexpr bool IsObeyed(std::uint8_t ch) { return ch == 7 || ch == 8 || ch == 10 || ch == 13; }

}  // namespace

// The window starts as the whole screen, with the row count read once here. `events` may be null,
// so each use of it is guarded by a null check.
Console::Console(TextScreen& screen, ConsoleEvents* events) : screen_(screen), events_(events) {
  window_ = WindowRect{1, 1, TextScreen::Columns, screen.Rows()};
}

void Console::SetWindow(int left, int top, int right, int bottom) {
  const WindowRect window{left, top, right, bottom};
  if (!window.Fits(screen_.Rows())) return;
  window_ = window;
  screen_.SetCursor(top, left);
}

// The cursor may now stand outside the window. WritePlace brings the next output back inside, so
// nothing is corrected here.
void Console::RestoreWindow(const WindowRect& window) {
  if (window.Fits(screen_.Rows())) window_ = window;
}

// The column is kept, so a caller wanting the row's start sets it first, as Advance and WriteLine
// do. The events are told before the screen changes, with the row the cursor will have afterwards:
// with bottom 25, a wrap on row 24 or on row 25 reports 25, and only the latter scrolls.
void Console::NewLine(bool wrapped) {
  const int row = screen_.CursorRow();
  if (events_ != nullptr) {
    if (wrapped) {
      events_->LineWrapped(row >= window_.bottom ? window_.bottom : row + 1);
    } else {
      events_->LineEnded();
    }
  }
  if (row >= window_.bottom) {
    screen_.ScrollUp(window_.left, window_.top, window_.right, window_.bottom, Cell{' ', attr_});
    screen_.SetCursor(window_.bottom, screen_.CursorCol());
  } else {
    screen_.SetCursor(row + 1, screen_.CursorCol());
  }
}

void Console::Put(std::uint8_t ch) {
  switch (ch) {
    case 7:
      if (events_ != nullptr) events_->BellRung();
      return;
    case 8:
      // Only the cursor moves; the cell keeps its character, and the step stops at the window's
      // left edge instead of climbing to the row above.
      if (screen_.CursorCol() > window_.left) screen_.SetCursor(screen_.CursorRow(), screen_.CursorCol() - 1);
      return;
    case 10:
      NewLine(false);
      return;
    case 13:
      screen_.SetCursor(screen_.CursorRow(), window_.left);
      return;
    default:
      PutGlyph(ch);
      return;
  }
}

void Console::WritePlace(int& row, int& col) const {
  row = screen_.CursorRow();
  col = screen_.CursorCol();
  // A column off either side goes to the left edge, while a row goes to the nearest edge: in
  // columns 10..40, column 60 becomes 10.
  if (col < window_.left || col > window_.right) col = window_.left;
  if (row < window_.top) row = window_.top;
  if (row > window_.bottom) row = window_.bottom;
}

// With window columns 1..80 and a display of 60, column 10 wraps at 60 but column 70 at 80. A
// display that ends before the window's left edge is disregarded. For a column inside the window
// the result is never less than `col`.
int Console::WrapColumn(int col) const {
  const int columns = screen_.DisplayColumns();
  const int display = columns >= window_.left ? std::min(columns, window_.right) : window_.right;
  return col <= display ? display : window_.right;
}

// The wrap happens as soon as the last cell is filled, not when the next character comes. In an
// 80-column window, 80 characters followed by a line end therefore move the cursor down two rows.
void Console::Advance(int row, int last) {
  if (last >= WrapColumn(last)) {
    screen_.SetCursor(row, window_.left);
    NewLine(true);
  } else {
    screen_.SetCursor(row, last + 1);
  }
}

void Console::PutGlyph(std::uint8_t ch) {
  int row = 0;
  int col = 0;
  WritePlace(row, col);
  screen_.Put(row, col, Cell{ch, attr_});
  Advance(row, col);
}

void Console::PutGlyphs(std::string_view text) {
  while (!text.empty()) {
    int row = 0;
    int col = 0;
    WritePlace(row, col);
    // From column 71 with the wrap at 80, 25 characters go out as 10 and then 15. The count is at
    // least 1, so the loop always ends.
    const std::size_t count = std::min(static_cast<std::size_t>(WrapColumn(col) - col + 1), text.size());
    screen_.WriteText(row, col, text.substr(0, count), attr_);
    Advance(row, col + static_cast<int>(count) - 1);
    text.remove_prefix(count);
  }
}

void Console::PutCharacter(char32_t codepoint, int width) {
  int row = 0;
  int col = 0;
  WritePlace(row, col);
  if (width == 2 && col >= WrapColumn(col)) {
    // A window one column wide never holds it.
    if (window_.left == WrapColumn(col)) {
      PutGlyph('?');
      return;
    }
    // The row's last cell is left blank, as a terminal leaves it, and the
    // character goes on at the start of the next.
    screen_.PutEdgeBlank(row, col, attr_);
    Advance(row, col);
    // Advance has moved to the next row and may have scrolled, so the place is read afresh.
    WritePlace(row, col);
  }
  screen_.PutCharacter(row, col, codepoint, width, attr_);
  Advance(row, col + width - 1);
}

void Console::Write(std::string_view text) {
  // The runs between the characters the console obeys go out whole.
  while (!text.empty()) {
    std::size_t run = 0;
    while (run < text.size() && !IsObeyed(static_cast<std::uint8_t>(text[run]))) ++run;
    // With npos, substr takes all that is left and the loop ends after it.
    if (run == text.size()) run = std::string_view::npos;
    PutGlyphs(text.substr(0, run));
    if (run == std::string_view::npos) return;
    Put(static_cast<std::uint8_t>(text[run]));
    text.remove_prefix(run + 1);
  }
}

void Console::WriteGlyphs(std::string_view text) { PutGlyphs(text); }

void Console::WriteName(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto byte = static_cast<std::uint8_t>(utf8[pos]);
    // A run of ASCII, the usual name, goes the short way.
    if (byte < 0x80) {
      std::size_t end = pos + 1;
      while (end < utf8.size() && static_cast<std::uint8_t>(utf8[end]) < 0x80) ++end;
      PutGlyphs(utf8.substr(pos, end - pos));
      pos = end;
      continue;
    }
    // The loop has no step of its own here; it relies on this call to move `pos` on.
    const NameCharacter c = NextNameCharacter(utf8, pos);
    if (c.codepoint == 0) {
      PutGlyph(c.code);
    } else {
      PutCharacter(c.codepoint, c.width);
    }
  }
}

// The count follows PutCharacter's wrapping: a wide character at column 9 of width 10 counts 3
// cells, one blank and two of its own. In width 1 it counts 1, for the "?" shown instead.
int Console::NameCells(std::string_view utf8, int column, int width) {
  int cells = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    int w = 1;
    if (static_cast<std::uint8_t>(utf8[pos]) < 0x80) {
      ++pos;
    } else {
      const NameCharacter c = NextNameCharacter(utf8, pos);
      if (c.codepoint != 0 && width > 1) w = c.width;
    }
    if (w == 2 && (column + cells) % width == width - 1) ++cells;  // the blank at the row's end
    cells += w;
  }
  return cells;
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  Put('\r');
  Put('\n');
}

void Console::WriteNotice(std::string_view line) {
  // The same events hear the notice end that heard it begin.
  ConsoleEvents* events = events_;
  if (events != nullptr) events->NoticeBegins(Cp437TextToUtf8(line));
  WriteLine(line);
  if (events != nullptr) events->NoticeEnds();
}

void Console::WriteNameNotice(std::string_view utf8) {
  ConsoleEvents* events = events_;
  if (events != nullptr) events->NoticeBegins(NameAsUtf8(utf8));
  WriteName(utf8);
  WriteLine();
  if (events != nullptr) events->NoticeEnds();
}

void Console::BeginErrorOutput(const std::vector<std::string>& lines) {
  if (events_ != nullptr) events_->ErrorOutputBegins(lines);
}

void Console::EndErrorOutput() {
  if (events_ != nullptr) events_->ErrorOutputEnds();
}

void Console::ClearWindow() {
  screen_.Fill(window_.left, window_.top, window_.right, window_.bottom, Cell{' ', attr_});
  screen_.SetCursor(window_.top, window_.left);
}

// Places count from 1: in a window whose corner is column 10, row 5, MoveCursor(3, 2) goes to
// column 12, row 6.
void Console::MoveCursor(int col, int row) {
  const int absCol = window_.left + col - 1;
  const int absRow = window_.top + row - 1;
  if (absCol < window_.left || absCol > window_.right || absRow < window_.top || absRow > window_.bottom) return;
  screen_.SetCursor(absRow, absCol);
}

// Nothing is clamped, so a cursor left of the window gives 0 or less.
int Console::CursorColumn() const { return screen_.CursorCol() - window_.left + 1; }
int Console::CursorRow() const { return screen_.CursorRow() - window_.top + 1; }

}  // namespace vorlix
