// The real-number conversions with both decimal separators, their round trip
// for values of 11 significant digits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

// Checks the conversions between numbers and text against tables of cases, then runs TextToReal
// and RealToText against each other on generated numbers. Results are compared exactly, a text
// with its padding and sign. The separator is part of a case because it changes the reading:
// "3,14" is 3.14 with a comma as separator and 314 with a point.
TEST(TextToReal, IsLenientAboutWhatSurroundsTheNumber) {
  struct Case {
    const char* text;
    char point;
    double value;
  };
  // Leading signs do not cancel out: "--5" is -5. A blank after the sign is passed over, but one
  // after digits ends the number, so "12 34" is 12. A repeated separator depends on its kind:
  // "1.2.3" gives 0, "1,2,3" gives 1.2.
  const Case cases[] = {
      {"", '.', 0},
      {"$1,234.50", '.', 1234.5},
      {"- 5", '.', -5},
      {"-.5", '.', -0.5},
      {"5-3", '.', 5},
      {"1.2.3", '.', 0},
      {"abc", '.', 0},
      {"  ++12.5kg", '.', 12.5},
      {"12 34", '.', 12},
      {"-", '.', 0},
      {".", '.', 0},
      {".25", '.', 0.25},
      {"7.", '.', 7},
      {"+-3", '.', -3},
      {"--5", '.', -5},
      {"   ", '.', 0},
      {"1.234,5", ',', 1234.5},
      {"-,5", ',', -0.5},
      {"3,14", ',', 3.14},
      {"1,2,3", ',', 1.2},
      {"1.234", ',', 1234},
      {"3.14", '.', 3.14},
      {"3,14", '.', 314},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' with " + c.point);
    EXPECT_EQ(TextToReal(c.text, c.point), c.value);
  }
}

TEST(TextToLong, LimitsAndTruncatesTowardZero) {
  EXPECT_EQ(TextToLong("9999999999"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(TextToLong("-9999999999"), -2147483647 - 1);
  EXPECT_EQ(TextToLong("2147483647"), 2147483647);
  EXPECT_EQ(TextToLong("-7.9"), -7);
  EXPECT_EQ(TextToLong("12,99", ','), 12);
  EXPECT_EQ(TextToLong("x"), 0);
}

TEST(RealToText, FixedPointRightAlignedWithTheSeparator) {
  struct Case {
    double value;
    int width, decimals;
    char point;
    const char* text;
  };
  // The doubles for 2.675 and 9.995 lie slightly below the written numbers, so rounding their
  // exact binary values would give 2.67 and 9.99 instead of 2.68 and 10.00.
  const Case cases[] = {
      {3.14159, 8, 2, '.', "    3.14"},
      {3.14159, 8, 2, ',', "    3,14"},
      {0.125, 0, 2, '.', "0.13"},   // halfway: away from zero
      {-0.125, 0, 2, '.', "-0.13"},
      {2.675, 0, 2, '.', "2.68"},   // rounds as written
      {2.5, 0, 0, '.', "3"},
      {-2.5, 4, 0, '.', "  -3"},
      {9.995, 0, 2, '.', "10.00"},
      {0.05, 0, 1, '.', "0.1"},
      {0.04, 0, 1, '.', "0.0"},
      {-0.001, 6, 2, '.', " -0.00"},  // negative, though it rounds to zero
      {-0.0, 6, 2, '.', "  0.00"},
      {-0.0, 3, 0, '.', "  0"},
      {12345.678, 3, 1, '.', "12345.7"},  // longer when it does not fit
      {1e15, 0, 0, '.', "1000000000000000"},
      {123.0, 0, 3, ',', "123,000"},
      {0.000123, 0, 5, '.', "0.00012"},
      {0.000125, 0, 5, '.', "0.00013"},
      {5e-7, 0, 6, '.', "0.000001"},
      {4e-7, 0, 6, '.', "0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealToText(c.value, c.width, c.decimals, c.point), c.text);
  }
}

// Values of up to 11 significant digits come back unchanged from RealToText
// followed by TextToReal, with either separator.
TEST(RealToText, ElevenSignificantDigitsSurviveTheRoundTrip) {
  // The fixed seed repeats the same numbers in each run; it must not be zero, which the shifts
  // below would leave at zero.
  std::uint64_t seed = 0x9E3779B97F4A7C15u;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t mantissa = next() % 100000000000u;  // up to 11 digits
    const int decimals = static_cast<int>(next() % 12);
    const bool negative = next() % 2 == 0;
    const char point = i % 2 == 0 ? '.' : ',';
    // The value as typed: the digits with `decimals` of them after the point.
    std::string digits = std::to_string(mantissa);
    // Leading zeros keep a digit before the separator: mantissa 7 with 3 decimals becomes "0007",
    // then "0.007".
    if (digits.size() < static_cast<std::size_t>(decimals) + 1) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, point);
    // Zero gets no minus, since RealToText writes none even for -0.0.
    const std::string typed = (negative && mantissa != 0 ? "-" : "") + digits;
    SCOPED_TRACE(typed);

    const double value = TextToReal(typed, point);
    const std::string shown = RealToText(value, 0, decimals, point);
    ASSERT_EQ(shown, typed);
    ASSERT_EQ(TextToReal(shown, point), value);
  }
}

}  // namespace
}  // namespace vorlix
