// The command line's options as read: what each word sets, where the
// operands begin, and the errors, through the reader and through the
// program (standard error, status 1, nothing deleted, no screen).
#include "purge/Options.h"

#include <gtest/gtest.h>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

using Kind = Invocation::Kind;

// The options a reading set, as letters in a fixed order, so that a table
// row says them in one short word: n r k v j(son) y.
std::string Flags(const RunOptions& o) {
  std::string flags;
  if (o.dryRun) flags += 'n';
  if (o.recursive) flags += 'r';
  if (o.keepGoing) flags += 'k';
  if (o.verbose) flags += 'v';
  if (o.json) flags += 'j';
  if (o.yes) flags += 'y';
  return flags;
}

TEST(Options, WhatTheWordsSetAndWhereTheOperandsBegin) {
  struct Case {
    Parameters words;
    Kind kind;
    std::string flags;
    Parameters operands;
    std::vector<std::string> excludes = {};
    int jobs = 0;
  };
  for (const Case& c : std::vector<Case>{
           {{}, Kind::Run, "", {}},
           {{"-r", "-v"}, Kind::Run, "rv", {}},  // the entry form, with options
           {{"*.tmp", "30", "A"}, Kind::Run, "", {"*.tmp", "30", "A"}},
           // Options end at the first operand: what follows is an operand.
           {{"*.tmp", "-5", "A"}, Kind::Run, "", {"*.tmp", "-5", "A"}},
           {{"-r", "m", "-n", "A"}, Kind::Run, "r", {"m", "-n", "A"}},
           {{"-nrv", "m", "1", "A"}, Kind::Run, "nrv", {"m", "1", "A"}},
           {{"-n", "-k", "-y", "-kk", "m", "1", "A"}, Kind::Run, "nky", {"m", "1", "A"}},
           // "--" ends the options, once; a lone "-" is an operand.
           {{"--", "-rf.tmp", "30", "A"}, Kind::Run, "", {"-rf.tmp", "30", "A"}},
           {{"-n", "--", "--", "1", "A"}, Kind::Run, "n", {"--", "1", "A"}},
           {{"-y", "-", "1", "A"}, Kind::Run, "y", {"-", "1", "A"}},
           // Long options in full and by any prefix that names one alone.
           {{"--dry-run", "--recursive", "--keep-going", "--verbose", "--json", "--yes", "m", "1", "A"},
            Kind::Run, "nrkvjy", {"m", "1", "A"}},
           {{"--d", "--rec", "--k", "--verb", "--j", "--y", "m", "1", "A"}, Kind::Run, "nrkvjy", {"m", "1", "A"}},
           // --exclude: "=PATTERN" or the next word, whatever it begins with;
           // every one kept, in order.
           {{"--exclude=*.keep", "--exclude", "-x*", "--excl=", "--exclude", "--", "--ex=a=b", "m", "1", "A"},
            Kind::Run, "", {"m", "1", "A"}, {"*.keep", "-x*", "", "--", "a=b"}},
           // -j takes the rest of its word or the next; --jobs "=N" or the
           // next word; "--j" stays --json, as it was before --jobs.
           {{"-j4", "m", "1", "A"}, Kind::Run, "", {"m", "1", "A"}, {}, 4},
           {{"-rj", "16", "-n", "m", "1", "A"}, Kind::Run, "nr", {"m", "1", "A"}, {}, 16},
           {{"--jobs=1", "--jo", "256", "m", "1", "A"}, Kind::Run, "", {"m", "1", "A"}, {}, 256},
           {{"--j", "m", "1", "A"}, Kind::Run, "j", {"m", "1", "A"}},
           // What was the mask before options existed is an option now; the
           // two operands left are a wrong count, for the usage screen.
           {{"--dry-run", "30", "A"}, Kind::Run, "n", {"30", "A"}},
           // --help and --version answer alone, and by prefix; among other
           // words they are a wrong command line.
           {{"--help"}, Kind::Help, "", {}},
           {{"--he"}, Kind::Help, "", {}},
           {{"--version"}, Kind::Version, "", {}},
           {{"--vers"}, Kind::Version, "", {}},
           {{"--help", "--version"}, Kind::Usage, "", {}},
           {{"-n", "--help"}, Kind::Usage, "n", {}},
           {{"--version", "*.tmp", "30", "A"}, Kind::Usage, "", {"*.tmp", "30", "A"}},
       }) {
    std::string trace;
    for (const std::string& word : c.words) trace += "[" + word + "]";
    SCOPED_TRACE(trace);
    const Invocation call = ReadCommandLine(c.words);
    EXPECT_EQ(call.kind, c.kind);
    EXPECT_EQ(call.error, "");
    EXPECT_EQ(Flags(call.options), c.flags);
    EXPECT_EQ(call.operands, c.operands);
    EXPECT_EQ(call.options.excludes, c.excludes);
    EXPECT_EQ(call.options.jobs, c.jobs);
  }
}

// Each wrong command line and the first line of its error; the second is
// always the pointer to --help.
struct WrongCommandLine {
  Parameters words;
  std::string line;
};

const std::vector<WrongCommandLine> WrongCommandLines = {
    {{"--foo", "*.tmp", "30", "A"}, "vorlix: unrecognized option '--foo'"},
    {{"--foo=bar", "*.tmp", "30", "A"}, "vorlix: unrecognized option '--foo=bar'"},
    {{"--dry-runs", "*.tmp", "30", "A"}, "vorlix: unrecognized option '--dry-runs'"},
    {{"-x", "*.tmp", "30", "A"}, "vorlix: invalid option -- 'x'"},
    {{"-nxr", "*.tmp", "30", "A"}, "vorlix: invalid option -- 'x'"},
    {{"-n", "-h", "*.tmp", "30", "A"}, "vorlix: invalid option -- 'h'"},
    {{"--ver", "*.tmp", "30", "A"}, "vorlix: option '--ver' is ambiguous; possibilities: '--verbose' '--version'"},
    {{"--exclude"}, "vorlix: option '--exclude' requires an argument"},
    {{"-n", "--excl"}, "vorlix: option '--exclude' requires an argument"},
    {{"--json=yes", "*.tmp", "30", "A"}, "vorlix: option '--json' doesn't allow an argument"},
    {{"--y=1", "*.tmp", "30", "A"}, "vorlix: option '--yes' doesn't allow an argument"},
    {{"-j", "0", "*.tmp", "30", "A"}, "vorlix: invalid number of jobs: '0' (1 to 256)"},
    {{"--jobs=257", "*.tmp", "30", "A"}, "vorlix: invalid number of jobs: '257' (1 to 256)"},
    {{"-j+4", "*.tmp", "30", "A"}, "vorlix: invalid number of jobs: '+4' (1 to 256)"},
    {{"--jobs="}, "vorlix: invalid number of jobs: '' (1 to 256)"},
    {{"-rj"}, "vorlix: option requires an argument -- 'j'"},
    // The combinations that cannot work.
    {{"--json", "*.tmp", "30", "M"}, "vorlix: option '--json' cannot be used with flag M"},
    {{"--json", "-n"}, "vorlix: option '--json' cannot be used with the entry form"},
    {{"-y"}, "vorlix: option '--yes' cannot be used with the entry form"},
    // An empty mask, as a misspelt variable gives it.
    {{"--yes", "--", "", "30", "A"}, "vorlix: MASK is empty"},
    {{"  ", "30", "M"}, "vorlix: MASK is empty"},
};

TEST(Options, AWrongCommandLineIsOneErrorInGetoptsWords) {
  for (const WrongCommandLine& c : WrongCommandLines) {
    SCOPED_TRACE(c.line);
    const Invocation call = ReadCommandLine(c.words);
    EXPECT_EQ(call.kind, Kind::Error);
    EXPECT_EQ(call.error, c.line + "\nTry 'vorlix --help' for more information.\n");
  }
}

TEST(Options, AWrongCommandLineEndsWithStatusOneBeforeAnythingIsShownOrDeleted) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 100);
  for (const WrongCommandLine& c : WrongCommandLines) {
    SCOPED_TRACE(c.line);
    const ProcessResult r = Vorlix(dir, c.words, "YYYY");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.line + "\nTry 'vorlix --help' for more information.\n");
  }
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(Options, TheHelpListsEveryOptionInLinesThatFitAnEightyColumnTerminal) {
  TempDir dir;
  const ProcessResult r = Vorlix(dir, {"--help"});
  EXPECT_EQ(r.status, 0);
  for (const std::string option : {"-n, --dry-run", "-r, --recursive", "--exclude=PATTERN", "-k, --keep-going",
                                   "-v, --verbose", "--json", "-y, --yes", "-j, --jobs=N", "--help", "--version"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  std::size_t start = 0;
  for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LT(end - start, 80u) << r.out.substr(start, end - start);
}

}  // namespace
}  // namespace vorlix::testsupport
