// ScreenObserver: what the screen model tells the one that shows it: that
// cells, the cursor or the cursor's shape changed. The terminal renderer
// draws from the model; the stream front-end copies the cells of its current
// line. What the console does beside the model (line ends, the bell, error
// output) goes through its own channel, ConsoleEvents.
#pragma once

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
  // The cursor's shape changed; the model already holds the new one.
  virtual void CursorShapeChanged() {}
  // Whether a change made now would reach the user at once. False when it
  // would only be seen later anyway (a stream front-end writes a line out
  // when it ends, a terminal front-end draws at most so many times a
  // second): a caller that rewrites the same cells again and again may then
  // leave out the writes in between.
  virtual bool ShowsChangesNow() const { return true; }
};

}  // namespace vorlix
