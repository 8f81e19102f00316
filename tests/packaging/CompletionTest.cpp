// The bash completion of the package (packaging/completion/vorlix), sourced
// in a bash without any start-up file or bash-completion's helpers, and
// asked for the completions of a command line as bash would ask at a Tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace vorlix::testsupport {
namespace {

// The completions of the last word of `words` (COMP_WORDS as bash splits the
// line: "--exclude=x" is "--exclude" "=" "x"), in `dir`, sorted.
std::vector<std::string> Complete(const std::vector<std::string>& words, const std::string& dir) {
  std::vector<std::string> argv{"/bin/bash", "--norc", "--noprofile", "-c",
                                "source \"$1\" || exit 9; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                                "_vorlix || exit 8; printf '%s\\n' \"${COMPREPLY[@]}\"",
                                "bash", VORLIX_COMPLETION_FILE};
  argv.insert(argv.end(), words.begin(), words.end());
  const ProcessResult r = RunProcess(argv, "", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> replies;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) replies.push_back(line);
  std::sort(replies.begin(), replies.end());
  return replies;
}

std::string Today() {
  const ProcessResult r = RunProcess({"/bin/date", "+%m/%d/%Y"}, "");
  return r.out.substr(0, r.out.find('\n'));
}

TEST(BashCompletion, CompletesOptionsOperandsInTurnAndTheExcludePattern) {
  TempDir dir;
  dir.AddFile("old.tmp", 1, 40);
  dir.AddFile("other.log", 1, 40);
  dir.AddFile("-dash.tmp", 1, 40);
  dir.MakeDir("sub");
  const std::string today = Today();
  using Words = std::vector<std::string>;
  const struct {
    Words words;
    Words expected;
  } cases[] = {
      {{"vorlix", "--dr"}, {"--dry-run"}},
      {{"vorlix", "--ex"}, {"--exclude="}},
      {{"vorlix", "-n", "--re"}, {"--recursive"}},
      {{"vorlix", "--v"}, {"--verbose", "--version"}},
      // The mask: file names, directories among them.
      {{"vorlix", "o"}, {"old.tmp", "other.log"}},
      {{"vorlix", "-r", "s"}, {"sub"}},
      // After "--" a word with a dash is the mask, and file names are offered for it.
      {{"vorlix", "--", "-d"}, {"-dash.tmp"}},
      {{"vorlix", "--", "-dash.tmp", ""}, {today}},
      // The pattern of --exclude, split at "=" or given as the next word, is
      // no operand.
      {{"vorlix", "--exclude", "=", "ot"}, {"other.log"}},
      {{"vorlix", "--exclude", "=", "*.log", "o"}, {"old.tmp", "other.log"}},
      {{"vorlix", "--exclude", "=", "*.log", "*.tmp", ""}, {today}},
      // The number of jobs, split at "=" or given as the next word, is typed:
      // nothing is offered for it, and it is no operand.
      {{"vorlix", "--jo"}, {"--jobs="}},
      {{"vorlix", "--jobs", "=", ""}, {}},
      {{"vorlix", "-j", ""}, {}},
      {{"vorlix", "-j", "4", "o"}, {"old.tmp", "other.log"}},
      {{"vorlix", "--jobs", "=", "4", "-r", "*.tmp", ""}, {today}},
      // The date, then the flag in either case, then nothing.
      {{"vorlix", "*.tmp", ""}, {today}},
      {{"vorlix", "*.tmp", "3"}, {}},
      {{"vorlix", "-k", "-v", "*.tmp", "30", ""}, {"A", "M"}},
      {{"vorlix", "*.tmp", "30", "m"}, {"M"}},
      {{"vorlix", "*.tmp", "30", "A", ""}, {}},
      // Options come before the operands only.
      {{"vorlix", "*.tmp", "-"}, {}},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += "[" + w + "] ";
    EXPECT_EQ(Complete(c.words, dir.Path()), c.expected) << line;
  }
}

TEST(BashCompletion, OffersEveryOptionAfterADash) {
  TempDir dir;
  const std::vector<std::string> all = Complete({"vorlix", "-"}, dir.Path());
  for (const char* option : {"-n", "--dry-run", "-r", "--recursive", "--exclude=", "-k", "--keep-going", "-v",
                             "--verbose", "--json", "-y", "--yes", "-j", "--jobs=", "--help", "--version", "--"})
    EXPECT_NE(std::find(all.begin(), all.end(), option), all.end()) << option;
}

}  // namespace
}  // namespace vorlix::testsupport
