// LocalDates: the local calendar date of a time stamp, the date that
// localtime_r gives for it.
//
// A directory search dates every file it hands out. Where the zone in use
// never changes its offset from UTC (UTC itself, and the other zones
// without transitions or leap seconds, as servers are often kept), the date
// follows from that one offset by arithmetic, and the C library is asked
// only once; anywhere else, and whenever TZ is set, it is asked for every
// time stamp.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace vorlix {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

class LocalDates {
 public:
  // Looks at the zone in use now (TZ unset: /etc/localtime, the C library's
  // default, read again if it changed).
  LocalDates();
  // Every date worked out with `offset` seconds east of UTC (for tests).
  explicit LocalDates(long offset) : fixedOffset_(offset) {}

  // Nothing when the time stamp has no local date that localtime_r could
  // give (a year beyond its range).
  std::optional<CalendarDate> DateOf(std::time_t time);

  // Whether the dates come from one fixed offset.
  bool FixedOffset() const { return fixedOffset_.has_value(); }

  // Whether the bytes of a zone file (TZif) describe a zone that never
  // changes its offset: no transitions and no leap seconds, in the data of
  // every version the file holds.
  static bool NeverChangesOffset(std::string_view tzif);

 private:
  std::optional<long> fixedOffset_;
  // The day worked out last (days since 1970 at the fixed offset): the files
  // of a directory mostly come in runs of the same day.
  std::int64_t lastDay_ = 0;
  CalendarDate lastDate_{1970, 1, 1};
};

}  // namespace vorlix
