// LocalDates: which zone files it may work out dates for by arithmetic, the
// arithmetic itself against the C library's, and the dates of the zone in
// use against localtime_r.
#include "linux/system/LocalDates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace vorlix {
namespace {

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

struct Counts {
  std::uint32_t leaps = 0;
  std::uint32_t transitions = 0;
  std::uint32_t types = 1;
  std::uint32_t characters = 4;
};

// A header and data of the right length (zeros) for times of `timeSize` bytes.
std::string Block(char version, const Counts& c, std::size_t timeSize) {
  std::string out = "TZif";
  out += version;
  out.append(15, '\0');
  Put32(out, 0);  // UT indicators
  Put32(out, 0);  // standard-time indicators
  Put32(out, c.leaps);
  Put32(out, c.transitions);
  Put32(out, c.types);
  Put32(out, c.characters);
  out.append(c.transitions * (timeSize + 1) + c.types * 6 + c.characters + c.leaps * (timeSize + 4), '\0');
  return out;
}

std::string ZoneFile(const Counts& first, const Counts* second, const std::string& rule = "UTC0") {
  if (second == nullptr) return Block('\0', first, 4);
  return Block('2', first, 4) + Block('2', *second, 8) + "\n" + rule + "\n";
}

TEST(LocalDates, OnlyAZoneFileWithoutTransitionsOrLeapSecondsHasOneOffset) {
  const Counts fixed;
  const Counts oneTransition{0, 1, 2, 8};
  const Counts leapSecond{1, 0, 1, 4};
  const Counts noTypes{0, 0, 0, 0};
  struct Case {
    const char* what;
    std::string bytes;
    bool fixed;
  };
  const std::vector<Case> cases = {
      {"version 1, one type", ZoneFile(fixed, nullptr), true},
      {"version 2, one type in both", ZoneFile(fixed, &fixed), true},
      {"a transition in the 64-bit data", ZoneFile(fixed, &oneTransition), false},
      {"a transition in the 32-bit data", ZoneFile(oneTransition, &fixed), false},
      {"a leap second", ZoneFile(fixed, &leapSecond), false},
      {"no types", ZoneFile(noTypes, nullptr), false},
      {"version 2 without its 64-bit data", Block('2', fixed, 4), false},
      // The rule for later times decides them when there is no transition.
      {"a rule of a zone east of UTC", ZoneFile(fixed, &fixed, "<+03>-3"), true},
      {"a rule with minutes", ZoneFile(fixed, &fixed, "IST-5:30"), true},
      {"no rule", ZoneFile(fixed, &fixed, ""), true},
      {"a rule with summer time", ZoneFile(fixed, &fixed, "CET-1CEST,M3.5.0,M10.5.0/3"), false},
      {"a rule with summer time and no dates", ZoneFile(fixed, &fixed, "EST5EDT"), false},
      {"a rule without its offset", ZoneFile(fixed, &fixed, "UTC"), false},
      {"no rule line", Block('2', fixed, 4) + Block('2', fixed, 8), false},
      {"a rule line not ended", Block('2', fixed, 4) + Block('2', fixed, 8) + "\nUTC0", false},
      {"cut short", ZoneFile(fixed, &fixed).substr(0, 60), false},
      {"not a zone file", "TZip" + ZoneFile(fixed, nullptr).substr(4), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LocalDates::NeverChangesOffset(c.bytes), c.fixed);
  }
}

// Times around the edges of days, leap days, centuries and the range the
// arithmetic takes.
const std::vector<std::time_t> Times = {0,           -1,          86399,        86400,       951782399,  951782400,
                                         951868800,   4102444799,  4102444800,   -2208988801, 1735689599, 1735689600,
                                         -62135596800, 253402300799, 253402300800, (std::time_t{1} << 40) - 1,
                                         -(std::time_t{1} << 40) + 1, 1234567890};

TEST(LocalDates, AFixedOffsetGivesTheDatesOfTheCLibrary) {
  for (const long offset : {-43200L, -1L, 0L, 20700L, 50400L}) {
    LocalDates dates(offset);
    for (const std::time_t t : Times) {
      SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(t));
      const std::time_t shifted = t + offset;
      std::tm expected{};
      ASSERT_NE(::gmtime_r(&shifted, &expected), nullptr);
      const auto date = dates.DateOf(t);
      ASSERT_TRUE(date.has_value());
      EXPECT_EQ(date->year, expected.tm_year + 1900);
      EXPECT_EQ(date->month, expected.tm_mon + 1);
      EXPECT_EQ(date->day, expected.tm_mday);
    }
  }
}

TEST(LocalDates, TheZoneInUseGivesTheDatesOfLocaltime) {
  LocalDates dates;
  std::vector<std::time_t> times = Times;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 400 * 86400; t < now + 400 * 86400; t += 3 * 3600 + 7) times.push_back(t);
  for (const std::time_t t : times) {
    SCOPED_TRACE(t);
    std::tm expected{};
    ASSERT_NE(::localtime_r(&t, &expected), nullptr);
    const auto date = dates.DateOf(t);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year, expected.tm_year + 1900);
    EXPECT_EQ(date->month, expected.tm_mon + 1);
    EXPECT_EQ(date->day, expected.tm_mday);
  }
  // A time stamp whose year the C library cannot give has no date.
  EXPECT_FALSE(dates.DateOf(std::numeric_limits<std::time_t>::max()).has_value());
}

TEST(LocalDates, WithTZSetEveryDateComesFromLocaltime) {
  // A zone with summer time, and one without: the C library is asked for
  // both, whatever the zone file of the machine says.
  for (const char* zone : {"CET-1CEST,M3.5.0,M10.5.0/3", "UTC0"}) {
    SCOPED_TRACE(zone);
    ASSERT_EQ(::setenv("TZ", zone, 1), 0);
    ::tzset();
    LocalDates dates;
    EXPECT_FALSE(dates.FixedOffset());
    // Around the change to summer time in 2026 (29 March, 01:00 UTC) and
    // midnight after it.
    for (std::time_t t = 1774742400 - 3 * 3600; t < 1774742400 + 26 * 3600; t += 1800) {
      SCOPED_TRACE(t);
      std::tm expected{};
      ASSERT_NE(::localtime_r(&t, &expected), nullptr);
      const auto date = dates.DateOf(t);
      ASSERT_TRUE(date.has_value());
      EXPECT_EQ(date->day, expected.tm_mday);
      EXPECT_EQ(date->month, expected.tm_mon + 1);
    }
  }
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace vorlix
