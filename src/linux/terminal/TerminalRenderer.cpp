// TerminalRenderer: the model-to-escape-sequence renderer with its cache of
// what the terminal shows.
#include "linux/terminal/TerminalRenderer.h"

#include <algorithm>

#include "linux/terminal/TerminalSequences.h"
#include "common/text/CharacterWidth.h"
#include "common/text/Cp437.h"

namespace vorlix {
namespace {

constexpr int Columns = TextScreen::Columns;
// A shape with this bit set hides the cursor (the start line beyond the
// character cell, as the PC's firmware did it).
constexpr std::uint16_t HiddenCursorBit = 0x2000;
// The longest run of unchanged cells that is rewritten rather than skipped
// with a cursor move.
constexpr int MaxRewriteGap = 8;

void AppendInt(std::string& out, int value) { out += std::to_string(value); }

std::size_t Digits(int value) {
  std::size_t n = 1;
  while (value >= 10) {
    value /= 10;
    ++n;
  }
  return n;
}

// The length of a cursor move with one number, which is left out when it
// is 1: CSI n C, CSI n D, CSI n G.
std::size_t MoveCost(int n) { return terminal::Csi.size() + 1 + (n > 1 ? Digits(n) : 0); }

// DOS colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4. Bit 3 (bright) stays.
constexpr int AnsiColour(int dos) { return ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2) | (dos & 8); }

void AppendCodes(std::string& codes, const std::string& code) {
  if (!codes.empty()) codes += ';';
  codes += code;
}

std::string ForegroundCode(int fg) {
  if (fg < 0) return "39";
  return std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8);
}

std::string BackgroundCode(int bg) {
  if (bg < 0) return "49";
  return std::to_string(bg < 8 ? 40 + bg : 100 + bg - 8);
}

// The codes that set `to` from the reset state.
std::string FullCodes(const TerminalRenderer::Style& to) {
  std::string codes = "0";
  if (to.bold) AppendCodes(codes, "1");
  if (to.underline) AppendCodes(codes, "4");
  if (to.blink) AppendCodes(codes, "5");
  if (to.reverse) AppendCodes(codes, "7");
  if (to.fg >= 0) AppendCodes(codes, ForegroundCode(to.fg));
  if (to.bg >= 0) AppendCodes(codes, BackgroundCode(to.bg));
  return codes;
}

// The codes that change `from` into `to`.
std::string ChangeCodes(const TerminalRenderer::Style& from, const TerminalRenderer::Style& to) {
  std::string codes;
  if (from.bold != to.bold) AppendCodes(codes, to.bold ? "1" : "22");
  if (from.underline != to.underline) AppendCodes(codes, to.underline ? "4" : "24");
  if (from.blink != to.blink) AppendCodes(codes, to.blink ? "5" : "25");
  if (from.reverse != to.reverse) AppendCodes(codes, to.reverse ? "7" : "27");
  if (from.fg != to.fg) AppendCodes(codes, ForegroundCode(to.fg));
  if (from.bg != to.bg) AppendCodes(codes, BackgroundCode(to.bg));
  return codes;
}

// The UTF-8 text a cell is drawn as: its code page glyph, or the character
// it shows beyond the code page; nothing for the right half of a wide
// character, which its left half draws.
std::string_view CellText(const Cell& cell, const CellGlyph& glyph, cp437::Utf8Bytes& buffer) {
  switch (glyph.part) {
    case CellGlyph::Code:
      break;
    case CellGlyph::Narrow:
    case CellGlyph::WideLeft:
      buffer = cp437::EncodeUtf8(glyph.codepoint);
      return buffer.View();
    case CellGlyph::WideRight:
      return {};
    case CellGlyph::EdgeBlank:
      return " ";
  }
  return Cp437Glyph(cell.ch);
}

// A blank that the terminal's erase (with the current colours) shows exactly.
bool ErasedLooksLike(const Cell& cell, const TerminalRenderer::Style& style) {
  return Cp437Glyph(cell.ch) == " " && !style.reverse && !style.underline && !style.blink;
}


}  // namespace

TerminalRenderer::TerminalRenderer(const TextScreen& screen, int termRows, int termCols, bool monochrome)
    : screen_(screen),
      modelRows_(screen.Rows()),
      termRows_(std::max(termRows, 1)),
      termCols_(std::max(termCols, 1)),
      monochrome_(monochrome),
      rowOffset_(DefaultRowOffset(screen.Rows(), std::max(termRows, 1))),
      shown_(static_cast<std::size_t>(modelRows_) * Columns),
      written_(static_cast<std::size_t>(modelRows_) * Columns, 0),
      rows_(static_cast<std::size_t>(modelRows_) + 1) {}

int TerminalRenderer::DefaultRowOffset(int modelRows, int termRows) { return std::max(0, modelRows - termRows); }

TerminalRenderer::Style TerminalRenderer::StyleFor(std::uint8_t attr) const {
  Style style = StyleOf(attr, monochrome_);
  if (!caps_.brightColours && style.fg >= 8) {
    // Eight colours: the colour's normal shade, made bright as bold.
    style.fg -= 8;
    style.bold = true;
  }
  return style;
}

bool TerminalRenderer::WrapsAway(int termRow, int col) const {
  return termRow == termRows_ && col >= termCols_ && caps_.wrapScrollsAtEnd && !caps_.HasAutowrapControl();
}

TerminalRenderer::Style TerminalRenderer::StyleOf(std::uint8_t attr, bool monochrome) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  Style style;
  style.blink = (attr & 0x80) != 0;
  if (monochrome) {
    style.reverse = bg != 0;
    style.bold = (fg & 0x08) != 0;
    style.underline = (fg & 0x07) == 1 && bg == 0;
  } else {
    style.fg = AnsiColour(fg);
    style.bg = AnsiColour(bg);
  }
  return style;
}

int TerminalRenderer::VisibleCols() const { return std::min(Columns, termCols_); }

bool TerminalRenderer::RowVisible(int modelRow) const {
  const int t = TerminalRow(modelRow);
  return t >= 1 && t <= termRows_;
}

bool TerminalRenderer::Written(int row, int col) const {
  if (row < 1 || row > modelRows_ || col < 1 || col > Columns) return false;
  return written_[Index(row, col)] != 0;
}

void TerminalRenderer::Damage(int row, int lo, int hi) {
  if (row < 1 || row > modelRows_) return;
  lo = std::max(lo, 1);
  hi = std::min(hi, Columns);
  if (lo > hi) return;
  DamagedRange& d = RowAt(row).damage;
  if (d.lo > d.hi) {
    d.lo = lo;
    d.hi = hi;
  } else {
    d.lo = std::min(d.lo, lo);
    d.hi = std::max(d.hi, hi);
  }
  pending_ = true;
}

void TerminalRenderer::SetTerminalSize(int rows, int cols) {
  termRows_ = std::max(rows, 1);
  termCols_ = std::max(cols, 1);
  if (!rowOffsetChosen_) rowOffset_ = DefaultRowOffset(modelRows_, termRows_);
  pending_ = true;
}

void TerminalRenderer::Resize(int rows, int cols) {
  SetTerminalSize(rows, cols);
  Redraw();
  rowOffsetChosen_ = true;
  rowOffset_ = ViewOffset();
  // The clear takes the notice away too; the next render shows it again
  // when it is still due.
  clearFirst_ = true;
  noticeShown_ = false;
}

int TerminalRenderer::ViewOffset() const {
  const int row = screen_.CursorRow();
  int end = row;
  if (wholeScreen_)
    while (end < modelRows_ && RowShowsSomething(end + 1)) ++end;
  return std::clamp(end - termRows_, 0, std::max(row - 1, 0));
}

bool TerminalRenderer::Cramped() const {
  if (!wholeScreen_) return false;
  const int row = screen_.CursorRow();
  for (int c = termCols_ + 1; c <= Columns; ++c)
    if (ShowsSomething(row, c)) return true;
  int end = row;
  while (end < modelRows_ && RowShowsSomething(end + 1)) ++end;
  return end - row + 1 > termRows_;
}

bool TerminalRenderer::ShowsSomething(int row, int col) const {
  if (written_[Index(row, col)] == 0) return false;
  const Cell cell = screen_.At(row, col);
  // A blank on black (or the terminal's own background) looks like
  // nothing drawn.
  const Style style = StyleFor(cell.attr);
  return !((cell.ch == ' ' || cell.ch == 0) && style.bg <= 0 && !style.reverse && !style.underline);
}

bool TerminalRenderer::RowShowsSomething(int row) const {
  for (int c = 1; c <= Columns; ++c)
    if (ShowsSomething(row, c)) return true;
  return false;
}

void TerminalRenderer::SetRowOffset(int offset) {
  rowOffsetChosen_ = true;
  if (offset == rowOffset_) return;
  rowOffset_ = offset;
  for (auto& s : shown_) s.known = false;
  DamageEveryRow();
}

void TerminalRenderer::DamageEveryRow() {
  for (int r = 1; r <= modelRows_; ++r) {
    Damage(r, 1, Columns);
    RowState& state = RowAt(r);
    state.widePending = state.wideClear;
  }
}

void TerminalRenderer::SetTerminalCursor(int row, int col) {
  if (row < 1 || row > termRows_ || col < 1 || col > termCols_) return;
  curRow_ = row;
  curCol_ = col;
}

void TerminalRenderer::ForgetTerminal() {
  for (auto& s : shown_) s.known = false;
  curRow_ = curCol_ = 0;
  styleKnown_ = false;
  regionFull_ = false;
  autowrap_ = Tri::Unknown;
  cursorStyle_ = CursorStyle::Unknown;
  cursorVisible_ = Tri::Unknown;
}

void TerminalRenderer::Redraw() {
  // Bytes queued for the old picture no longer fit what the terminal has.
  queued_.clear();
  ForgetTerminal();
  DamageEveryRow();
  pending_ = true;
}

void TerminalRenderer::CellsChanged(int row, int col, int count) {
  while (count > 0 && row >= 1 && row <= modelRows_ && col >= 1 && col <= Columns) {
    const int n = std::min(count, Columns - col + 1);
    std::fill_n(CellAt(written_, row, col), n, std::uint8_t{1});
    Damage(row, col, col + n - 1);
    count -= n;
    ++row;
    col = 1;
  }
  Changed();
}

void TerminalRenderer::RegionCleared(int left, int top, int right, int bottom) {
  if (topRowsOnWholeClear_ && left <= 1 && top <= 1 && right >= Columns && bottom >= modelRows_) {
    topRowsOnWholeClear_ = false;
    wholeScreen_ = true;
    SetRowOffset(0);
  }
  const bool wholeRows = left <= 1 && right >= Columns;
  left = std::max(left, 1);
  right = std::min(right, Columns);
  for (int r = std::max(top, 1); r <= std::min(bottom, modelRows_); ++r) {
    if (left > right) break;
    if (wholeRows) RowAt(r).wideClear = RowAt(r).widePending = true;
    std::fill_n(CellAt(written_, r, left), right - left + 1, std::uint8_t{1});
    Damage(r, left, right);
  }
  Changed();
}

void TerminalRenderer::CursorMoved(int, int) {
  pending_ = true;
  Changed();
}

void TerminalRenderer::CursorShapeChanged() {
  pending_ = true;
  Changed();
}

void TerminalRenderer::RegionScrolled(int left, int top, int right, int bottom) {
  left = std::max(left, 1);
  right = std::min(right, Columns);
  top = std::max(top, 1);
  bottom = std::min(bottom, modelRows_);
  if (left <= right && top <= bottom) {
    ScrollTerminal(left, top, right, bottom);
    pending_ = true;
  }
  Changed();
}

void TerminalRenderer::Changed() {
  if (pacing_ != nullptr) pacing_->Changed();
}

bool TerminalRenderer::ShowsChangesNow() const { return pacing_ == nullptr || pacing_->ShowsChangesNow(); }

void TerminalRenderer::ScrollTerminal(int left, int top, int right, int bottom) {
  const int vis = VisibleCols();
  const bool fullWidth = left == 1 && right >= vis;
  // The terminal rows that show the region.
  const int a = std::max(TerminalRow(top), 1);
  const int b = std::min(TerminalRow(bottom), termRows_);
  const int width = right - left + 1;

  const bool wholeScreen = a == 1 && b == termRows_;
  if (!fullWidth || a >= b || (!wholeScreen && !caps_.scrollRegion)) {
    // The terminal cannot scroll part of a row, nor part of the screen
    // without a scroll region: the region is drawn again instead.
    // A cell now shows what moved into it, so it counts as written when
    // either it or the cell below it was.
    for (int r = top; r < bottom; ++r)
      for (int c = left; c <= right; ++c) written_[Index(r, c)] |= written_[Index(r + 1, c)];
    std::fill_n(CellAt(written_, bottom, left), width, std::uint8_t{1});
    for (int r = top; r <= bottom; ++r) Damage(r, left, right);
    return;
  }

  // A real scroll: the terminal's own text in unwritten cells moves along,
  // so the written marks move with the cells.
  for (int r = top; r < bottom; ++r) std::copy_n(CellAt(written_, r + 1, left), width, CellAt(written_, r, left));
  std::fill_n(CellAt(written_, bottom, left), width, std::uint8_t{1});

  if (wholeScreen) {
    if (!regionFull_) ResetScrollRegion(queued_);
  } else {
    SetScrollRegion(queued_, a, b);
  }
  // The new bottom line is erased in the current colours (or the default
  // ones, without bce): when the model's blank looks just like that, it
  // needs no drawing.
  const int newRow = ModelRow(b);
  const Cell blank = screen_.At(bottom, left);
  const Style blankStyle = StyleFor(blank.attr);
  const bool clean = newRow == bottom && ErasedLooksLike(blank, blankStyle) && (backColourErase_ || blankStyle.bg < 0);
  if (clean) SetStyle(queued_, blankStyle);
  MoveTo(queued_, b, 1);
  queued_ += terminal::Index;

  // What the terminal shows moved up with it; so did the damage. Whole
  // terminal rows moved, beyond column 80 too; the terminal itself erased
  // the new bottom row there.
  for (int t = a; t < b; ++t) std::copy_n(CellAt(shown_, ModelRow(t + 1), 1), vis, CellAt(shown_, ModelRow(t), 1));
  for (int r = top; r < bottom; ++r) RowAt(r) = RowAt(r + 1);
  RowAt(bottom) = {};
  for (int c = 1; c <= vis; ++c) {
    Shown& s = shown_[Index(newRow, c)];
    s.known = clean;
    s.cell = screen_.At(newRow, c);
    s.glyph = screen_.GlyphAt(newRow, c);
  }
  if (clean) {
    Damage(bottom, 1, Columns);  // only what differs from the blank gets drawn
  } else {
    Damage(newRow, 1, Columns);
    Damage(bottom, left, right);
  }
}

bool TerminalRenderer::NeedsDraw(int row, int col) const {
  const std::size_t i = Index(row, col);
  if (!written_[i]) return false;
  const Shown& s = shown_[i];
  if (!s.known) return true;
  const Cell m = screen_.At(row, col);
  const CellGlyph g = screen_.GlyphAt(row, col);
  if (!(s.glyph == g)) return true;
  const bool sameText = g.part != CellGlyph::Code || Cp437Glyph(s.cell.ch) == Cp437Glyph(m.ch);
  return !(sameText && StyleFor(s.cell.attr) == StyleFor(m.attr));
}

void TerminalRenderer::MoveTo(std::string& out, int termRow, int col) {
  if (curRow_ == termRow && curCol_ == col) return;
  if (curRow_ == termRow && curCol_ > 0) {
    const int n = col > curCol_ ? col - curCol_ : curCol_ - col;
    out += terminal::Csi;
    if (MoveCost(n) < MoveCost(col)) {
      if (n > 1) AppendInt(out, n);
      out += col > curCol_ ? terminal::CursorForward : terminal::CursorBack;
    } else {
      if (col > 1) AppendInt(out, col);
      out += terminal::CursorToColumn;
    }
  } else {
    out += terminal::Csi;
    if (termRow > 1 || col > 1) AppendInt(out, termRow);
    if (col > 1) {
      out += ';';
      AppendInt(out, col);
    }
    out += terminal::CursorTo;
  }
  curRow_ = termRow;
  curCol_ = col;
}

void TerminalRenderer::SetStyle(std::string& out, const Style& style) {
  if (styleKnown_ && style_ == style) return;
  std::string codes = FullCodes(style);
  if (styleKnown_) {
    std::string change = ChangeCodes(style_, style);
    if (change.size() < codes.size()) codes = std::move(change);
  }
  out += terminal::Csi;
  out += codes;
  out += terminal::SetAttributes;
  style_ = style;
  styleKnown_ = true;
}

void TerminalRenderer::SetScrollRegion(std::string& out, int top, int bottom) {
  if (!regionFull_ && regionTop_ == top && regionBottom_ == bottom) return;
  out += caps_.ScrollRegion(top, bottom);
  regionFull_ = false;
  regionTop_ = top;
  regionBottom_ = bottom;
  curRow_ = curCol_ = 0;  // setting the region homes the cursor
}

void TerminalRenderer::ResetScrollRegion(std::string& out) {
  out += caps_.FullScrollRegion(termRows_);
  regionFull_ = true;
  regionTop_ = regionBottom_ = 0;
  curRow_ = curCol_ = 0;
}

int TerminalRenderer::DrawCell(std::string& out, int modelRow, int col) {
  CellGlyph glyph = screen_.GlyphAt(modelRow, col);
  if (glyph.part == CellGlyph::WideRight && col > 1) {
    --col;  // the character is drawn from its left half
    glyph = screen_.GlyphAt(modelRow, col);
  }
  const Cell cell = screen_.At(modelRow, col);
  const bool twoCells = glyph.part == CellGlyph::WideLeft;
  // A wide character takes two columns; one in the last column has no room.
  const bool wide = twoCells && col < termCols_;
  const int last = wide ? col + 1 : col;

  // Writing over one half of a wide character that the terminal shows
  // takes the whole character away: its other half is no longer known.
  int redo = 0;
  const std::size_t first = Index(modelRow, col);
  if (col > 1 && shown_[first].known && shown_[first].glyph.part == CellGlyph::WideRight) {
    shown_[first - 1].known = false;
    Damage(modelRow, col - 1, col - 1);  // behind this render: the next one
  }
  const std::size_t end = Index(modelRow, last);
  if (last < Columns && shown_[end].known && shown_[end].glyph.part == CellGlyph::WideLeft) {
    shown_[end + 1].known = false;
    redo = last + 1;
  }

  MoveTo(out, TerminalRow(modelRow), col);
  SetStyle(out, StyleFor(cell.attr));
  if (last == termCols_ && autowrap_ != Tri::Off && caps_.HasAutowrapControl()) {
    out += caps_.autowrapOff;
    autowrap_ = Tri::Off;
  }
  if (twoCells && !wide) {
    AppendText(out, " ", 1);
  } else {
    cp437::Utf8Bytes buffer;
    AppendText(out, CellText(cell, glyph, buffer), twoCells ? 2 : 1);
  }
  for (int c = col; c <= (twoCells ? col + 1 : col); ++c) {
    Shown& s = shown_[Index(modelRow, c)];
    s.cell = screen_.At(modelRow, c);
    s.glyph = screen_.GlyphAt(modelRow, c);
    s.known = true;
  }
  if (last == termCols_ || (wide && !WidthIsSettled(glyph.codepoint))) {
    curRow_ = curCol_ = 0;  // terminals differ on where the cursor stands now
  } else {
    curCol_ = last + 1;
  }
  return redo;
}

bool TerminalRenderer::CanRewriteGap(int modelRow, int from, int to, std::size_t& cost) const {
  if (to - from + 1 > MaxRewriteGap || !styleKnown_) return false;
  cost = 0;
  for (int c = from; c <= to; ++c) {
    const std::size_t i = Index(modelRow, c);
    if (!written_[i] || !shown_[i].known || c >= termCols_) return false;
    const Cell m = screen_.At(modelRow, c);
    // Only cells of code page glyphs, one column each, are rewritten.
    if (shown_[i].glyph.part != CellGlyph::Code || screen_.GlyphAt(modelRow, c).part != CellGlyph::Code) return false;
    if (shown_[i].cell != m || !(StyleFor(m.attr) == style_)) return false;
    cost += Cp437Glyph(m.ch).size();
  }
  return true;
}

void TerminalRenderer::PlaceCursor(std::string& out) {
  const std::uint16_t shape = screen_.CursorShape();
  if (shape & HiddenCursorBit) {
    if (cursorVisible_ != Tri::Off) {
      out += caps_.cursorHidden;
      cursorVisible_ = Tri::Off;
    }
  } else {
    const CursorStyle want = (shape == TextScreen::ColourCursor || shape == TextScreen::MonoCursor)
                                 ? CursorStyle::Underline
                                 : CursorStyle::Block;
    if (cursorStyle_ != want) {
      out += want == CursorStyle::Underline ? caps_.cursorUnderline : caps_.cursorBlock;
      cursorStyle_ = want;
    }
    if (cursorVisible_ != Tri::On) {
      out += caps_.cursorShown;
      cursorVisible_ = Tri::On;
    }
  }
  const Place cursor = CursorTarget();
  MoveTo(out, cursor.row, cursor.col);
}

TerminalRenderer::Place TerminalRenderer::CursorTarget() const {
  return Place{std::clamp(TerminalRow(screen_.CursorRow()), 1, termRows_), std::min(screen_.CursorCol(), termCols_)};
}

void TerminalRenderer::ClearTerminal(std::string& out) {
  if (!regionFull_) ResetScrollRegion(out);
  out += terminal::ResetAttributes;
  style_ = Style{};
  styleKnown_ = true;
  out += terminal::Csi;
  out += terminal::CursorTo;
  out += terminal::EraseBelow;
  curRow_ = curCol_ = 1;
  for (auto& s : shown_) s.known = false;
  // Nothing is left beyond column 80 either.
  for (int r = 1; r <= modelRows_; ++r) RowAt(r).widePending = false;
}

void TerminalRenderer::KeepCursorInView(std::string& out) {
  const int below = TerminalRow(screen_.CursorRow()) - termRows_;
  if (below <= 0) return;
  if (below >= termRows_) {
    // A whole screen below it: drawn again.
    SetRowOffset(ViewOffset());
    return;
  }
  rowOffsetChosen_ = true;
  // Terminal row t shows model row t + offset before the scroll and the
  // same model row after it, at the grown offset: what is known of the
  // rows that stay in view stays true. The rows that come in at the bottom
  // are blank.
  SetStyle(out, Style{});
  MoveTo(out, termRows_, 1);
  for (int i = 0; i < below; ++i) out += terminal::Index;
  rowOffset_ += below;
  for (int t = termRows_ - below + 1; t <= termRows_; ++t) {
    const int r = ModelRow(t);
    for (int c = 1; c <= Columns; ++c) shown_[Index(r, c)].known = false;
    Damage(r, 1, Columns);
    RowAt(r).widePending = false;
  }
}

void TerminalRenderer::AppendText(std::string& out, std::string_view utf8, int columns) {
  if (codeset_ == nullptr) {
    out += utf8;
  } else if (!utf8.empty()) {
    codeset_->Append(out, utf8, columns);
  }
}

void TerminalRenderer::ShowCrampedNotice(std::string& out) {
  ForgetTerminal();
  ClearTerminal(out);
  out += caps_.autowrapOn;  // a terminal narrower than a line wraps it
  autowrap_ = Tri::On;
  for (const std::string_view line : CrampedNotice) {
    out += line;
    out += terminal::LineEnd;
  }
  curRow_ = curCol_ = 0;
  noticeShown_ = true;
}

void TerminalRenderer::DrawDamagedRows(std::string& out) {
  const int vis = VisibleCols();
  for (int r = 1; r <= modelRows_; ++r) {
    RowState& state = RowAt(r);
    if (state.widePending) {
      state.widePending = false;
      if (termCols_ > Columns && RowVisible(r)) {
        SetStyle(out, Style{});
        MoveTo(out, TerminalRow(r), Columns + 1);
        out += terminal::EraseToLineEnd;
      }
    }
    DamagedRange& d = state.damage;
    if (d.lo > d.hi) continue;
    const int lo = d.lo;
    int hi = std::min(d.hi, vis);
    d = {};
    if (!RowVisible(r)) continue;
    const int t = TerminalRow(r);
    for (int c = lo; c <= hi; ++c) {
      if (!NeedsDraw(r, c) || WrapsAway(t, c)) continue;
      if (curRow_ == t && curCol_ > 0 && curCol_ < c) {
        // A short run of cells that already show the right thing costs
        // less to rewrite than to skip.
        std::size_t cost = 0;
        if (CanRewriteGap(r, curCol_, c - 1, cost) && cost < MoveCost(c - curCol_)) {
          for (int g = curCol_; g < c; ++g) AppendText(out, Cp437Glyph(screen_.At(r, g).ch), 1);
          curCol_ = c;
        }
      }
      const int redo = DrawCell(out, r, c);
      if (redo > 0) hi = std::max(hi, std::min(redo, vis));
    }
  }
}

void TerminalRenderer::Render(std::string& out) {
  if (Cramped()) {
    // Nothing of the display is drawn while it does not fit.
    queued_.clear();
    pending_ = false;
    if (!noticeShown_) ShowCrampedNotice(out);
    return;
  }
  if (noticeShown_) {
    noticeShown_ = false;
    Redraw();
    clearFirst_ = true;
  }
  out += queued_;
  queued_.clear();
  if (!regionFull_) ResetScrollRegion(out);
  if (clearFirst_) {
    clearFirst_ = false;
    ClearTerminal(out);
  }
  if (TerminalRow(screen_.CursorRow()) > termRows_) {
    // The rows that the scroll takes away are drawn first, so that the
    // terminal's scrollback gets them as they are.
    DrawDamagedRows(out);
    KeepCursorInView(out);
  }
  // (A drawing that breaks a wide character behind it damages that cell
  // again, for the next render.)
  pending_ = false;
  DrawDamagedRows(out);
  if (codeset_ != nullptr) codeset_->EndLineDrawing(out);
  PlaceCursor(out);
  if (autowrap_ != Tri::On) {
    out += caps_.autowrapOn;
    autowrap_ = Tri::On;
  }
}

std::string TerminalRenderer::RestoreSequence() const {
  // It begins with ESC, which also ends any escape sequence that a signal
  // cut short: a terminal's parser starts a new sequence at ESC whatever
  // state it is in, so no CAN is needed before it.
  std::string s(terminal::ResetAttributes);
  s += caps_.FullScrollRegion(termRows_);
  const Place cursor = CursorTarget();
  s += terminal::Csi;
  AppendInt(s, cursor.row);
  s += ';';
  AppendInt(s, cursor.col);
  s += terminal::CursorTo;
  s += caps_.cursorDefault;
  s += caps_.cursorShown;
  s += caps_.autowrapOn;
  if (codeset_ != nullptr) s += codeset_->LineDrawingOff();
  return s;
}

int TerminalRenderer::LowestDrawnRow() const {
  const int vis = VisibleCols();
  for (int r = modelRows_; r >= 1; --r) {
    if (!RowVisible(r)) continue;
    for (int c = 1; c <= vis; ++c)
      if (ShowsSomething(r, c)) return TerminalRow(r);
  }
  return 0;
}

std::string TerminalRenderer::LeaveSequence() const {
  std::string s = RestoreSequence();
  const int drawn = LowestDrawnRow();
  const Place cursor = CursorTarget();
  s += terminal::Csi;
  if (cursor.row > drawn) {
    // Already below everything drawn: the start of the cursor's line.
    AppendInt(s, cursor.row);
    s += ";1";
    s += terminal::CursorTo;
  } else {
    AppendInt(s, drawn);
    s += ";1";
    s += terminal::CursorTo;
    s += terminal::LineEnd;
  }
  return s;
}

}  // namespace vorlix
