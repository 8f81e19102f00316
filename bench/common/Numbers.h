// Numbers: the medians of the repetitions and the figures as the tables
// print them.
#pragma once

#include <string>
#include <vector>

namespace vorlix::bench {

// The median; 0 for none.
double Median(std::vector<double> v);
// `v` with `decimals` decimals; "-" when negative (not measured).
std::string Fixed(double v, int decimals);
// The median of `v` with `decimals` decimals; "-" for none.
std::string MedianOf(const std::vector<double>& v, int decimals);
// A peak resident size in MiB with one decimal; "-" when not measured (0).
std::string PeakMiB(long kiB);

}  // namespace vorlix::bench
