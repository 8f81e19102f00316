// The systemd service of docs/examples run as its unit file has it: the
// command line of ExecStart, the answer of StandardInputText, a scratch
// directory in place of WorkingDirectory and the environment of a service
// (no terminal, no TERM, no locale).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

// The settings of one section of a unit file ("Key=value" lines).
std::map<std::string, std::string> UnitSection(const std::string& path, const std::string& section) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::map<std::string, std::string> settings;
  std::string line;
  std::string current;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      current = line;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (current == "[" + section + "]" && equals != std::string::npos)
      settings[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return settings;
}

// A command line split into words as systemd splits it, for the part of its
// rules that the example uses: blanks separate, and a word may be quoted
// whole with "" or ''. Escapes, variables and specifiers are not expected.
std::vector<std::string> CommandWords(const std::string& line) {
  EXPECT_EQ(line.find_first_of("\\$%"), std::string::npos) << line;
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    if (word.size() >= 2 && (word.front() == '"' || word.front() == '\'') && word.back() == word.front())
      word = word.substr(1, word.size() - 2);
    words.push_back(word);
  }
  return words;
}

TEST(UnattendedExample, TheServiceDeletesTheOldFilesOfItsDirectory) {
  auto service = UnitSection(VORLIX_EXAMPLES_DIR "/vorlix-purge.service", "Service");
  ASSERT_EQ(service.count("ExecStart"), 1u);
  std::vector<std::string> argv = CommandWords(service["ExecStart"]);
  ASSERT_EQ(argv.size(), 4u);
  EXPECT_EQ(argv[0], "/usr/bin/vorlix");  // where the package installs it
  argv[0] = VORLIX_BINARY;
  EXPECT_EQ(argv[3], "A");
  // The mask is relative to the working directory, which the scratch
  // directory stands for; its files are 40 and 3 days old, one on either
  // side of the example's number of days.
  ASSERT_EQ(service["WorkingDirectory"].substr(0, 1), "/");
  const std::string mask = argv[1];
  ASSERT_EQ(mask.substr(0, 1), "*");
  const std::string extension = mask.substr(1);
  TempDir dir;
  dir.AddFile("old" + extension, 100, 40);
  dir.AddFile("new" + extension, 100, 3);
  dir.AddFile("old.other", 100, 40);

  // systemd ends the text with a line feed.
  const ProcessResult r = RunProcess(argv, service["StandardInputText"] + "\n", dir.Path(),
                                     {{"TERM", ""}, {"LANG", ""}, {"LC_ALL", ""}, {"COUNTRY", ""}});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Total Matches Found: 1   Total Files Erased: 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"new" + extension, "old.other"}));
}

}  // namespace
}  // namespace vorlix::testsupport
