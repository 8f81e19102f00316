// Options: the command line's reader, the help text and the version line.
#include "purge/Options.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/FilePattern.h"
#include "purge/ExcludedPaths.h"
#include "purge/PurgeProgram.h"

namespace vorlix {
namespace {

const char* const Help =
    "Usage: vorlix MASK DATE-OR-DAYS FLAG\n"
    "       vorlix [OPTION]... [--] MASK DATE-OR-DAYS FLAG\n"
    "       vorlix [OPTION]...\n"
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
    "With no MASK, DATE-OR-DAYS and FLAG, a full-screen form asks for them.\n"
    "\n"
    "Options (before MASK; -- ends them, for a mask that begins with -):\n"
    "  -n, --dry-run          delete nothing and ask nothing: list the files the\n"
    "                         run would erase, and its totals\n"
    "  -r, --recursive        search the mask's directory and every directory\n"
    "                         below it (no links, hidden directories or mounts)\n"
    "      --exclude=PATTERN  leave alone the files that match PATTERN (a path\n"
    "                         relative to the mask's directory when it holds a /,\n"
    "                         or one that begins with that directory's path);\n"
    "                         with -r, do not enter the directories that match it;\n"
    "                         may be given more than once\n"
    "  -k, --keep-going       report a file that cannot be erased, keep it and go on\n"
    "  -v, --verbose          list every file as it is erased (flag A)\n"
    "      --json             write JSON Lines on standard output, one record per\n"
    "                         file and a summary; the other text goes to standard\n"
    "                         error (flag A or -n, not with the form)\n"
    "  -y, --yes              answer the warning's confirmation with Y (flag A);\n"
    "                         the questions of flag M are still asked\n"
    "  -j, --jobs=N           with -r, search and purge up to N directories at once\n"
    "                         (flag A or -n; 1 to 256, default: one per CPU the\n"
    "                         program may use, at most 8); the output stays in\n"
    "                         the order of one job\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "The form takes -n, -r, --exclude, -k and -v.\n"
    "\n"
    "Examples:\n"
    "  vorlix '*.tmp' 30 M\n"
    "  vorlix -n -r 'cache/*.tmp' 30 A      see what a recursive run would erase\n"
    "  vorlix --yes '/var/tmp/reports/*.csv' 12/31/2025 A\n"
    "\n"
    "Exit status: 0 when the run completed; 1 for a wrong parameter or option, no\n"
    "file old enough, an abandoned run or an output that cannot be written; the\n"
    "error code after a halt report, or of the first failure: a file kept by -k,\n"
    "3 a directory missing or past the depth limit, 5 one that cannot be read or\n"
    "searched; 128+N after signal N.\n"
    "See vorlix(1).\n";

const char* const TryHelp = "Try 'vorlix --help' for more information.\n";

// What an option sets.
enum class Option { DryRun, Recursive, Exclude, KeepGoing, Verbose, Json, Yes, Jobs, Help, Version };

struct LongOption {
  std::string_view name;
  bool takesArgument;
  Option option;
  // The shortest prefix that names it: "--j" named --json before --jobs
  // existed, and a script that wrote it must not find it ambiguous now.
  std::size_t shortestPrefix = 1;
};

constexpr std::array<LongOption, 10> LongOptions{{
    {"dry-run", false, Option::DryRun},
    {"recursive", false, Option::Recursive},
    {"exclude", true, Option::Exclude},
    {"keep-going", false, Option::KeepGoing},
    {"verbose", false, Option::Verbose},
    {"json", false, Option::Json},
    {"yes", false, Option::Yes},
    {"jobs", true, Option::Jobs, 2},
    {"help", false, Option::Help},
    {"version", false, Option::Version},
}};

struct ShortOption {
  char letter;
  Option option;
  bool takesArgument = false;
};

constexpr std::array<ShortOption, 6> ShortOptions{{
    {'n', Option::DryRun},
    {'r', Option::Recursive},
    {'k', Option::KeepGoing},
    {'v', Option::Verbose},
    {'y', Option::Yes},
    {'j', Option::Jobs, true},
}};

// The most workers -j takes: more gain nothing on any disk and only hold
// descriptors and memory.
constexpr int MaxJobs = 256;

// A number of jobs, 1 to MaxJobs, written in plain decimal digits; 0 when
// the text is anything else.
int JobsOf(std::string_view text) {
  if (text.empty() || text.size() > 3) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value <= MaxJobs ? value : 0;
}

// The reading of one command line: the options seen so far and the first
// error, worded as GNU getopt words it.
class Reader {
 public:
  Invocation result;
  bool help = false;
  bool version = false;

  bool Failed() const { return !result.error.empty(); }

  void Fail(const std::string& line) {
    result.kind = Invocation::Kind::Error;
    result.error = "vorlix: " + line + "\n" + TryHelp;
  }

  void Set(Option option, const std::string& argument) {
    RunOptions& o = result.options;
    switch (option) {
      case Option::DryRun: o.dryRun = true; break;
      case Option::Recursive: o.recursive = true; break;
      case Option::Exclude: o.excludes.push_back(argument); break;
      case Option::KeepGoing: o.keepGoing = true; break;
      case Option::Verbose: o.verbose = true; break;
      case Option::Json: o.json = true; break;
      case Option::Yes: o.yes = true; break;
      case Option::Jobs:
        o.jobs = JobsOf(argument);
        if (o.jobs == 0) Fail("invalid number of jobs: '" + argument + "' (1 to " + std::to_string(MaxJobs) + ")");
        break;
      case Option::Help: help = true; break;
      case Option::Version: version = true; break;
    }
  }

  // A word "--NAME" or "--NAME=VALUE"; may take the next word as the value.
  void ReadLong(const std::string& word, const Parameters& words, std::size_t& next) {
    const std::string_view text = std::string_view(word).substr(2);
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const LongOption* found = nullptr;
    std::vector<const LongOption*> candidates;
    for (const LongOption& candidate : LongOptions) {
      if (candidate.name == name) {
        found = &candidate;
        candidates.clear();
        break;
      }
      if (name.size() >= candidate.shortestPrefix && candidate.name.substr(0, name.size()) == name)
        candidates.push_back(&candidate);
    }
    if (found == nullptr && candidates.size() == 1) found = candidates.front();
    if (found == nullptr && candidates.size() > 1) {
      std::string line = "option '" + word + "' is ambiguous; possibilities:";
      for (const LongOption* candidate : candidates) line += " '--" + std::string(candidate->name) + "'";
      return Fail(line);
    }
    if (found == nullptr) return Fail("unrecognized option '" + word + "'");
    const std::string fullName = "--" + std::string(found->name);
    if (!found->takesArgument) {
      if (equals != std::string_view::npos) return Fail("option '" + fullName + "' doesn't allow an argument");
      return Set(found->option, {});
    }
    if (equals != std::string_view::npos) return Set(found->option, std::string(text.substr(equals + 1)));
    if (next >= words.size()) return Fail("option '" + fullName + "' requires an argument");
    Set(found->option, words[next++]);
  }

  // A word "-LETTERS": each letter an option; one that takes an argument
  // takes the rest of the word ("-j4"), or else the next word ("-j 4").
  void ReadShort(const std::string& word, const Parameters& words, std::size_t& next) {
    for (std::size_t i = 1; i < word.size() && !Failed(); ++i) {
      const ShortOption* found = nullptr;
      for (const ShortOption& candidate : ShortOptions)
        if (candidate.letter == word[i]) found = &candidate;
      if (found == nullptr) return Fail(std::string("invalid option -- '") + word[i] + "'");
      if (!found->takesArgument) {
        Set(found->option, {});
        continue;
      }
      if (i + 1 < word.size()) return Set(found->option, word.substr(i + 1));
      if (next >= words.size()) return Fail(std::string("option requires an argument -- '") + word[i] + "'");
      return Set(found->option, words[next++]);
    }
  }
};

}  // namespace

Invocation ReadCommandLine(const Parameters& words) {
  Reader reader;
  std::size_t next = 0;
  while (next < words.size() && !reader.Failed()) {
    const std::string& word = words[next];
    // The first word that is no option is the first operand: every word from
    // there on is an operand, whatever it begins with.
    if (word.size() < 2 || word[0] != '-') break;
    ++next;
    if (word == "--") break;
    if (word[1] == '-') {
      reader.ReadLong(word, words, next);
    } else {
      reader.ReadShort(word, words, next);
    }
  }
  Invocation& result = reader.result;
  if (reader.Failed()) return result;
  result.operands.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());

  // --help and --version answer alone; among other words they are a wrong
  // command line, shown by the usage screen as a wrong count of parameters.
  if (reader.help || reader.version) {
    if (words.size() != 1) {
      result.kind = Invocation::Kind::Usage;
    } else {
      result.kind = reader.help ? Invocation::Kind::Help : Invocation::Kind::Version;
    }
    return result;
  }

  // The combinations that cannot work. The form shows itself on standard
  // output and asks its own questions, so it takes neither --json nor -y;
  // flag M asks about each file on the screen, which --json leaves for its
  // records.
  const RunOptions& o = result.options;
  // An empty mask (what a unit or a script gets from a misspelt variable)
  // is a wrong parameter, as the entry form refuses it: nothing is searched.
  if (result.operands.size() == 3 && result.operands[0].find_first_not_of(" \t") == std::string::npos)
    reader.Fail("MASK is empty");
  else if (result.operands.empty() && o.json) reader.Fail("option '--json' cannot be used with the entry form");
  else if (result.operands.empty() && o.yes) reader.Fail("option '--yes' cannot be used with the entry form");
  else if (result.operands.size() == 3 && o.json && result.operands[2] == "M")
    reader.Fail("option '--json' cannot be used with flag M");
  return result;
}

void PlaceExclusions(Invocation& call, const FileSystem& files) {
  if (call.kind != Invocation::Kind::Run || call.operands.size() != 3 || call.options.excludes.empty()) return;
  const std::string directory = SplitMask(call.operands[0]).directory;
  PlacedExclusions placed = PlaceExclusions(call.options.excludes, directory, files.CanonicalPath(directory));
  if (!placed.error.empty()) {
    call.kind = Invocation::Kind::Error;
    call.error = placed.error + "\n" + TryHelp;
    return;
  }
  call.options.excludes = std::move(placed.patterns);
}

std::string HelpText() { return Help; }

std::string VersionText() { return "vorlix " + std::string(PurgeProgram::Version) + "\n"; }

}  // namespace vorlix
