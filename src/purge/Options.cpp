// Options: the help text and the version line.
#include "purge/Options.h"

#include "purge/PurgeProgram.h"

namespace vorlix {
namespace {

const char* const Help =
    "Usage: vorlix MASK DATE-OR-DAYS FLAG\n"
    "       vorlix\n"
    "Deletes the files that match MASK and are dated on or before a date, or are\n"
    "at least a number of days old, and reports how many were erased.\n"
    "\n"
    "  MASK          a file pattern with an optional directory part, quoted so\n"
    "                that the shell leaves it alone: '*.tmp', 'logs/*.log'\n"
    "                (* any run of characters, ? one character)\n"
    "  DATE-OR-DAYS  a date MM/DD/YYYY: the files dated on or before it; or a\n"
    "                whole number N: the files N or more days old\n"
    "  FLAG          A  delete automatically after one warning and confirmation\n"
    "                M  ask Y or N before each file\n"
    "\n"
    "With no parameters, a full-screen form asks for the three values.\n"
    "\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Examples:\n"
    "  vorlix '*.tmp' 30 M\n"
    "  printf Y | vorlix '/var/tmp/reports/*.csv' 12/31/2025 A\n"
    "\n"
    "Exit status: 0 when the run completed or no file matches the mask; 1 for a\n"
    "refusal, a wrong parameter, no file old enough or an abandoned run; the error\n"
    "code after a halt report. See vorlix(1).\n";

}  // namespace

std::optional<std::string> OptionText(const Parameters& parameters) {
  if (parameters.size() != 1) return std::nullopt;
  if (parameters[0] == "--help") return std::string(Help);
  if (parameters[0] == "--version") return "vorlix " + std::string(PurgeProgram::Version) + "\n";
  return std::nullopt;
}

}  // namespace vorlix
