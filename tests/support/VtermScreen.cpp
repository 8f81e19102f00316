// VtermScreen: libvterm behind a small reader for tests.
#include "support/VtermScreen.h"

#include <vterm.h>

#include "common/text/Cp437.h"

namespace vorlix::testsupport {

namespace {

// Lets libvterm interpret a program's output and reads the result back in coordinates that start
// at 1. Feed runs the parser, which calls into Callbacks; these fill answers_, scrollback_ and the
// cursor fields through the user pointer. The grid is read on demand: Contains searches Text,
// which joins RowText, which walks the cells through At. CellText gives an empty string for a cell
// without characters and for the right half of a wide one.
std::string CellText(const VTermScreenCell& cell) {
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    if (cell.chars[i] == static_cast<std::uint32_t>(-1)) break;  // right half of a wide character
    AppendUtf8(text, static_cast<char32_t>(cell.chars[i]));
  }
  return text;
}

}  // namespace

struct VtermScreen::Callbacks {
  static void Output(const char* s, size_t len, void* user) {
    static_cast<VtermScreen*>(user)->answers_.append(s, len);
  }

  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) {
      switch (val->number) {
        case VTERM_PROP_CURSORSHAPE_UNDERLINE:
          self->cursorStyle_ = CursorStyle::Underline;
          break;
        case VTERM_PROP_CURSORSHAPE_BAR_LEFT:
          self->cursorStyle_ = CursorStyle::Bar;
          break;
        default:
          self->cursorStyle_ = CursorStyle::Block;
          break;
      }
    }
    return 1;
  }

  // Receives a line as it scrolls off the top. Empty cells become blanks to keep the columns in
  // place, and trailing blanks go, as in RowText.
  static int PushLine(int cols, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int c = 0; c < cols; ++c) {
      const std::string ch = CellText(cells[c]);
      line += ch.empty() ? std::string(" ") : ch;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    static_cast<VtermScreen*>(user)->scrollback_.push_back(line);
    return 1;
  }
};

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // libvterm keeps this pointer for its callbacks, so the object must stay at its address while
  // vt_ lives.
  vterm_output_set_callback(vt_, &Callbacks::Output, this);
  // libvterm keeps a pointer to the table, not a copy, so it must be static. One table serves all
  // objects, as each passes itself as the user pointer.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &Callbacks::SetTermProp;
    c.sb_pushline = &Callbacks::PushLine;
    return c;
  }();
  VTermScreen* screen = vterm_obtain_screen(vt_);
  // Set before the reset, so that the cursor properties the reset announces reach this object.
  vterm_screen_set_callbacks(screen, &callbacks, this);
  vterm_screen_reset(screen, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

void VtermScreen::Feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

VtermCell VtermScreen::At(int row, int col) const {
  VtermCell out;
  // A position off the screen gives a default cell and does not reach libvterm, which counts from
  // 0.
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row - 1, col - 1}, &cell);
  out.ch = CellText(cell);
  // Width 0 marks the right half of a wide character, so RowText can pass over it and add the
  // character once.
  out.width = cell.chars[0] == static_cast<std::uint32_t>(-1) ? 0 : cell.width;
  // Colours become the palette index, -1 for the default or -2 for a direct RGB value: ESC[31m
  // gives 1.
  out.fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? -1 : VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -2;
  out.bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? -1 : VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -2;
  out.bold = cell.attrs.bold != 0;
  out.underline = cell.attrs.underline != 0;
  out.reverse = cell.attrs.reverse != 0;
  out.blink = cell.attrs.blink != 0;
  return out;
}

std::string VtermScreen::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= cols_; ++c) {
    const VtermCell cell = At(row, c);
    if (cell.width != 0) text += cell.Glyph();
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string VtermScreen::Text() const {
  std::string text;
  for (int r = 1; r <= rows_; ++r) {
    if (r > 1) text += '\n';
    text += RowText(r);
  }
  return text;
}

// Rows are joined by line feeds after losing their trailing blanks, so text that wraps to the next
// row is not found as one string.
bool VtermScreen::Contains(std::string_view text) const { return Text().find(text) != std::string::npos; }

int VtermScreen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermScreen::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::string VtermScreen::TakeAnswers() {
  std::string answers;
  // The swap empties answers_, so each answer is handed out once.
  answers.swap(answers_);
  return answers;
}

}  // namespace vorlix::testsupport
