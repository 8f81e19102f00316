// Cell writes, window-relative positions and SayAt.
#include <algorithm>
#include <vector>

#include "screen/ScreenLibrary.h"

namespace vorlix {

// Places text, attributes and saved cells on the console's screen. SayAt and PaintShadow take
// window positions, swapped by ConvertCoords when ZeroBasedCoords is set and then shifted by
// WindowRow and WindowCol; the other cell routines use screen positions as given. The constructor
// only binds references, so the five services must outlive the object.
ScreenLibrary::ScreenLibrary(Console& console, HeapBudget& heap, Speaker& speaker, Clock& clock,
                             ErrorReporter& errors)
    : console_(console), heap_(heap), speaker_(speaker), clock_(clock), errors_(errors) {}

ScreenLibrary::~ScreenLibrary() {
  // Unlink iteratively so a deep stack does not recurse.
  while (ColorStack) ColorStack = std::move(ColorStack->link);
}

void ScreenLibrary::WriteCells(std::string_view text, int row, int col, std::uint8_t attr) {
  if (text.empty()) return;
  console_.Screen().WriteText(row, col, text, attr);
}

void ScreenLibrary::PaintAttr(int count, int row, int col, std::uint8_t attr) {
  if (count <= 0) return;
  console_.Screen().SetAttributes(row, col, count, attr);
}

void ScreenLibrary::PaintShadow(int col, int row, int count, int fore, int back) {
  if (ZeroBasedCoords) ConvertCoords(col, row);
  PaintAttr(count, WindowRow(row), WindowCol(col), static_cast<std::uint8_t>(fore + 16 * back));
}

std::vector<Cell> ScreenLibrary::SaveCells(int row, int col, int count) const {
  return console_.Screen().ReadRun(row, col, count);
}

void ScreenLibrary::RestoreCells(const std::vector<Cell>& cells, int row, int col) {
  if (cells.empty()) return;
  console_.Screen().WriteRun(row, col, cells.data(), static_cast<int>(cells.size()));
}

// Both positions count from 1, hence the minus 1: row 3 of a window whose top is 5 is screen row
// 7.
int ScreenLibrary::WindowRow(int row) const { return row + console_.Window().top - 1; }
int ScreenLibrary::WindowCol(int col) const { return col + console_.Window().left - 1; }
int ScreenLibrary::ScreenRows() const { return console_.Screen().Rows(); }

void ScreenLibrary::ConvertCoords(int& col, int& row) const {
  // Both results are worked out before either reference is overwritten: col 4, row 10 becomes col
  // 11, row 5.
  const int newCol = row + 1;
  const int newRow = col + 1;
  row = std::clamp(newRow, 1, ScreenRows());
  col = std::clamp(newCol, 1, TextScreen::Columns);
}

void ScreenLibrary::SayAt(int col, int row, std::string_view text) {
  if (ZeroBasedCoords) ConvertCoords(col, row);
  // Matters only for one-based callers, since ConvertCoords never yields a row below 1.
  if (row == 0) row = 1;
  WriteCells(text, WindowRow(row), WindowCol(col), StandardColor);
  // Takes the window position, not the shifted one given to WriteCells.
  console_.MoveCursor(col + static_cast<int>(text.size()), row);
  RefreshScreen();
}

void ScreenLibrary::SetColors(int sayFore, int sayBack, int getFore, int getBack) {
  EnhancedColor = ColourAttribute(getFore, getBack);
  StandardColor = ColourAttribute(sayFore, sayBack);
  // Must follow the assignment of StandardColor, or the console would keep the old colour.
  SetCurrentAttr(StandardColor);
}

}  // namespace vorlix
