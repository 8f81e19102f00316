// TextScreen: the model of the text screen. 80 columns by Rows() rows of code
// page 437 character/attribute cells, a cursor and its shape. Positions are
// absolute and counted from 1. Every change is reported to the observer (the
// front-end), which shows the model to the user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/ScreenObserver.h"

namespace vorlix {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  static constexpr int Columns = 80;
  // The cursor shapes (start and end line in the character cell) of the
  // colour and the monochrome adapter: the underline, and the larger block
  // that shows insert mode.
  static constexpr std::uint16_t ColourCursor = 0x0607;
  static constexpr std::uint16_t MonoCursor = 0x0C0D;
  static constexpr std::uint16_t ColourInsertCursor = 0x0407;
  static constexpr std::uint16_t MonoInsertCursor = 0x070D;

  explicit TextScreen(int rows = 25, bool monochrome = false);

  int Rows() const { return rows_; }
  bool Monochrome() const { return monochrome_; }

  // The size of the display that shows the model, as its front-end tells
  // it (a terminal may have fewer rows, and fewer or more columns); the
  // model's own size until then.
  void SetDisplaySize(int rows, int columns);
  int DisplayRows() const { return displayRows_; }
  int DisplayColumns() const { return displayColumns_; }

  void SetObserver(ScreenObserver* observer) { observer_ = observer; }
  ScreenObserver* Observer() const { return observer_; }
  // Whether a change made now would be seen at once (ScreenObserver::
  // ShowsChangesNow; true without an observer).
  bool ShowsChangesNow() const { return observer_ == nullptr || observer_->ShowsChangesNow(); }

  // Cell access. A position outside the screen reads as a blank; writes
  // that run past the last cell are clipped.
  Cell At(int row, int col) const;
  // The 80 cells of a row of the screen (1..Rows()), in column order.
  const Cell* RowCells(int row) const { return cells_.data() + static_cast<std::size_t>(Index(row, 1)); }
  void Put(int row, int col, Cell cell);
  void WriteRun(int row, int col, const Cell* cells, int count);
  // The same as WriteRun with the characters of `text`, each in `attr`.
  void WriteText(int row, int col, std::string_view text, std::uint8_t attr);
  void SetAttributes(int row, int col, int count, std::uint8_t attr);
  std::vector<Cell> ReadRun(int row, int col, int count) const;
  void Fill(int left, int top, int right, int bottom, Cell cell);
  // Moves rows top+1..bottom of the rectangle up by one and blanks its bottom row.
  void ScrollUp(int left, int top, int right, int bottom, Cell blank);

  // The text of a row (characters only), for tests and the stream front-end.
  std::string RowText(int row) const;

  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void SetCursor(int row, int col);

  std::uint16_t CursorShape() const { return cursorShape_; }
  void SetCursorShape(std::uint16_t shape);

  void RingBell();
  void EndLine();
  void WrapLine(int nextRow);

 private:
  int Index(int row, int col) const { return (row - 1) * Columns + (col - 1); }

  int rows_;
  bool monochrome_;
  int displayRows_;
  int displayColumns_ = Columns;
  std::vector<Cell> cells_;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  std::uint16_t cursorShape_;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace vorlix
