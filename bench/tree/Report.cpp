// The figures of the tree benchmark, printed per case and as Markdown.
#include "Report.h"

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace treebench {

namespace {

std::string Fixed(double v, int decimals) {
  if (v < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string MedianOf(const std::vector<double>& v, int decimals) { return v.empty() ? "-" : Fixed(Median(v), decimals); }

std::string PeakOf(const Figures& f) { return f.peakKiB > 0 ? Fixed(static_cast<double>(f.peakKiB) / 1024.0, 1) : "-"; }

// A ratio as the summary shows it: the median, marked when a run went wrong,
// or why the contender did not run.
std::string RatioCell(const Figures& f) {
  if (f.ratios.empty() && f.contender.kind == ContenderKind::Vorlix && !f.note.empty()) return "not yet measured";
  if (f.ratios.empty()) return f.note.empty() ? "-" : "not measured";
  std::string cell = Fixed(Median(f.ratios), 2);
  if (f.failures > 0) cell += " (wrong in " + std::to_string(f.failures) + " runs)";
  return cell;
}

std::string WithThousands(long n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void PrintCase(const CaseResult& c) {
  std::printf("%-20s %8s %10s %8s %8s %14s %9s\n", "contender", "/ find", "median s", "user s", "system s",
              "calls/deleted", "peak MiB");
  for (const Figures& f : c.figures) {
    std::printf("%-20s %8s %10s %8s %8s %14s %9s", f.contender.label.c_str(), MedianOf(f.ratios, 2).c_str(),
                MedianOf(f.seconds, 3).c_str(), MedianOf(f.userSeconds, 3).c_str(),
                MedianOf(f.systemSeconds, 3).c_str(), Fixed(f.callsPerFile, 2).c_str(), PeakOf(f).c_str());
    if (!f.note.empty()) std::printf("  (%s)", f.note.c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
}

void PrintSummary(const std::vector<CaseResult>& results) {
  if (results.empty()) return;
  const std::vector<Figures>& columns = results.front().figures;
  std::printf("\n| case | files deleted | find -delete s |");
  for (std::size_t i = 1; i < columns.size(); ++i) std::printf(" %s / find |", columns[i].contender.label.c_str());
  std::printf("\n|---|---|---|");
  for (std::size_t i = 1; i < columns.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const CaseResult& c : results) {
    std::printf("| %s | %s | %s |", c.shape.name.c_str(), WithThousands(DeletedFiles(c.shape)).c_str(),
                MedianOf(c.figures.front().seconds, 3).c_str());
    for (std::size_t i = 1; i < c.figures.size(); ++i) std::printf(" %s |", RatioCell(c.figures[i]).c_str());
    std::printf("\n");
  }
  std::printf("\n| case | contender | median s | user s | system s | peak MiB | system calls per deleted file |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const CaseResult& c : results)
    for (const Figures& f : c.figures) {
      if (f.seconds.empty()) continue;
      std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", c.shape.name.c_str(), f.contender.label.c_str(),
                  MedianOf(f.seconds, 3).c_str(), MedianOf(f.userSeconds, 3).c_str(),
                  MedianOf(f.systemSeconds, 3).c_str(), PeakOf(f).c_str(), Fixed(f.callsPerFile, 2).c_str());
    }
  std::fflush(stdout);
}

void PrintMachine(const std::string& root) {
  utsname u{};
  ::uname(&u);
  std::string cpu = "?";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);)
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  struct statfs fs{};
  ::statfs(root.c_str(), &fs);
  const char* fsName = fs.f_type == 0xEF53       ? "ext4"
                       : fs.f_type == 0x01021994 ? "tmpfs"
                       : fs.f_type == 0x9123683E ? "btrfs"
                       : fs.f_type == 0x58465342 ? "xfs"
                                                 : "other";
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  std::printf("machine: %s, %ld cores; Linux %s; %s on %s; load %.2f %.2f %.2f\n", cpu.c_str(),
              ::sysconf(_SC_NPROCESSORS_ONLN), u.release, root.c_str(), fsName, load[0], load[1], load[2]);
}

long StraceCalls(const std::string& file) {
  std::ifstream in(file);
  long total = -1;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() >= 5 && w.back() == "total") total = std::atol(w[3].c_str());
  }
  return total;
}

}  // namespace treebench
