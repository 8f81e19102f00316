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
  if (count <= 0 || row < 1 || col < 1 || col > TextScreen::Columns) return {};
  const int start = (row - 1) * TextScreen::Columns + (col - 1);
  const int total = rows * TextScreen::Columns;
  if (start >= total) return {};
  return {start, std::min(count, total - start)};
}

// Holds a rectangle (absolute, inclusive) to a screen of `rows` rows; false
// when nothing of it is left.
bool ClipRect(int rows, int& left, int& top, int& right, int& bottom) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, TextScreen::Columns);
  bottom = std::min(bottom, rows);
  return left <= right && top <= bottom;
}

}  // namespace

TextScreen::TextScreen(int rows, bool monochrome)
    : rows_(std::max(rows, 25)),
      monochrome_(monochrome),
      displayRows_(rows_),
      cells_(static_cast<std::size_t>(rows_) * Columns),
      cursorShape_(monochrome ? MonoCursor : ColourCursor) {}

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
  std::copy(cells, cells + run.count, cells_.begin() + run.start);
  if (observer_) observer_->CellsChanged(row, col, run.count);
}

void TextScreen::WriteText(int row, int col, std::string_view text, std::uint8_t attr) {
  const IndexRun run = ClipRun(rows_, row, col, static_cast<int>(text.size()));
  if (run.count == 0) return;
  Cell* out = cells_.data() + run.start;
  for (int i = 0; i < run.count; ++i) out[i] = Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr};
  if (observer_) observer_->CellsChanged(row, col, run.count);
}

void TextScreen::SetAttributes(int row, int col, int count, std::uint8_t attr) {
  const IndexRun run = ClipRun(rows_, row, col, count);
  if (run.count == 0) return;
  for (int i = 0; i < run.count; ++i) cells_[static_cast<std::size_t>(run.start + i)].attr = attr;
  if (observer_) observer_->CellsChanged(row, col, run.count);
}

std::vector<Cell> TextScreen::ReadRun(int row, int col, int count) const {
  std::vector<Cell> out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  int index = Index(row, col);
  for (int i = 0; i < count; ++i, ++index) {
    out.push_back(index >= 0 && index < rows_ * Columns ? cells_[static_cast<std::size_t>(index)]
                                                        : Cell{});
  }
  return out;
}

void TextScreen::Fill(int left, int top, int right, int bottom, Cell cell) {
  if (!ClipRect(rows_, left, top, right, bottom)) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[static_cast<std::size_t>(Index(r, c))] = cell;
  if (observer_) observer_->RegionCleared(left, top, right, bottom);
}

void TextScreen::ScrollUp(int left, int top, int right, int bottom, Cell blank) {
  if (!ClipRect(rows_, left, top, right, bottom)) return;
  for (int r = top; r < bottom; ++r)
    for (int c = left; c <= right; ++c)
      cells_[static_cast<std::size_t>(Index(r, c))] = cells_[static_cast<std::size_t>(Index(r + 1, c))];
  for (int c = left; c <= right; ++c) cells_[static_cast<std::size_t>(Index(bottom, c))] = blank;
  if (observer_) observer_->RegionScrolled(left, top, right, bottom);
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
  if (observer_ && (oldRow != cursorRow_ || oldCol != cursorCol_)) observer_->CursorMoved(oldRow, oldCol);
}

void TextScreen::SetCursorShape(std::uint16_t shape) {
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  if (observer_) observer_->CursorShapeChanged();
}

void TextScreen::RingBell() {
  if (observer_) observer_->BellRung();
}

void TextScreen::EndLine() {
  if (observer_) observer_->LineEnded();
}

void TextScreen::WrapLine(int nextRow) {
  if (observer_) observer_->LineWrapped(nextRow);
}

}  // namespace vorlix
