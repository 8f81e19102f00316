// Contenders: the programs the purge benchmark measures against each other,
// and one timed run of any of them on a directory (its exit status, time,
// CPU time and peak memory).
#pragma once

#include <string>

#include "common/TimedChild.h"
#include "purge_bench/Options.h"

namespace vorlix::purgebench {

using bench::Clock;
using bench::SecondsSince;

// Every contender; the ones ending in M run in manual mode.
enum Kind {
  VorlixPipe, VorlixPty, Find, Tmpreaper, Tmpfiles, Floor, FloorStat, VorlixPipeM, VorlixPtyM, FindOk
};

struct ContenderInfo {
  Kind kind;
  const char* label;
  const char* program;  // what must be installed; nullptr: built here
};

// The contenders of the automatic cases, find -delete the reference.
inline constexpr ContenderInfo AutomaticContenders[] = {
    {VorlixPipe, "vorlix (pipe)", nullptr},   {VorlixPty, "vorlix (pty)", nullptr},
    {Find, "find -delete", "find"},           {Tmpreaper, "tmpreaper", "tmpreaper"},
    {Tmpfiles, "systemd-tmpfiles", "systemd-tmpfiles"}, {Floor, "floor", nullptr},
    {FloorStat, "floor + stat", nullptr},
};
// The contenders of the manual case, find -ok the reference.
inline constexpr ContenderInfo ManualContenders[] = {
    {VorlixPipeM, "vorlix M (pipe)", nullptr},
    {VorlixPtyM, "vorlix M (pty)", nullptr},
    {FindOk, "find -ok", "find"},
};

// What the runner process is asked to run: plain data, sent whole through a socket.
struct Request {
  int kind;
  char dir[512];
  char callsFile[512];  // run under strace -f -c writing here; empty: not
  char configFile[512];
};

// What one run gave: plain data, sent whole back through the socket.
struct RunResult {
  int ok = 0;
  int exitStatus = -1;
  double seconds = 0;
  long maxRssKiB = 0;
  double userSeconds = 0;    // CPU time of the contender and its children
  double systemSeconds = 0;
  char problem[512] = {};
};

// Keeps the first problem of a run: later ones follow from it.
void SetProblem(RunResult& r, const std::string& text);
// Runs the contender `req.kind` once on `req.dir`, timed from its start to its end.
RunResult RunContender(const Options& opt, const Request& req);

}  // namespace vorlix::purgebench
