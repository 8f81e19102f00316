// Options: the command line read, the usage on any word it does not know.
#include "purge_bench/Options.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace vorlix::purgebench {
namespace {

// The usage on standard error, and exit status 2.
[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: purge_bench [--quick] [--reps N] [--case N]... [--no-strace] [--without C]...\n"
               "                   [--root DIR]\n"
               "                   [--vorlix PATH] [--floor PATH] [--timeout SECONDS] [--verbose]\n"
               "  --quick      smaller directories and 3 repetitions: about two minutes\n"
               "  --reps N     repetitions of every case (default: 15, 5 or 3 by case)\n"
               "  --case N     only case N (1-5); may be repeated\n"
               "  --no-strace  no system-call counts (and no warm-up runs)\n"
               "  --without C  leave out contender C (tmpreaper, systemd-tmpfiles, floor, ...);\n"
               "               tmpreaper alone takes about 12 of the full run's 30 minutes\n"
               "  --root DIR   where the directories are made (default /tmp)\n");
  std::exit(2);
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    try {
      if (a == "--quick") opt.quick = true;
      else if (a == "--reps") opt.repetitions = std::stoi(value());
      else if (a == "--case") opt.only.push_back(std::stoi(value()));
      else if (a == "--no-strace") opt.countCalls = false;
      else if (a == "--without") opt.without.push_back(value());
      else if (a == "--root") opt.root = value();
      else if (a == "--vorlix") opt.vorlix = value();
      else if (a == "--floor") opt.floor = value();
      else if (a == "--timeout") opt.timeoutSeconds = std::stod(value());
      else if (a == "--verbose" || a == "-v") opt.verbose = true;
      else Usage();
    } catch (const std::exception&) {
      Usage();
    }
  }
  if (opt.repetitions < 0) Usage();
  for (int n : opt.only)
    if (n < 1 || n > 5) Usage();
  return opt;
}

}  // namespace vorlix::purgebench
