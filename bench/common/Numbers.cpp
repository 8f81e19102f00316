// Numbers: median, fixed decimals, "-" for what was not measured.
#include "common/Numbers.h"

#include <algorithm>
#include <cstdio>

namespace vorlix::bench {

// Turns measurements into table text. Median sorts its own copy, so the caller's list keeps its
// order.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // Sorted 1 2 3 4 gives (v[1] + v[2]) / 2 = 2.5; three values give v[1].
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string Fixed(double v, int decimals) {
  if (v < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string MedianOf(const std::vector<double>& v, int decimals) { return v.empty() ? "-" : Fixed(Median(v), decimals); }

std::string PeakMiB(long kiB) { return kiB > 0 ? Fixed(static_cast<double>(kiB) / 1024.0, 1) : "-"; }

}  // namespace vorlix::bench
