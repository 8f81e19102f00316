// Console: text output with bell, carriage return, line feed, wrap and scroll
// inside the current window.
#include "common/platform/Console.h"

namespace vorlix {

Console::Console(TextScreen& screen) : screen_(screen) {
  window_ = WindowRect{1, 1, TextScreen::Columns, screen.Rows()};
}

void Console::SetWindow(int left, int top, int right, int bottom) {
  const WindowRect window{left, top, right, bottom};
  if (!window.Fits(screen_.Rows())) return;
  window_ = window;
  screen_.SetCursor(top, left);
}

void Console::RestoreWindow(const WindowRect& window) {
  if (window.Fits(screen_.Rows())) window_ = window;
}

void Console::NewLine(bool wrapped) {
  const int row = screen_.CursorRow();
  if (wrapped) {
    screen_.WrapLine(row >= window_.bottom ? window_.bottom : row + 1);
  } else {
    screen_.EndLine();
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
      screen_.RingBell();
      return;
    case 8:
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

void Console::PutGlyph(std::uint8_t ch) {
  int row = screen_.CursorRow();
  int col = screen_.CursorCol();
  // A cursor left outside the window by a caller is brought back into it.
  if (col < window_.left || col > window_.right) col = window_.left;
  if (row < window_.top) row = window_.top;
  if (row > window_.bottom) row = window_.bottom;
  screen_.Put(row, col, Cell{ch, attr_});
  if (col >= window_.right) {
    screen_.SetCursor(row, window_.left);
    NewLine(true);
  } else {
    screen_.SetCursor(row, col + 1);
  }
}

void Console::Write(std::string_view text) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
}

void Console::WriteGlyphs(std::string_view text) {
  for (char c : text) PutGlyph(static_cast<std::uint8_t>(c));
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  Put('\r');
  Put('\n');
}

void Console::WriteNotice(std::string_view line) {
  ScreenObserver* observer = screen_.Observer();
  if (observer != nullptr) observer->NoticeBegins(std::string(line));
  WriteLine(line);
  if (observer != nullptr) observer->NoticeEnds();
}

void Console::BeginErrorOutput(const std::vector<std::string>& lines) {
  if (ScreenObserver* observer = screen_.Observer()) observer->ErrorOutputBegins(lines);
}

void Console::EndErrorOutput() {
  if (ScreenObserver* observer = screen_.Observer()) observer->ErrorOutputEnds();
}

void Console::ClearWindow() {
  screen_.Fill(window_.left, window_.top, window_.right, window_.bottom, Cell{' ', attr_});
  screen_.SetCursor(window_.top, window_.left);
}

void Console::MoveCursor(int col, int row) {
  const int absCol = window_.left + col - 1;
  const int absRow = window_.top + row - 1;
  if (absCol < window_.left || absCol > window_.right || absRow < window_.top || absRow > window_.bottom) return;
  screen_.SetCursor(absRow, absCol);
}

int Console::CursorColumn() const { return screen_.CursorCol() - window_.left + 1; }
int Console::CursorRow() const { return screen_.CursorRow() - window_.top + 1; }

}  // namespace vorlix
