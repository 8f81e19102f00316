// TerminalRenderer: turns the text screen model into the bytes that show it
// on an ANSI terminal. Pure code: it appends to a string and does no I/O.
//
// It caches what the terminal has: a copy of every cell it has drawn, the
// cursor position, the last attributes sent, the scroll region, autowrap and
// the cursor's style and visibility. Anything it cannot be sure of is marked
// unknown, never guessed. Each model row carries a damaged column range, so
// a render looks only at what changed and sends only cells that differ from
// what the terminal already shows.
//
// Rules of the picture:
// - Cells are drawn as UTF-8 glyphs of code page 437; a cell that shows a
//   character the code page lacks (CellGlyph) is drawn as that character,
//   a wide one once, from its left half. A wide character whose left half
//   is in the terminal's last column has no room there: that cell shows a
//   blank. After a wide character whose width terminals disagree on (an
//   emoji) the cursor counts as unknown, so that the next cell is placed
//   exactly whatever width the terminal gave it.
// - Colour: DOS colours become the 16 ANSI colours (bright ones with SGR
//   90-97), the background 0-7, attribute bit 7 blink. Monochrome: a
//   non-black background is reverse video, a bright foreground bold,
//   foreground 1 on black underline, bit 7 blink.
// - Cursor shapes: the overwrite shapes (TextScreen::ColourCursor and
//   MonoCursor) show as an underline cursor, any other shape as a block, and
//   a shape with bit 0x2000 set hides the cursor.
// - Cells the program never wrote are never drawn over: the terminal's own
//   text there (a shell's earlier output) stays, until a resize.
// - Model row r is terminal row r - RowOffset(). Rows and columns outside the
//   terminal are not drawn; the terminal never autowraps where it can be
//   told not to. Where it cannot, and writing its bottom right cell would
//   scroll it, that cell is not drawn.
// - Only the sequences the terminal has are sent (TerminalCapabilities):
//   without a cursor shape or visibility control the cursor stays as the
//   terminal shows it; without a scroll region only whole-screen scrolls
//   are real scrolls, any other is drawn again; with fewer than 16 colours
//   a bright foreground is its normal colour in bold.
// - Where the terminal's codeset is not UTF-8, the text goes through
//   TerminalCodeset: frames in the line-drawing set, which each render
//   leaves again at its end.
// - The cursor's row is always in view: when the cursor goes below the
//   terminal's last row, the terminal scrolls up as far as that takes (the
//   top rows go into its scrollback, as a terminal's own output would push
//   them), and the row offset grows by as much.
// - A resize clears the whole terminal and draws what the program wrote
//   again, with the cursor's row in view and the rows above it as far as
//   they fit: nothing stays that the program did not draw.
// - A whole-screen display (begun by a clear of the whole model, such as
//   the entry form) whose cursor row, or the drawn rows below it, no
//   longer fits the terminal is not drawn cut: a notice says so in its
//   place, and the display is drawn again once the terminal is large
//   enough.
// - A clear of whole model rows (columns 1-80) clears those rows of a wider
//   terminal to its last column, in the terminal's own colours: a cleared
//   screen shows nothing old beside it. Nothing else touches the columns
//   beyond 80.
// - A scroll of a full-width region is sent as a real scroll of the same
//   terminal rows, so that the rows above stay and a full-screen scroll
//   pushes the top row into the terminal's scrollback.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/ScreenObserver.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalCapabilities.h"
#include "linux/terminal/TerminalCodeset.h"

namespace vorlix {

class TerminalRenderer : public ScreenObserver {
 public:
  // What decides when the renderer's output goes out (the terminal
  // front-end): told of every change the renderer takes in, and asked
  // whether a change made now would be drawn at once.
  class Pacing {
   public:
    virtual ~Pacing() = default;
    // A change of the model was taken in; a render may be due.
    virtual void Changed() = 0;
    // Whether a change made now would be drawn at once.
    virtual bool ShowsChangesNow() const = 0;
  };

  // The model and the terminal's size. The row offset starts at
  // DefaultRowOffset (the model's bottom rows are shown).
  TerminalRenderer(const TextScreen& screen, int termRows, int termCols, bool monochrome);

  // The model's bottom rows on a terminal that has fewer rows than the model.
  static int DefaultRowOffset(int modelRows, int termRows);

  int TerminalRows() const { return termRows_; }
  int TerminalCols() const { return termCols_; }
  bool Monochrome() const { return monochrome_; }

  // A new terminal size. Unless SetRowOffset chose an offset, the default
  // offset follows the size. Call Redraw afterwards.
  void SetTerminalSize(int rows, int cols);
  // Model row r is shown on terminal row r - offset. A new offset forgets
  // what the terminal shows and redraws every written cell at the next render.
  void SetRowOffset(int offset);
  // The next clear of the whole model (a whole-screen display begins) sets
  // the row offset 0: from then on the model's top rows are shown.
  void ShowTopRowsFromWholeClear() { topRowsOnWholeClear_ = true; }
  int RowOffset() const { return rowOffset_; }
  int TerminalRow(int modelRow) const { return modelRow - rowOffset_; }
  int ModelRow(int termRow) const { return termRow + rowOffset_; }

  // Whether the terminal erases with the current background colour (bce):
  // then the blank line a scroll brings in needs no drawing. On by default.
  void SetBackColourErase(bool on) { backColourErase_ = on; }

  // The sequences the terminal has (the fixed forms until told otherwise):
  // what it lacks is left out.
  void SetCapabilities(TerminalCapabilities caps) { caps_ = std::move(caps); }
  // The codeset the cell text is written in, where it is not UTF-8 (none:
  // UTF-8). The renderer does not own it.
  void SetCodeset(TerminalCodeset* codeset) { codeset_ = codeset; }

  // Where the terminal's cursor stands (terminal row and column, from 1),
  // when that is known at the start.
  void SetTerminalCursor(int row, int col);

  // Forgets everything known about the terminal and damages every written
  // cell: the next render draws them all (after a resize, for instance).
  void Redraw();
  // The terminal was resized: the next render clears it and draws every
  // written cell again, with the row offset that shows the cursor's row
  // (ViewOffset).
  void Resize(int rows, int cols);
  // The lowest row offset that shows the cursor's row (and, in a
  // whole-screen display, the drawn rows below it), so that the rows above
  // it are shown as far as they fit.
  int ViewOffset() const;
  // Whether a whole-screen display is shown that no longer fits the
  // terminal: a notice is shown in its place.
  bool Cramped() const;
  // The notice shown in place of a whole-screen display that does not fit,
  // one line a row.
  static constexpr std::string_view CrampedNotice[] = {"The entry form does not fit",
                                                        "in this terminal: enlarge it."};

  // True when a render would have something to do.
  bool Pending() const { return pending_; }
  // Appends the bytes that bring the terminal up to date with the model.
  void Render(std::string& out);

  // The bytes that leave the terminal in its usual state: attributes reset,
  // full-screen scroll region, default cursor style, cursor visible, autowrap
  // on, with the cursor where the last render left it.
  std::string RestoreSequence() const;
  // The restore sequence for a way out that the program does not choose (a
  // signal ends or stops it): the cursor goes on to a fresh line below the
  // lowest row that shows something the program drew, so that the shell's
  // words and prompt never land inside a form or on a question.
  std::string LeaveSequence() const;
  // The lowest terminal row with a visible cell that the program wrote and
  // that does not look blank; 0 when there is none.
  int LowestDrawnRow() const;

  // Whether the program wrote the cell (model position).
  bool Written(int row, int col) const;

  // Who paces the output from now on (none: the caller renders when it
  // likes, and every change counts as shown at once).
  void SetPacing(Pacing* pacing) { pacing_ = pacing; }

  // ScreenObserver: changes of the model, each told to the pacing after it
  // is taken in.
  void CellsChanged(int row, int col, int count) override;
  void RegionCleared(int left, int top, int right, int bottom) override;
  void RegionScrolled(int left, int top, int right, int bottom) override;
  void CursorMoved(int oldRow, int oldCol) override;
  void CursorShapeChanged() override;
  // As the pacing says; true without one.
  bool ShowsChangesNow() const override;

  // How a cell attribute is shown: ANSI colour indexes (-1: the terminal's
  // default) and the SGR flags.
  struct Style {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const Style&, const Style&) = default;
  };
  static Style StyleOf(std::uint8_t attr, bool monochrome);

 private:
  enum class Tri : std::uint8_t { Unknown, Off, On };
  enum class CursorStyle : std::uint8_t { Unknown, Underline, Block };
  struct Shown {
    Cell cell;
    CellGlyph glyph;
    bool known = false;
  };
  struct DamagedRange {
    int lo = 1;
    int hi = 0;  // lo > hi: undamaged
  };
  // What is kept for each model row. The row's columns beyond 80 are
  // cleared on a terminal wider than the model when the program cleared the
  // whole row (wideClear); widePending: that erase is still to be sent.
  struct RowState {
    DamagedRange damage;
    bool wideClear = false;
    bool widePending = false;
  };
  // A terminal position (from 1).
  struct Place {
    int row;
    int col;
  };

  // The index of a model position in the by-position vectors.
  static std::size_t Index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * TextScreen::Columns + (col - 1));
  }
  // The element of a by-position vector at (row, col), from which a run of
  // the row's cells goes on.
  template <typename T>
  static typename std::vector<T>::iterator CellAt(std::vector<T>& cells, int row, int col) {
    return cells.begin() + static_cast<std::ptrdiff_t>(Index(row, col));
  }
  RowState& RowAt(int row) { return rows_[static_cast<std::size_t>(row)]; }
  int VisibleCols() const;
  bool RowVisible(int modelRow) const;
  void Damage(int row, int lo, int hi);
  // Damages every row, its columns beyond 80 included.
  void DamageEveryRow();
  void ForgetTerminal();
  bool NeedsDraw(int row, int col) const;
  // How the attribute is shown on this terminal: StyleOf, with a bright
  // foreground as bold where the terminal has eight colours.
  Style StyleFor(std::uint8_t attr) const;
  // Whether drawing at the terminal position would scroll the screen (the
  // bottom right cell of a terminal that wraps and cannot stop it).
  bool WrapsAway(int termRow, int col) const;
  // Appends a character's UTF-8 text that takes `columns` columns, in the
  // terminal's codeset.
  void AppendText(std::string& out, std::string_view utf8, int columns);
  // Whether the cell was written and does not look blank.
  bool ShowsSomething(int row, int col) const;
  bool RowShowsSomething(int row) const;
  // The terminal is blanked in its own colours, the cursor at its top left.
  void ClearTerminal(std::string& out);
  // Scrolls the terminal or changes the row offset so that a cursor below
  // the terminal's last row comes in view.
  void KeepCursorInView(std::string& out);
  // Draws the damaged cells of the rows in view.
  void DrawDamagedRows(std::string& out);
  // Shows the notice in place of a display that does not fit.
  void ShowCrampedNotice(std::string& out);
  // Where the model's cursor is shown: on the terminal's rows and columns.
  Place CursorTarget() const;

  // Output primitives; each keeps the cached terminal state in step.
  void MoveTo(std::string& out, int termRow, int col);
  void SetStyle(std::string& out, const Style& style);
  void SetScrollRegion(std::string& out, int top, int bottom);
  void ResetScrollRegion(std::string& out);
  // Draws the cell (a wide character from its left half); returns the
  // last column of the row that now needs drawing again (0 for none): the
  // other half of a wide character the terminal showed there, which the
  // drawing broke.
  int DrawCell(std::string& out, int modelRow, int col);
  bool CanRewriteGap(int modelRow, int from, int to, std::size_t& cost) const;
  void ScrollTerminal(int left, int top, int right, int bottom);
  void PlaceCursor(std::string& out);
  // Tells the pacing that a change was taken in.
  void Changed();

  const TextScreen& screen_;
  Pacing* pacing_ = nullptr;
  int modelRows_;
  int termRows_;
  int termCols_;
  bool monochrome_;
  TerminalCapabilities caps_ = TerminalCapabilities::Fallback();
  TerminalCodeset* codeset_ = nullptr;
  bool backColourErase_ = true;
  int rowOffset_;
  bool rowOffsetChosen_ = false;
  bool topRowsOnWholeClear_ = false;
  bool wholeScreen_ = false;     // a whole-screen display is shown
  bool clearFirst_ = false;      // the next render clears the terminal first
  bool noticeShown_ = false;     // the terminal shows the cramped notice

  std::vector<Shown> shown_;           // what the terminal shows, by model position
  std::vector<std::uint8_t> written_;  // 1: the program wrote the cell
  std::vector<RowState> rows_;         // by model row (from 1)
  bool pending_ = false;
  std::string queued_;  // scrolls, sent at their place in the order of changes

  // The terminal's state as far as it is known.
  int curRow_ = 0;  // terminal position; 0: unknown
  int curCol_ = 0;
  bool styleKnown_ = false;
  Style style_;
  bool regionFull_ = true;  // the scroll region is the whole screen
  int regionTop_ = 0;
  int regionBottom_ = 0;
  Tri autowrap_ = Tri::On;
  CursorStyle cursorStyle_ = CursorStyle::Unknown;
  Tri cursorVisible_ = Tri::Unknown;
};

}  // namespace vorlix
