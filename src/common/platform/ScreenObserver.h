// ScreenObserver: what a front-end is told about changes to the text screen
// model. The terminal front-end redraws from the model; the stream front-end
// turns the console's lines into text.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // `count` consecutive cells from (row, col) changed (character and/or
  // attribute); a run past column 80 continues on the next row.
  virtual void CellsChanged(int /*row*/, int /*col*/, int /*count*/) {}
  // The rectangle (absolute, inclusive) was blanked.
  virtual void RegionCleared(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
  // The rectangle's rows moved up by one; its bottom row is now blank.
  virtual void RegionScrolled(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
  // The cursor moved; the model already holds the new place.
  virtual void CursorMoved(int /*oldRow*/, int /*oldCol*/) {}
  // The console ended a line (a line feed).
  virtual void LineEnded() {}
  // The console's line ran past the window's right edge and goes on at the
  // start of `nextRow` (the row it is on after any scroll).
  virtual void LineWrapped(int /*nextRow*/) {}
  virtual void CursorShapeChanged() {}
  virtual void BellRung() {}
  // Error output is about to be drawn, from the top of the screen, until
  // ErrorOutputEnds; `lines` are its lines as UTF-8 text. A stream front-end
  // writes them to the error output instead of what is drawn meanwhile.
  virtual void ErrorOutputBegins(const std::vector<std::string>& /*lines*/) {}
  virtual void ErrorOutputEnds() {}
  // A notice, a line beside the program's regular output (such as a warning
  // for a log), is about to be written through the console; `line` is its
  // text (code page 437, as the console writes it). A stream front-end sends
  // it to the error output.
  virtual void NoticeBegins(const std::string& /*line*/) {}
  virtual void NoticeEnds() {}
  // The program is ending: everything pending goes out now.
  virtual void Finish() {}
  // Whether a change made now would reach the user at once. False when it
  // would only be seen later anyway (a stream front-end writes a line out
  // when it ends, a terminal front-end draws at most so many times a
  // second): a caller that rewrites the same cells again and again may then
  // leave out the writes in between.
  virtual bool ShowsChangesNow() const { return true; }
};

}  // namespace vorlix
