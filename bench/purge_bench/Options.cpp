// Options: the purge benchmark's defaults and usage; the command line is
// read as both benchmarks read it.
#include "purge_bench/Options.h"

namespace vorlix::purgebench {
namespace {

// Sets the benchmark's default programs and time limit, then leaves the command line to the reader
// in bench, which also gets this usage text.
constexpr const char* UsageText =
    "usage: purge_bench [--quick] [--reps N] [--case N]... [--no-strace] [--without C]...\n"
    "                   [--root DIR]\n"
    "                   [--vorlix PATH] [--floor PATH] [--timeout SECONDS] [--verbose]\n"
    "  --quick      smaller directories and 3 repetitions: about two minutes\n"
    "  --reps N     repetitions of every case (default: 15, 5 or 3 by case)\n"
    "  --case N     only case N (1-5); may be repeated\n"
    "  --no-strace  no system-call counts (and no warm-up runs)\n"
    "  --without C  leave out contender C (tmpreaper, systemd-tmpfiles, floor, ...);\n"
    "               tmpreaper alone takes about 12 of the full run's 30 minutes\n"
    "  --root DIR   where the directories are made (default /tmp)\n";

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options opt;
  // These defaults must be set before ReadOptions: assigned after it, they would overwrite what
  // --vorlix, --floor and --timeout gave. Both paths are macros that the build can define;
  // otherwise they are the plain names from Options.h.
  opt.vorlix = VORLIX_BINARY;
  opt.floor = PURGE_FLOOR_BINARY;
  opt.timeoutSeconds = 600;
  bench::ReadOptions(argc, argv, opt, 5, UsageText, nullptr);
  return opt;
}

}  // namespace vorlix::purgebench
