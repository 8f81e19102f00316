// The date library on the in-memory platform: a fixed clock (31 December
// 1994 unless a test sets it), an error reporter on a screen model, and a
// helper that runs a routine that must end the program with error 220.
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
#include "dates/DateLibrary.h"

namespace vorlix::testsupport {

class DateTest : public testing::Test {
 protected:
  FixedClock clock{LocalDateTime{1994, 12, 31, 12, 0, 0, 0}};
  TextScreen screen;
  Console console{screen};
  ErrorReporter errors{console};
  DateLibrary dates{clock, errors};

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
