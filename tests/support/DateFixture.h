// The date floor of the library on the in-memory platform: a fixed clock
// (31 December 1994 unless a test sets it), the error reporter on the screen
// model, the date library, and a helper that runs a routine that must end
// the program with error 220.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorReporter.h"
#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "memory/MemoryPlatform.h"
#include "dates/DateFloor.h"
#include "dates/DateLibrary.h"

namespace vorlix::testsupport {

class DateTest : public testing::Test {
 protected:
  MemoryPlatform platform{25, LocalDateTime{1994, 12, 31, 12, 0, 0, 0}};
  DateFloor library{platform.Services()};
  FixedClock& clock = platform.clock;
  TextScreen& screen = platform.screen;
  Console& console = library.console;
  ErrorReporter& errors = library.errors;
  DateLibrary& dates = library.dates;

  void SetYear(int year) { clock.Set(LocalDateTime{year, 6, 15, 12, 0, 0, 0}); }

  // The status the routine ended the program with, or nothing when it returned.
  static std::optional<int> EndStatus(const std::function<void()>& routine) {
    try {
      routine();
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }
};

}  // namespace vorlix::testsupport
