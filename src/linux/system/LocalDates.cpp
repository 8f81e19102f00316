// LocalDates: the zone file's check, the arithmetic of a fixed offset, and
// localtime_r for everything else.
#include "linux/system/LocalDates.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vorlix {
namespace {

// The C library's zone when TZ is unset.
constexpr const char* DefaultZoneFile = "/etc/localtime";
constexpr std::int64_t Day = 86400;
// Time stamps this far from 1970 either way (some 34,800 years) are dated
// by the arithmetic; the C library takes the rest, and says which have no
// date it can give.
constexpr std::int64_t ArithmeticRange = std::int64_t{1} << 40;

// The proleptic Gregorian date of a day counted from 1 January 1970, as the
// C library counts its days.
CalendarDate DateOfDay(std::int64_t days) {
  const std::int64_t z = days + 719468;  // days from 1 March of the year 0
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto dayOfEra = static_cast<std::int64_t>(z - era * 146097);                          // [0, 146096]
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);           // [0, 365], from 1 March
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;                                 // [0, 11], March is 0
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
  const std::int64_t quotient = value / by;
  return value % by < 0 ? quotient - 1 : quotient;
}

// The bytes of a file of at most 1 MiB; nothing when it cannot be read.
std::optional<std::string> ReadSmallFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > (1u << 20)) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// One header of a zone file and the length of the data after it.
struct ZoneHeader {
  char version = 0;
  std::uint32_t leaps = 0;
  std::uint32_t transitions = 0;
  std::uint32_t types = 0;
  std::size_t dataLength = 0;
};

// The header at `at`, for data whose times take `timeSize` bytes.
std::optional<ZoneHeader> ReadHeader(std::string_view bytes, std::size_t at, std::size_t timeSize) {
  constexpr std::size_t HeaderSize = 44;
  if (bytes.size() < at + HeaderSize || bytes.substr(at, 4) != "TZif") return std::nullopt;
  ZoneHeader header;
  header.version = bytes[at + 4];
  const std::uint64_t utIndicators = BigEndian32(bytes, at + 20);
  const std::uint64_t stdIndicators = BigEndian32(bytes, at + 24);
  header.leaps = BigEndian32(bytes, at + 28);
  header.transitions = BigEndian32(bytes, at + 32);
  header.types = BigEndian32(bytes, at + 36);
  const std::uint64_t characters = BigEndian32(bytes, at + 40);
  const std::uint64_t length = std::uint64_t{header.transitions} * (timeSize + 1) + std::uint64_t{header.types} * 6 +
                               characters + std::uint64_t{header.leaps} * (timeSize + 4) + stdIndicators + utIndicators;
  if (bytes.size() - at - HeaderSize < length) return std::nullopt;
  header.dataLength = static_cast<std::size_t>(length);
  return header;
}

// Whether the rule at the end of a zone file (a TZ text such as "UTC0" or
// "<+03>-3") names standard time alone: the C library follows the rule for
// the times after the last transition, so a rule with summer time would
// change the offset of a file without a transition. An empty rule adds
// nothing.
bool StandardTimeOnly(std::string_view rule) {
  if (rule.empty()) return true;
  std::size_t at = 0;
  if (rule[0] == '<') {
    at = rule.find('>');
    if (at == std::string_view::npos) return false;
    ++at;
  } else {
    while (at < rule.size() && ((rule[at] >= 'A' && rule[at] <= 'Z') || (rule[at] >= 'a' && rule[at] <= 'z'))) ++at;
    if (at < 3) return false;
  }
  if (at < rule.size() && (rule[at] == '+' || rule[at] == '-')) ++at;
  const std::size_t digitsFrom = at;
  while (at < rule.size() && ((rule[at] >= '0' && rule[at] <= '9') || rule[at] == ':')) ++at;
  return at > digitsFrom && at == rule.size();
}

}  // namespace

bool LocalDates::NeverChangesOffset(std::string_view tzif) {
  const std::optional<ZoneHeader> first = ReadHeader(tzif, 0, 4);
  if (!first || first->types == 0 || first->transitions != 0 || first->leaps != 0) return false;
  if (first->version == 0) return true;
  // Version 2 and later: the data again with 64-bit times, which is what a
  // 64-bit C library reads.
  const std::size_t secondAt = 44 + first->dataLength;
  const std::optional<ZoneHeader> second = ReadHeader(tzif, secondAt, 8);
  if (!second || second->types == 0 || second->transitions != 0 || second->leaps != 0) return false;
  // Then the rule for later times, between two line feeds.
  const std::size_t ruleAt = secondAt + 44 + second->dataLength;
  if (tzif.size() <= ruleAt || tzif[ruleAt] != '\n') return false;
  const std::size_t ruleEnd = tzif.find('\n', ruleAt + 1);
  if (ruleEnd == std::string_view::npos) return false;
  return StandardTimeOnly(tzif.substr(ruleAt + 1, ruleEnd - ruleAt - 1));
}

LocalDates::LocalDates() {
  if (std::getenv("TZ") != nullptr) return;
  // The zone file as the C library has it: read before and after tzset(),
  // which reads it again if it changed, and the same both times.
  const std::optional<std::string> before = ReadSmallFile(DefaultZoneFile);
  ::tzset();
  const std::optional<std::string> after = ReadSmallFile(DefaultZoneFile);
  if (!before || !after || *before != *after || !NeverChangesOffset(*after)) return;
  // The offset itself comes from the C library, and its own answer for now
  // must be what the arithmetic gives.
  const std::time_t now = std::time(nullptr);
  std::tm local;
  if (::localtime_r(&now, &local) == nullptr) return;
  const long offset = local.tm_gmtoff;
  const std::int64_t seconds = static_cast<std::int64_t>(now) + offset;
  const CalendarDate date = DateOfDay(FloorDivide(seconds, Day));
  const std::int64_t secondOfDay = seconds - FloorDivide(seconds, Day) * Day;
  if (date.year != local.tm_year + 1900 || date.month != local.tm_mon + 1 || date.day != local.tm_mday ||
      secondOfDay != local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec)
    return;
  fixedOffset_ = offset;
}

std::optional<CalendarDate> LocalDates::DateOf(std::time_t time) {
  const auto seconds = static_cast<std::int64_t>(time);
  if (fixedOffset_ && seconds > -ArithmeticRange && seconds < ArithmeticRange) {
    const std::int64_t day = FloorDivide(seconds + *fixedOffset_, Day);
    if (day != lastDay_) {
      lastDay_ = day;
      lastDate_ = DateOfDay(day);
    }
    return lastDate_;
  }
  std::tm local;
  if (::localtime_r(&time, &local) == nullptr || local.tm_year > INT_MAX - 1900) return std::nullopt;
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace vorlix
