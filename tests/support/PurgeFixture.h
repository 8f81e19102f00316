// Running the real vorlix executable on real files, through pipes or in a
// pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/ProcessRun.h"
#include "support/PtySession.h"
#include "support/TempDir.h"

namespace vorlix::testsupport {

inline const std::string VersionLine = "VORLIX Version 1.32E  Copyright (c) The VORLIX Developers";

// Runs vorlix in the directory with the parameters and the keys on standard
// input; standard output is a pipe, so the stream front-end writes plain text.
inline ProcessResult Vorlix(const TempDir& dir, const std::vector<std::string>& params, const std::string& keys = {}) {
  std::vector<std::string> argv{VORLIX_BINARY};
  argv.insert(argv.end(), params.begin(), params.end());
  return RunProcess(argv, keys, dir.Path(), {{"COUNTRY", ""}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"TERM", "xterm"}});
}

// The options of a PtySession that runs vorlix in the directory with the
// parameters, in a UTF-8 xterm of 256 colours, without the variables that change its texts
// or colours.
inline PtyOptions VorlixInTerminal(const TempDir& dir, const std::vector<std::string>& params) {
  PtyOptions options;
  options.argv = {VORLIX_BINARY};
  options.argv.insert(options.argv.end(), params.begin(), params.end());
  options.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  options.unset = {"COUNTRY", "NO_COLOR", "LC_ALL"};
  options.workdir = dir.Path();
  return options;
}

// Joins lines, each ended by a line feed.
// `count` old files (10 bytes, 100 days) named f00000.tmp and on, for a
// run long enough to be stopped in the middle.
inline void AddNumberedOldFiles(TempDir& dir, int count) {
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.tmp", i);
    dir.AddFile(name, 10, 100);
  }
}

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace vorlix::testsupport
