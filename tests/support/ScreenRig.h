// The screen floor of the library (ScreenFloor: the screen library, the GET
// table and everything below them) on in-memory services, with helpers that
// read rows of the screen back as UTF-8 text and as attribute maps.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/errors/ErrorReporter.h"
#include "common/platform/Console.h"
#include "common/platform/HeapBudget.h"
#include "common/platform/Platform.h"
#include "common/platform/TextScreen.h"
#include "common/text/Cp437.h"
#include "memory/MemoryFileSystem.h"
#include "memory/MemoryPlatform.h"
#include "screen/ScreenFloor.h"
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

// Queued keys that refuse to go on for ever: a form that does not end on the
// Esc keys after the queue would otherwise hang the test. `patience` is how
// many keys past the queue's end are still answered with Esc.
class ScriptKeys : public QueuedKeys {
 public:
  KeyPress ReadKey() override {
    if (keys.empty() && ++pastEnd > patience) throw std::runtime_error("the form read past the end of its keys");
    return QueuedKeys::ReadKey();
  }
  int pastEnd = 0;
  int patience = 20;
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

  // The services, each a test can steer.
  TextScreen screen;
  HeapBudget heap;
  SnoopingSpeaker speaker;
  FixedClock clock;
  MemoryEnvironment env;
  ScriptKeys keys;
  MemoryFileSystem files;
  Platform platform{screen, clock, speaker, env, heap, keys, files};

  // The library on them, and the names the tests use for its parts.
  ScreenFloor library{platform};
  Console& console = library.console;
  ErrorReporter& errors = library.errors;
  ScreenLibrary& lib = library.screen;
};

}  // namespace vorlix::testsupport
