// ScreenLibrary: output straight into the cells of the text screen, the
// colour set and its stack, framed boxes, cursor shapes and the bell.
// Positions given to SayAt are relative to the console's window; the cell
// writers and boxes take absolute positions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors/ErrorReporter.h"
#include "common/platform/Clock.h"
#include "common/platform/Console.h"
#include "common/platform/HeapBudget.h"
#include "common/platform/Speaker.h"

namespace vorlix {

struct ColorStackEntry {
  std::uint8_t StandardColor;
  std::uint8_t EnhancedColor;
  std::uint8_t SGActiveColor;
  std::uint8_t CurrentAttr;
  std::unique_ptr<ColorStackEntry> link;
};

class ScreenLibrary {
 public:
  // Works on the console's screen; the heap budget pays for the colour
  // stack, the speaker sounds the bell and paces growing boxes.
  ScreenLibrary(Console& console, HeapBudget& heap, Speaker& speaker, Clock& clock, ErrorReporter& errors);
  // Frees the colour stack, entry by entry.
  ~ScreenLibrary();

  // The colour set.
  std::uint8_t StandardColor = 0x07;
  std::uint8_t EnhancedColor = 0x70;
  std::uint8_t SGActiveColor = 0x00;
  // The console's attribute, which its writes use.
  std::uint8_t CurrentAttr() const { return console_.Attribute(); }
  // Sets the console's attribute.
  void SetCurrentAttr(std::uint8_t attr) { console_.SetAttribute(attr); }

  // Box settings.
  bool BoxClearInside = true;
  std::uint8_t ExplodeMode = 2;
  unsigned ExplodeDelay = 20;
  std::uint8_t ShadowColor = 8;
  // Bell settings (BellCount 0: the bell is silent).
  unsigned BellFrequency = 550;
  int BellCount = 0;
  unsigned BellDuration = 100;
  // Other settings and state.
  bool ZeroBasedCoords = false;
  std::uint16_t NormalCursor = TextScreen::ColourCursor;
  std::uint16_t InsertCursor = TextScreen::ColourInsertCursor;
  std::uint16_t StartupCursor = TextScreen::ColourCursor;
  bool SnowCheck = false;     // no snow-prone adapter here
  bool ShadowBuffer = false;  // no multitasker's shadow buffer here
  bool SGInsert = false;

  // Cell access (absolute positions).
  // Writes the characters of `text` from (row, col) in `attr`, without
  // moving the cursor.
  void WriteCells(std::string_view text, int row, int col, std::uint8_t attr);
  // Sets the attribute of `count` cells from (row, col), characters kept.
  void PaintAttr(int count, int row, int col, std::uint8_t attr);
  // Sets the attribute `fore` on `back` of `count` cells from a position in
  // the console's window (zero-based and swapped when ZeroBasedCoords).
  void PaintShadow(int col, int row, int count, int fore, int back);
  // The `count` cells from (row, col), characters and attributes.
  std::vector<Cell> SaveCells(int row, int col, int count) const;
  // Puts back cells taken with SaveCells, from (row, col).
  void RestoreCells(const std::vector<Cell>& cells, int row, int col);

  // The screen row of a row of the console's window.
  int WindowRow(int row) const;
  // The screen column of a column of the console's window.
  int WindowCol(int col) const;
  // The rows of the screen model.
  int ScreenRows() const;
  // Turns a zero-based position given row first into this library's own:
  // the two values swap places, each becomes one-based, and each is kept on
  // the screen. In: `col` holds the row, `row` the column, both from 0.
  void ConvertCoords(int& col, int& row) const;

  // Writes `text` at a position in the console's window (row 0 is taken as
  // row 1) in StandardColor and leaves the cursor just after it.
  void SayAt(int col, int row, std::string_view text);
  // Sets StandardColor (SAY) and EnhancedColor (GET) from their foreground
  // and background colours; the console takes StandardColor.
  void SetColors(int sayFore, int sayBack, int getFore, int getBack);
  // Saves the colour set and the console's attribute on the colour stack;
  // a halt report when the heap has no room for the entry.
  void PushColors();
  // Puts back the colour set saved last; a halt report when none is saved.
  void PopColors();
  // Whether nothing is saved on the colour stack.
  bool ColorStackEmpty() const { return !ColorStack; }

  // Draws a box as PaintBox does, growing from its centre first when
  // ExplodeMode asks for it (0: always, 2: when the style has bit 0x40),
  // with the cursor left where it was.
  void DrawBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title);
  // Paints a framed box at screen positions in StandardColor: the frame of
  // style 1-5 (bit 0x80: a shadow on the right and below), the inside
  // cleared when BoxClearInside, the title centred in the top edge; what
  // lies beyond the screen is cut off.
  void PaintBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title);

  // Shows InsertCursor or NormalCursor, as SGInsert says.
  void SetCursorShape();
  // Shows a cursor shape (its start and end line in the character cell).
  void SetCursorType(std::uint16_t shape);
  // The cursor shape in force (the monochrome underline where a monochrome
  // screen still holds the colour default).
  std::uint16_t ReadCursorType() const;
  // Does nothing: every write reaches the screen model at once.
  void RefreshScreen() {}
  // Sounds the bell BellCount times (nothing when it is 0).
  void Beep();
  // Whole seconds since local midnight.
  std::int32_t SecondsToday();
  // Adapter, cursor shapes, snow check, shadow buffer, the start-up cursor.
  void VideoStartup();

  // The console the library writes through.
  Console& ConsoleOutput() { return console_; }
  // The reporter of the halt report.
  ErrorReporter& Errors() { return errors_; }
  // The heap budget that the library's blocks are counted against.
  HeapBudget& Heap() { return heap_; }

  std::unique_ptr<ColorStackEntry> ColorStack;

 private:
  Console& console_;
  HeapBudget& heap_;
  Speaker& speaker_;
  Clock& clock_;
  ErrorReporter& errors_;
};

}  // namespace vorlix
