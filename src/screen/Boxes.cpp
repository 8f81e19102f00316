// Framed boxes: the frame characters of the five styles, one box painted at
// its corners with title and shadow, and a box that grows from its centre.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "screen/ScreenLibrary.h"

namespace vorlix {
namespace {

struct BoxFrame {
  std::uint8_t topLeft;
  std::uint8_t bottomEdge;
  std::uint8_t topEdge;
  std::uint8_t topRight;
  std::uint8_t side;
  std::uint8_t bottomLeft;
  std::uint8_t bottomRight;
};

// Box styles 1 to 5, in code page 437.
constexpr std::array<BoxFrame, 5> BoxFrames{{
    {0xDA, 0xC4, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},  // 1 single
    {0xC9, 0xCD, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},  // 2 double
    {0xDB, 0xDC, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB},  // 3 block
    {0xD6, 0xC4, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},  // 4 single across, double down
    {0xD5, 0xCD, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},  // 5 double across, single down
}};

constexpr std::uint8_t GrowBit = 0x40;
constexpr std::uint8_t ShadowBit = 0x80;
constexpr std::uint8_t BottomShadowAttr = 0x08;

// Box output is clipped to the screen: a run that would pass column 80 is
// cut there instead of continuing on the next row.
struct Span {
  int col;
  int count;
};

Span ClipToRow(int col, int count) {
  const int first = std::max(col, 1);
  const int last = std::min(col + count - 1, TextScreen::Columns);
  return Span{first, last - first + 1};
}

}  // namespace

void ScreenLibrary::PaintBox(int left, int top, int right, int bottom, std::uint8_t style,
                             std::string_view title) {
  const WindowRect savedWindow = console_.Window();
  SetCurrentAttr(StandardColor);
  const int rows = ScreenRows();
  auto onScreen = [rows](int row) { return row >= 1 && row <= rows; };
  auto put = [&](int row, int col, std::string_view text) {
    if (!onScreen(row)) return;
    const Span span = ClipToRow(col, static_cast<int>(text.size()));
    if (span.count <= 0) return;
    WriteCells(text.substr(static_cast<std::size_t>(span.col - col), static_cast<std::size_t>(span.count)), row,
               span.col, StandardColor);
  };
  auto paint = [&](int row, int col, int count, std::uint8_t attr) {
    if (!onScreen(row)) return;
    const Span span = ClipToRow(col, count);
    if (span.count > 0) PaintAttr(span.count, row, span.col, attr);
  };

  if (BoxClearInside) console_.Screen().Fill(left, top, right, bottom, Cell{' ', CurrentAttr()});

  // The whole screen, without moving the cursor.
  console_.RestoreWindow(WindowRect{1, 1, TextScreen::Columns, rows});

  if ((style & 0x7F) > 5) style = 1;  // an invalid style is a plain frame without shadow
  const bool shadow = (style & ShadowBit) != 0;
  style = static_cast<std::uint8_t>(style & ~ShadowBit);

  if (style >= 1 && style <= 5) {
    const BoxFrame& frame = BoxFrames[style - 1];
    const int width = right - left + 1;
    put(top, left, std::string(static_cast<std::size_t>(std::max(width, 0)), static_cast<char>(frame.topEdge)));
    put(bottom, left, std::string(static_cast<std::size_t>(std::max(width, 0)), static_cast<char>(frame.bottomEdge)));
    const std::string side(1, static_cast<char>(frame.side));
    for (int row = top; row <= bottom; ++row) {
      put(row, left, side);
      put(row, right, side);
    }
    put(top, left, std::string(1, static_cast<char>(frame.topLeft)));
    put(top, right, std::string(1, static_cast<char>(frame.topRight)));
    put(bottom, left, std::string(1, static_cast<char>(frame.bottomLeft)));
    put(bottom, right, std::string(1, static_cast<char>(frame.bottomRight)));
  }

  if (shadow) {
    // A strip of two columns on the right, one at column 79, none at 80;
    // only attributes change, so what lies under the shadow stays readable.
    const int strip = right == 79 ? 1 : right <= 78 ? 2 : 0;
    if (strip > 0) {
      for (int row = top + 1; row <= bottom + 1; ++row) paint(row, right + 1, strip, ShadowColor);
    }
    const int n = (right - left - 1) + strip;
    if (n > 0 && bottom < rows) paint(bottom + 1, left + 2, n, BottomShadowAttr);
  }

  if (!title.empty()) {
    const int room = std::max(right - left, 0);
    if (static_cast<int>(title.size()) > room) title = title.substr(0, static_cast<std::size_t>(room));
    const int length = static_cast<int>(title.size());
    put(top, left + 1 + (right - left - length) / 2, title);
  }

  console_.RestoreWindow(savedWindow);
  RefreshScreen();
}

void ScreenLibrary::DrawBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title) {
  TextScreen& screen = console_.Screen();
  const int cursorRow = screen.CursorRow();
  const int cursorCol = screen.CursorCol();
  const bool zeroBased = ZeroBasedCoords;
  if (ZeroBasedCoords) {
    ConvertCoords(left, top);
    ConvertCoords(right, bottom);
    ZeroBasedCoords = false;
  }

  // Corners the wrong way round would never be reached by the growth, so
  // such a box is painted once.
  const bool grows = (ExplodeMode == 0 || (ExplodeMode == 2 && (style & GrowBit) != 0)) && left <= right &&
                     top <= bottom;
  style = static_cast<std::uint8_t>(style & ~GrowBit);

  if (grows) {
    // The box grows from its centre by a twentieth of its size on each side
    // per step, so about ten steps reach the full box.
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double sx = (right - left) / 20.0;
    const double sy = (bottom - top) / 20.0;
    double l = cx - sx;
    double r = cx + sx;
    double t = cy - sy;
    double b = cy + sy;
    // Truncation toward zero.
    auto whole = [](double v) { return static_cast<int>(std::trunc(v)); };
    for (;;) {
      if (whole(l) <= left && whole(r) >= right && whole(t) <= top && whole(b) >= bottom) break;
      if (whole(l) < left) l = left;
      if (whole(r) > right) r = right;
      if (whole(t) < top) t = top;
      if (whole(b) > bottom) b = bottom;
      PaintBox(whole(l), whole(t), whole(r), whole(b), style, title);
      speaker_.Delay(ExplodeDelay);
      l -= sx;
      r += sx;
      t -= sy;
      b += sy;
    }
  }
  PaintBox(left, top, right, bottom, style, title);

  screen.SetCursor(cursorRow, cursorCol);
  ZeroBasedCoords = zeroBased;
}

}  // namespace vorlix
