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
  ScreenLibrary(Console& console, HeapBudget& heap, Speaker& speaker, Clock& clock, ErrorReporter& errors);
  ~ScreenLibrary();

  // The colour set.
  std::uint8_t StandardColor = 0x07;
  std::uint8_t EnhancedColor = 0x70;
  std::uint8_t SGActiveColor = 0x00;
  std::uint8_t CurrentAttr() const { return console_.Attribute(); }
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
  void WriteCells(std::string_view text, int row, int col, std::uint8_t attr);
  void PaintAttr(int count, int row, int col, std::uint8_t attr);
  void PaintShadow(int col, int row, int count, int fore, int back);
  std::vector<Cell> SaveCells(int row, int col, int count) const;
  void RestoreCells(const std::vector<Cell>& cells, int row, int col);

  int WindowRow(int row) const;
  int WindowCol(int col) const;
  int ScreenRows() const;
  void ConvertCoords(int& col, int& row) const;

  void SayAt(int col, int row, std::string_view text);
  void SetColors(int sayFore, int sayBack, int getFore, int getBack);
  void PushColors();
  void PopColors();
  bool ColorStackEmpty() const { return !ColorStack; }

  void DrawBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title);
  void PaintBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title);

  void SetCursorShape();
  void SetCursorType(std::uint16_t shape);
  std::uint16_t ReadCursorType() const;
  void RefreshScreen() {}
  void Beep();
  std::int32_t SecondsToday();
  // Adapter, cursor shapes, snow check, shadow buffer, the start-up cursor.
  void VideoStartup();

  Console& ConsoleOutput() { return console_; }
  ErrorReporter& Errors() { return errors_; }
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
