// TextScreen: the model of the text screen. 80 columns by Rows() rows of code
// page 437 character/attribute cells, a cursor and its shape. Positions are
// absolute and counted from 1. Every change of the cells, the cursor or its
// shape is reported to the observer (what shows the model to the user).
//
// A cell may also show a character the code page lacks (a file name's, in
// any script): its glyph (CellGlyph) says so, while the cell itself, as
// every read returns it, holds "?". A wide character takes two cells, its
// left and right half. Writing over one half of a wide character blanks the
// other, so that no half character is ever left on the screen.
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

// What a cell shows when that is not the glyph of its code: a character the
// code page lacks, in one cell or as one half of a wide character, or the
// blank that a wide character left at the window's right edge when it did
// not fit there (a blank on a terminal, left out of a line of text).
struct CellGlyph {
  enum Part : std::uint8_t { Code, Narrow, WideLeft, WideRight, EdgeBlank };
  Part part = Code;
  char32_t codepoint = 0;  // the character, for Narrow, WideLeft and WideRight
  friend bool operator==(const CellGlyph&, const CellGlyph&) = default;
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

  // Writes a character the code page lacks, `width` cells wide (1 or 2),
  // each cell holding "?" in `attr`. A wide character at column 80 has no
  // room: it is written as a plain "?".
  void PutCharacter(int row, int col, char32_t codepoint, int width, std::uint8_t attr);
  // Writes the blank a wide character leaves at the window's edge.
  void PutEdgeBlank(int row, int col, std::uint8_t attr);
  // What the cell shows; part Code for every cell written by the other writes.
  CellGlyph GlyphAt(int row, int col) const;
  // The 80 glyphs of a row, when some cell of the row may show anything but
  // its code; nullptr when none does (the common case, checked at once).
  const CellGlyph* RowGlyphs(int row) const;

  // The text of a row (characters only), for tests and the stream front-end.
  std::string RowText(int row) const;

  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void SetCursor(int row, int col);

  std::uint16_t CursorShape() const { return cursorShape_; }
  void SetCursorShape(std::uint16_t shape);

 private:
  int Index(int row, int col) const { return (row - 1) * Columns + (col - 1); }
  // The cells from index `start` on were written with codes: their glyphs
  // are forgotten and any wide character cut by the run is blanked.
  void ForgetGlyphs(int start, int count);
  // Blanks the half of a wide character that lies on one side of the
  // boundary before column `col` of `row` without its other half.
  void MendBoundary(int row, int col);
  void MarkRowGlyphs(int row);

  int rows_;
  bool monochrome_;
  int displayRows_;
  int displayColumns_ = Columns;
  std::vector<Cell> cells_;
  // By cell: the glyphs; by row (from 0): 1 when a cell of the row may show
  // a glyph other than its code. rowsWithGlyphs_ counts those rows.
  std::vector<CellGlyph> glyphs_;
  std::vector<std::uint8_t> rowHasGlyphs_;
  int rowsWithGlyphs_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  std::uint16_t cursorShape_;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace vorlix
