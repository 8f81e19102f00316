// Strace: the command put in front, and the summary's total line read.
#include "common/Strace.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorlix::bench {

// Puts strace in front of a command and, once that has run, reads the call count back from the
// summary; both steps need the same file name.
std::vector<std::string> WithStrace(const std::string& callsFile, std::vector<std::string> argv) {
  if (callsFile.empty()) return argv;
  std::vector<std::string> traced{"strace", "-f", "-c", "-o", callsFile};
  traced.insert(traced.end(), argv.begin(), argv.end());
  return traced;
}

long StraceCalls(const std::string& file) {
  std::ifstream in(file);
  long total = -1;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // In "100.00 0.012 5 240 3 total" w[3] is 240; without the errors figure five words remain and
    // the index still holds.
    if (w.size() >= 5 && w.back() == "total") total = std::atol(w[3].c_str());
  }
  return total;
}

}  // namespace vorlix::bench
