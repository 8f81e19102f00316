// TextScreen: the cell grid, the cursor and the change notifications.
#include "common/platform/TextScreen.h"

#include <algorithm>

namespace vorlix {
namespace {

// Cells of the grid by index: the first and how many.
struct IndexRun {
  int start = 0;
  int count = 0;
};

// The part of a run of `count` cells from (row, col) that lies on a screen
// of `rows` rows (a run past column 80 goes on at the next row); none when
// the run starts outside the screen.
IndexRun ClipRun(int rows, int row, int col, int count) {
  // A run that starts off the screen gives a count of 0, which the callers take as nothing to do;
  // it is not shifted onto the screen.
  if (count <= 0 || row < 1 || col < 1 || col > TextScreen::Columns) return {};
  const int start = (row - 1) * TextScreen::Columns + (col - 1);
  const int total = rows * TextScreen::Columns;
  if (start >= total) return {};
  // On 25 rows, five cells from (25, 79) start at index 24 * 80 + 78 = 1998 of 2000, so two of
  // them are kept.
  return {start, std::min(count, total - start)};
}

// Holds a rectangle (absolute, inclusive) to a screen of `rows` rows; false
// when nothing of it is left.
bool ClipRect(int rows, int& left, int& top, int& right, int& bottom) {
  // The caller's own variables are narrowed, so whatever it then writes or reports uses the
  // clipped rectangle.
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, TextScreen::Columns);
  bottom = std::min(bottom, rows);
  return left <= right && top <= bottom;
}

}  // namespace

// At least 25 rows are kept, whatever is asked for. The cell and glyph arrays get one element per
// position here and are not resized later, which every computed index relies on.
TextScreen::TextScreen(int rows, bool monochrome)
    : rows_(std::max(rows, 25)),
      monochrome_(monochrome),
      displayRows_(rows_),
      cells_(static_cast<std::size_t>(rows_) * Columns),
      glyphs_(cells_.size()),
      rowHasGlyphs_(static_cast<std::size_t>(rows_), 0),
      cursorShape_(monochrome ? MonoCursor : ColourCursor) {}

// Only the two numbers are stored, each at least 1; the grid keeps its own size.
void TextScreen::SetDisplaySize(int rows, int columns) {
  displayRows_ = std::max(rows, 1);
  displayColumns_ = std::max(columns, 1);
}

Cell TextScreen::At(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > Columns) return Cell{};
  return cells_[static_cast<std::size_t>(Index(row, col))];
}

void TextScreen::Put(int row, int col, Cell cell) { WriteRun(row, col, &cell, 1); }

void TextScreen::WriteRun(int row, int col, const Cell* cells, int count) {
  const IndexRun run = ClipRun(rows_, row, col, count);
  if (run.count == 0) return;
  // `cells` must supply at least the clipped number of cells. The glyphs are dealt with after the
  // copy, and mending changes only cells next to the run, never the ones just written.
  std::copy(cells, cells + run.count, cells_.begin() + run.start);
  if (rowsWithGlyphs_ != 0) ForgetGlyphs(run.start, run.count);
  if (observer_) observer_->CellsChanged(row, col, run.count);
}

void TextScreen::WriteText(int row, int col, std::string_view text, std::uint8_t attr) {
  const IndexRun run = ClipRun(rows_, row, col, static_cast<int>(text.size()));
  if (run.count == 0) return;
  Cell* out = cells_.data() + run.start;
  // Each byte of the text becomes one cell's code as it stands; nothing is decoded.
  for (int i = 0; i < run.count; ++i) out[i] = Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr};
  if (rowsWithGlyphs_ != 0) ForgetGlyphs(run.start, run.count);
  if (observer_) observer_->CellsChanged(row, col, run.count);
}

void TextScreen::MarkRowGlyphs(int row) {
  std::uint8_t& mark = rowHasGlyphs_[static_cast<std::size_t>(row - 1)];
  // A row is counted only when its mark goes from 0 to 1. The mark stays up when glyphs are
  // forgotten, so it says that a row may hold some, not that it does.
  if (mark == 0) ++rowsWithGlyphs_;
  mark = 1;
}

void TextScreen::PutCharacter(int row, int col, char32_t codepoint, int width, std::uint8_t attr) {
  if (row < 1 || row > rows_ || col < 1 || col > Columns) return;
  width = std::clamp(width, 1, 2);
  if (width == 2 && col == Columns) {
    // The right half would land in column 1 of the next row. With the codepoint at 0 no glyph is
    // stored, and the cell stays a plain "?".
    width = 1;
    codepoint = 0;
  }
  const int start = Index(row, col);
  // The cells become "?" first, as any write does: what they cut is mended.
  for (int i = 0; i < width; ++i) cells_[static_cast<std::size_t>(start + i)] = Cell{'?', attr};
  // This must come before the new glyphs are stored, or it would wipe them. A wide character
  // written at column 10 over one at columns 9 and 10 first has the old left half at 9 blanked.
  if (rowsWithGlyphs_ != 0) ForgetGlyphs(start, width);
  if (codepoint != 0) {
    MarkRowGlyphs(row);
    if (width == 1) {
      glyphs_[static_cast<std::size_t>(start)] = CellGlyph{CellGlyph::Narrow, codepoint};
    } else {
      glyphs_[static_cast<std::size_t>(start)] = CellGlyph{CellGlyph::WideLeft, codepoint};
      glyphs_[static_cast<std::size_t>(start + 1)] = CellGlyph{CellGlyph::WideRight, codepoint};
    }
  }
  if (observer_) observer_->CellsChanged(row, col, width);
}

void TextScreen::PutEdgeBlank(int row, int col, std::uint8_t attr) {
  if (row < 1 || row > rows_ || col < 1 || col > Columns) return;
  const int index = Index(row, col);
  cells_[static_cast<std::size_t>(index)] = Cell{' ', attr};
  if (rowsWithGlyphs_ != 0) ForgetGlyphs(index, 1);
  // The mark is needed even for a blank, as RowGlyphs would otherwise return nullptr and hide the
  // edge blank from its caller.
  MarkRowGlyphs(row);
  glyphs_[static_cast<std::size_t>(index)] = CellGlyph{CellGlyph::EdgeBlank, 0};
  if (observer_) observer_->CellsChanged(row, col, 1);
}

CellGlyph TextScreen::GlyphAt(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > Columns) return CellGlyph{};
  return glyphs_[static_cast<std::size_t>(Index(row, col))];
}

const CellGlyph* TextScreen::RowGlyphs(int row) const {
  if (rowsWithGlyphs_ == 0 || row < 1 || row > rows_ || rowHasGlyphs_[static_cast<std::size_t>(row - 1)] == 0)
    return nullptr;
  // The pointer leads into the live array: later writes show through it, and it holds as long as
  // the screen does.
  return glyphs_.data() + static_cast<std::size_t>(Index(row, 1));
}

void TextScreen::ForgetGlyphs(int start, int count) {
  const int firstRow = start / Columns + 1;
  const int lastRow = (start + count - 1) / Columns + 1;
  bool touched = false;
  // A run may span several rows; when none of them is marked there is no glyph to clear and no
  // wide character to cut.
  for (int r = firstRow; r <= lastRow; ++r) touched = touched || rowHasGlyphs_[static_cast<std::size_t>(r - 1)] != 0;
  if (!touched) return;
  std::fill_n(glyphs_.begin() + start, count, CellGlyph{});
  const int end = start + count;  // the index after the run
  // Only the two ends of the run can cut a wide character, since all within it has been cleared.
  // An end that falls on a row's edge needs no mending, because a wide character never spans two
  // rows.
  MendBoundary(firstRow, start % Columns + 1);
  if (end % Columns != 0) MendBoundary(lastRow, end % Columns + 1);
}

void TextScreen::MendBoundary(int row, int col) {
  if (col <= 1 || col > Columns || rowHasGlyphs_[static_cast<std::size_t>(row - 1)] == 0) return;
  const auto left = static_cast<std::size_t>(Index(row, col - 1));
  const auto right = left + 1;
  const bool pair = glyphs_[left].part == CellGlyph::WideLeft && glyphs_[right].part == CellGlyph::WideRight;
  if (pair) return;
  // A right half on the left side, or a left half on the right side, belongs to a character that
  // lies wholly on its own side, so it is left alone.
  for (const std::size_t i : {left, right}) {
    const CellGlyph::Part part = glyphs_[i].part;
    if ((i == left && part == CellGlyph::WideLeft) || (i == right && part == CellGlyph::WideRight)) {
      glyphs_[i] = CellGlyph{};
      // Only the character is blanked; the cell keeps its colours. It lies outside the run being
      // written, so it is reported on its own.
      cells_[i].ch = ' ';
      if (observer_) observer_->CellsChanged(row, static_cast<int>(i % Columns) + 1, 1);
    }
  }
}

void TextScreen::SetAttributes(int row, int col, int count, std::uint8_t attr) {
  const IndexRun run = ClipRun(rows_, row, col, count);
  if (run.count == 0) return;
  for (int i = 0; i < run.count; ++i) cells_[static_cast<std::size_t>(run.start + i)].attr = attr;
  // (The glyphs stay: the same characters in new colours.)
  if (observer_) observer_->CellsChanged(row, col, run.count);
}

std::vector<Cell> TextScreen::ReadRun(int row, int col, int count) const {
  std::vector<Cell> out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  int index = Index(row, col);
  for (int i = 0; i < count; ++i, ++index) {
    // The result has exactly `count` cells. Five cells from (25, 79) on 25 rows give two from the
    // screen and three default blanks.
    out.push_back(index >= 0 && index < rows_ * Columns ? cells_[static_cast<std::size_t>(index)]
                                                        : Cell{});
  }
  return out;
}

void TextScreen::Fill(int left, int top, int right, int bottom, Cell cell) {
  if (!ClipRect(rows_, left, top, right, bottom)) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[static_cast<std::size_t>(Index(r, c))] = cell;
  if (rowsWithGlyphs_ != 0)
    for (int r = top; r <= bottom; ++r) ForgetGlyphs(Index(r, left), right - left + 1);
  if (observer_) observer_->RegionCleared(left, top, right, bottom);
}

void TextScreen::ScrollUp(int left, int top, int right, int bottom, Cell blank) {
  if (!ClipRect(rows_, left, top, right, bottom)) return;
  const int width = right - left + 1;
  // Going from the top down matters: each row is copied up before it is itself overwritten.
  for (int r = top; r < bottom; ++r) std::copy_n(cells_.begin() + Index(r + 1, left), width, cells_.begin() + Index(r, left));
  std::fill_n(cells_.begin() + Index(bottom, left), width, blank);
  bool glyphsMoved = false;
  if (rowsWithGlyphs_ != 0) {
    for (int r = top; r < bottom; ++r) {
      // Index r is row r + 1 and r - 1 is row r. A marked target is copied to even from an
      // unmarked source, or its old glyphs would stay over the new cells.
      if (rowHasGlyphs_[static_cast<std::size_t>(r)] == 0 && rowHasGlyphs_[static_cast<std::size_t>(r - 1)] == 0)
        continue;
      std::copy_n(glyphs_.begin() + Index(r + 1, left), right - left + 1, glyphs_.begin() + Index(r, left));
      if (rowHasGlyphs_[static_cast<std::size_t>(r)] != 0) MarkRowGlyphs(r);
      glyphsMoved = true;
    }
    if (rowHasGlyphs_[static_cast<std::size_t>(bottom - 1)] != 0)
      std::fill_n(glyphs_.begin() + Index(bottom, left), right - left + 1, CellGlyph{});
  }
  if (observer_) observer_->RegionScrolled(left, top, right, bottom);
  // A window narrower than the screen may cut a wide character at its sides.
  if (glyphsMoved) {
    // Mending follows the scroll report, so its single-cell reports name places as they are after
    // the move.
    for (int r = top; r <= bottom; ++r) {
      MendBoundary(r, left);
      MendBoundary(r, right + 1);
    }
  }
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= Columns; ++c) text.push_back(static_cast<char>(At(row, c).ch));
  return text;
}

void TextScreen::SetCursor(int row, int col) {
  const int oldRow = cursorRow_;
  const int oldCol = cursorCol_;
  cursorRow_ = std::clamp(row, 1, rows_);
  cursorCol_ = std::clamp(col, 1, Columns);
  // A move that clamping turns into no move is not reported.
  if (observer_ && (oldRow != cursorRow_ || oldCol != cursorCol_)) observer_->CursorMoved(oldRow, oldCol);
}

void TextScreen::SetCursorShape(std::uint16_t shape) {
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  if (observer_) observer_->CursorShapeChanged();
}

}  // namespace vorlix
