// Report: medians of the repetitions, the strace summary read, and the
// tables printed as the full run's figures in docs/performance.md show them.
#include "purge_bench/Report.h"

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorlix::purgebench {
namespace {

// The median; 0 for none.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// `v` with `decimals` decimals; "-" when negative (not measured).
std::string Fixed(double v, int decimals) {
  if (v < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The figures of contender `kind` in the case; nullptr when it was not run.
const Figures* FiguresOf(const CaseResult& c, Kind kind) {
  for (const Figures& f : c.figures)
    if (f.info.kind == kind) return &f;
  return nullptr;
}

// The median ratio to the reference, the system calls per deleted file and
// the peak memory in MiB of contender `kind`, as the summary shows them.
std::string RatioOf(const CaseResult& c, Kind kind) {
  const Figures* f = FiguresOf(c, kind);
  return f && !f->ratios.empty() ? Fixed(Median(f->ratios), 2) : "-";
}

std::string CallsOf(const CaseResult& c, Kind kind) {
  const Figures* f = FiguresOf(c, kind);
  return f ? Fixed(f->callsPerFile, 2) : "-";
}

std::string MemoryOf(const CaseResult& c, Kind kind) {
  const Figures* f = FiguresOf(c, kind);
  return f && f->peakKiB > 0 ? Fixed(f->peakKiB / 1024.0, 1) : "-";
}

}  // namespace

// The total of the "calls" column of an strace -c summary; -1 when unread.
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
  const char* fsName = fs.f_type == 0xEF53 ? "ext4" : fs.f_type == 0x01021994 ? "tmpfs" : fs.f_type == 0x9123683E ? "btrfs"
                                                                               : fs.f_type == 0x58465342 ? "xfs" : "other";
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  std::printf("machine: %s, %ld cores; Linux %s; %s on %s; load %.2f %.2f %.2f\n", cpu.c_str(),
              ::sysconf(_SC_NPROCESSORS_ONLN), u.release, root.c_str(), fsName, load[0], load[1], load[2]);
}

void PrintCaseTable(const CaseResult& c) {
  std::printf("%-20s %9s %10s %8s %8s %18s %9s\n", "contender", "/ ref", "median s", "user s", "system s",
              "calls/deleted", "peak MiB");
  auto medianOf = [](const std::vector<double>& v, int decimals) { return v.empty() ? "-" : Fixed(Median(v), decimals); };
  for (const Figures& f : c.figures)
    std::printf("%-20s %9s %10s %8s %8s %18s %9s%s\n", f.info.label, medianOf(f.ratios, 2).c_str(),
                medianOf(f.seconds, 4).c_str(), medianOf(f.userSeconds, 4).c_str(),
                medianOf(f.systemSeconds, 4).c_str(), Fixed(f.callsPerFile, 2).c_str(),
                f.peakKiB > 0 ? Fixed(f.peakKiB / 1024.0, 1).c_str() : "-", f.failures ? "  (FAILED runs)" : "");
}

void PrintSummary(const std::vector<CaseResult>& results) {
  std::printf("\n| case | vorlix (pipe) / find | vorlix (pty) / find | floor / find | floor + stat / find | "
              "tmpreaper / find | systemd-tmpfiles / find | find s | system calls per deleted file: vorlix pipe, "
              "pty, find, floor | peak MiB: vorlix, find, tmpreaper, tmpfiles |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const CaseResult& c : results) {
    const Figures& ref = c.figures[c.reference];
    const std::string refSeconds = ref.seconds.empty() ? "-" : Fixed(Median(ref.seconds), 3);
    if (c.shape.manual) {
      std::printf("| %s, vs find -ok | %s | %s | | | | | %s | %s, %s, %s | %s, %s |\n", c.shape.name.c_str(),
                  RatioOf(c, VorlixPipeM).c_str(), RatioOf(c, VorlixPtyM).c_str(), refSeconds.c_str(),
                  CallsOf(c, VorlixPipeM).c_str(), CallsOf(c, VorlixPtyM).c_str(), CallsOf(c, FindOk).c_str(),
                  MemoryOf(c, VorlixPipeM).c_str(), MemoryOf(c, FindOk).c_str());
    } else {
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s, %s, %s, %s | %s, %s, %s, %s |\n", c.shape.name.c_str(),
                  RatioOf(c, VorlixPipe).c_str(), RatioOf(c, VorlixPty).c_str(), RatioOf(c, Floor).c_str(),
                  RatioOf(c, FloorStat).c_str(),
                  RatioOf(c, Tmpreaper).c_str(), RatioOf(c, Tmpfiles).c_str(), refSeconds.c_str(),
                  CallsOf(c, VorlixPipe).c_str(), CallsOf(c, VorlixPty).c_str(), CallsOf(c, Find).c_str(),
                  CallsOf(c, Floor).c_str(), MemoryOf(c, VorlixPipe).c_str(), MemoryOf(c, Find).c_str(),
                  MemoryOf(c, Tmpreaper).c_str(), MemoryOf(c, Tmpfiles).c_str());
    }
  }
}

void PrintGoals(const std::vector<CaseResult>& results) {
  for (const CaseResult& c : results) {
    if (c.shape.manual || c.shape.oldFiles != 9999 || c.shape.synced) continue;
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\ngoals (%s)                 measured  limit  verdict\n", c.shape.name.c_str());
    for (Kind k : {VorlixPipe, VorlixPty}) {
      const Figures* f = FiguresOf(c, k);
      if (!f || f->ratios.empty()) continue;
      const double ratio = Median(f->ratios);
      std::printf("%-20s / find                            %6.2f   0.95   %s\n", f->info.label, ratio, verdict(ratio <= 0.95));
    }
    for (Kind k : {VorlixPipe, VorlixPty}) {
      const Figures* f = FiguresOf(c, k);
      if (!f || f->callsPerFile < 0) continue;
      std::printf("%-20s system calls per deleted file      %6.2f   2.05   %s\n", f->info.label, f->callsPerFile,
                  verdict(f->callsPerFile <= 2.05));
    }
  }
}

}  // namespace vorlix::purgebench
