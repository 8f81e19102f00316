// The contenders of the tree benchmark and the commands they run.
#include "Contenders.h"

#include <fstream>
#include <thread>

#include "ProcessRun.h"

namespace treebench {

namespace {

// The same pattern at every depth of the tree, "*.log", "*/*.log" and on:
// tmpreaper's --protect and systemd-tmpfiles' "x" lines match a path from
// the top of the tree, and "*" does not match a "/".
std::vector<std::string> AtEveryDepth(const std::string& pattern, int depth) {
  std::vector<std::string> out;
  std::string prefix;
  for (int level = 0; level <= depth; ++level) {
    out.push_back(prefix + pattern);
    prefix += "*/";
  }
  return out;
}

// Eight find processes (or as many as set) at once, one per top directory,
// after one for the top's own files. The tree's path is the script's first
// argument, never part of the script.
constexpr const char* ParallelFindScript =
    "find \"$1\" -maxdepth 1 -iname '*.tmp' -mtime +\"$3\" -delete &&"
    " find \"$1\" -mindepth 1 -maxdepth 1 -type d -print0 |"
    " xargs -0 -r -P \"$2\" -I{} find {} -iname '*.tmp' -mtime +\"$3\" -delete";

}  // namespace

std::vector<Contender> AllContenders(const ContenderSettings& settings) {
  return {
      {ContenderKind::Find, "find -delete", "find"},
      {ContenderKind::FindParallel, "find, xargs -P " + std::to_string(settings.parallelFinds), "xargs"},
      {ContenderKind::Fd, "fdfind -X rm", "fdfind"},
      {ContenderKind::Tmpreaper, "tmpreaper", "tmpreaper"},
      {ContenderKind::Tmpfiles, "systemd-tmpfiles", "systemd-tmpfiles"},
      {ContenderKind::Floor, "floor", settings.floor},
      {ContenderKind::Vorlix, "vorlix -r", settings.vorlix},
  };
}

std::string WhyNotRunnable(const Contender& c) {
  const std::string path = Locate(c.program);
  if (path.empty()) return c.program + " is not installed (bench/run-tree.sh installs it)";
  if (c.kind == ContenderKind::FindParallel && Locate("find").empty()) return "find is not installed";
  if (c.kind == ContenderKind::Vorlix && OutputOf({path, "--help"}).find("--recursive") == std::string::npos)
    return "this vorlix has no --recursive option yet: not yet measured";
  return {};
}

std::vector<std::string> CommandOf(const Contender& c, const ContenderSettings& settings, const TreeCase& shape,
                                   const std::string& top, const std::string& scratch) {
  const std::string program = Locate(c.program);
  const std::string days = std::to_string(AgeDays);
  switch (c.kind) {
    case ContenderKind::Find:
      return {program, top, "-iname", "*.tmp", "-mtime", "+" + days, "-delete"};
    case ContenderKind::FindParallel:
      return {"/bin/sh", "-c", ParallelFindScript, "sh", top, std::to_string(settings.parallelFinds), days};
    case ContenderKind::Fd:
      // Every file counts (no ignore files); fd runs rm with its paths in batches.
      return {program, "--no-ignore", "--type", "f", "--ignore-case", "--glob", "*.tmp", top,
              "--changed-before", days + "d", "-X", "rm"};
    case ContenderKind::Tmpreaper: {
      std::vector<std::string> argv{program, "--mtime", "--runtime=3600"};
      for (const std::string& p : AtEveryDepth("*.log", shape.depth)) {
        argv.push_back("--protect");
        argv.push_back(p);
      }
      argv.push_back(days + "d");
      argv.push_back(top);
      return argv;
    }
    case ContenderKind::Tmpfiles: {
      std::ofstream rules(scratch);
      rules << "d " << top << " - - - m:" << days << "d\n";
      for (const std::string& p : AtEveryDepth("*.log", shape.depth)) rules << "x " << top << "/" << p << "\n";
      return {program, "--clean", scratch};
    }
    case ContenderKind::Floor: {
      const int workers =
          settings.floorWorkers > 0 ? settings.floorWorkers : static_cast<int>(std::thread::hardware_concurrency());
      return {program, top, std::to_string(workers)};
    }
    case ContenderKind::Vorlix:
      return {program, "--recursive", "--yes", top + "/*.tmp", days, "A"};
  }
  return {};
}

bool PipesOutput(const Contender& c) { return c.kind == ContenderKind::Vorlix; }

}  // namespace treebench
