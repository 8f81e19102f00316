// The unattended examples of docs/examples run as they are written: the
// systemd service's ExecStart with a scratch directory in place of
// WorkingDirectory, and the crontab line's command through the shell with a
// scratch directory in place of its own; each in the environment of a
// service or a cron job (no terminal, no TERM, no locale) and with nothing on
// standard input: --yes answers the warning.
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

const std::map<std::string, std::string> Unattended = {{"TERM", ""}, {"LANG", ""}, {"LC_ALL", ""}, {"COUNTRY", ""}};

// A scratch directory with files 40 and 3 days old, one on either side of
// the examples' number of days, and one that does not match.
void AddFiles(TempDir& dir, const std::string& extension) {
  dir.AddFile("old" + extension, 100, 40);
  dir.AddFile("new" + extension, 100, 3);
  dir.AddFile("old.other", 100, 40);
}

TEST(UnattendedExample, TheServiceDeletesTheOldFilesOfItsDirectory) {
  auto service = UnitSection(VORLIX_EXAMPLES_DIR "/vorlix-purge.service", "Service");
  ASSERT_EQ(service.count("ExecStart"), 1u);
  EXPECT_EQ(service.count("StandardInputText"), 0u);  // nothing is fed to the warning
  std::vector<std::string> argv = CommandWords(service["ExecStart"]);
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[0], "/usr/bin/vorlix");  // where the package installs it
  argv[0] = VORLIX_BINARY;
  EXPECT_EQ(argv[1], "--yes");
  EXPECT_EQ(argv[4], "A");
  // The mask is relative to the working directory, which the scratch
  // directory stands for.
  ASSERT_EQ(service["WorkingDirectory"].substr(0, 1), "/");
  const std::string mask = argv[2];
  ASSERT_EQ(mask.substr(0, 1), "*");
  const std::string extension = mask.substr(1);
  TempDir dir;
  AddFiles(dir, extension);

  const ProcessResult r = RunProcess(argv, "", dir.Path(), Unattended);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The journal shows what was asked and the answer.
  EXPECT_NE(r.out.find("ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Total Matches Found: 1   Total Files Erased: 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"new" + extension, "old.other"}));
}

TEST(UnattendedExample, TheCrontabLineDeletesTheOldFilesOfItsDirectory) {
  std::ifstream in(VORLIX_EXAMPLES_DIR "/vorlix-purge.crontab");
  ASSERT_TRUE(in);
  std::string command;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Five time fields, then the command.
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) at = line.find_first_not_of(' ', line.find(' ', at));
    command = line.substr(at);
  }
  const std::string program = "/usr/bin/vorlix --yes '";
  ASSERT_EQ(command.substr(0, program.size()), program) << command;
  // The mask, quoted: DIRECTORY/*EXTENSION; the scratch directory stands
  // for its directory.
  const std::size_t maskAt = program.size();
  const std::size_t maskEnd = command.find('\'', maskAt);
  const std::size_t slash = command.rfind('/', maskEnd);
  ASSERT_EQ(command.substr(slash, 2), "/*") << command;
  const std::string extension = command.substr(slash + 2, maskEnd - slash - 2);
  TempDir dir;
  AddFiles(dir, extension);
  command.replace(maskAt, slash - maskAt, dir.Path());
  command.replace(0, std::string("/usr/bin/vorlix").size(), VORLIX_BINARY);

  const ProcessResult r = RunProcess({"/bin/sh", "-c", command}, "", "/", Unattended);
  EXPECT_EQ(r.status, 0) << command << "\n" << r.out << r.err;
  EXPECT_NE(r.out.find("Total Matches Found: 1   Total Files Erased: 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"new" + extension, "old.other"}));
}

}  // namespace
}  // namespace vorlix::testsupport
