// Options: the command line read in the GNU style. Options come before the
// operands (MASK DATE-OR-DAYS FLAG) and end at the first operand, at "--",
// or at a lone "-" (an operand); short options may be bundled ("-nrv");
// a long option may be shortened to any prefix that names it alone;
// --exclude takes its pattern as "--exclude=PATTERN" or as the next word.
// Written without getopt, which keeps global state and moves operands
// about: "vorlix '*.tmp' -5 A" keeps -5 as an operand.
#pragma once

#include <string>

#include "common/platform/FileSystem.h"
#include "common/platform/Parameters.h"
#include "purge/RunOptions.h"

namespace vorlix {

// What the command line asks for, once its options are read.
struct Invocation {
  enum class Kind {
    Run,      // the program with `options` and `operands`
    Help,     // --help alone: the help text on standard output, status 0
    Version,  // --version alone: the version line on standard output, status 0
    Usage,    // --help or --version among other words: the usage screen
    Error,    // a wrong option or combination: `error` on standard error, status 1
  };
  Kind kind = Kind::Run;
  RunOptions options;
  Parameters operands;
  // For Error: the lines to write, each ended by a line feed.
  std::string error;
};

// Reads the command line's words (without the program's name).
Invocation ReadCommandLine(const Parameters& words);

// For a run with its three operands: the --exclude patterns that name paths
// placed below the mask's directory (its canonical path asked of `files`),
// or the call made the option error of the first that is not below it.
void PlaceExclusions(Invocation& call, const FileSystem& files);

// The text of --help and the line of --version, each ended by a line feed.
std::string HelpText();
std::string VersionText();

}  // namespace vorlix
