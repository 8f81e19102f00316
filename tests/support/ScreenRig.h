// A screen library on the in-memory platform, with helpers that read rows
// of the screen back as UTF-8 text and as attribute maps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/errors/ErrorReporter.h"
#include "common/platform/Console.h"
#include "common/platform/HeapBudget.h"
#include "common/platform/TextScreen.h"
#include "memory/MemoryPlatform.h"
#include "common/text/Cp437.h"
#include "screen/ScreenLibrary.h"

namespace vorlix::testsupport {

// Records every call, and lets a test look at the screen at each pause.
struct SnoopingSpeaker : RecordingSpeaker {
  void Delay(unsigned ms) override {
    RecordingSpeaker::Delay(ms);
    if (onDelay) onDelay();
  }
  std::function<void()> onDelay;
};

struct ScreenRig {
  explicit ScreenRig(int rows = 25, bool monochrome = false) : screen(rows, monochrome) {}

  // The characters of columns from..to of a row as UTF-8.
  std::string Text(int row, int from = 1, int to = TextScreen::Columns) const {
    return Cp437TextToUtf8(screen.RowText(row).substr(static_cast<std::size_t>(from - 1),
                                                      static_cast<std::size_t>(to - from + 1)));
  }
  // The characters of a row as UTF-8 without its trailing blanks.
  std::string Trimmed(int row) const {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return Cp437TextToUtf8(text);
  }
  // Fills the whole screen with one character and attribute.
  void Fill(char ch, std::uint8_t attr) {
    screen.Fill(1, 1, TextScreen::Columns, screen.Rows(), Cell{static_cast<std::uint8_t>(ch), attr});
  }

  TextScreen screen;
  Console console{screen};
  ErrorReporter errors{console};
  HeapBudget heap;
  SnoopingSpeaker speaker;
  FixedClock clock;
  ScreenLibrary lib{console, heap, speaker, clock, errors};
};

}  // namespace vorlix::testsupport
