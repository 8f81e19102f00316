// The systemd units of docs/examples as systemd reads them: each pair of
// service and timer verified by systemd-analyze (the program's path in a copy
// pointing at the built program, which the verify requires to exist), and
// the template's command line filled from the example rule.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace vorlix::testsupport {
namespace {

const char* const InstalledBinary = "/usr/bin/vorlix";

// `text` with every `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// The first value of `key` in a unit file or an environment file ("KEY=value" lines).
std::string ValueOf(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// The path of systemd-analyze (scripts/setup-packages.sh --tests installs systemd when it is missing).
std::string SystemdAnalyze() {
  for (const char* path : {"/usr/bin/systemd-analyze", "/bin/systemd-analyze"})
    if (std::ifstream(path)) return path;
  return {};
}

TEST(SystemdUnits, EveryServiceAndTimerPassesSystemdVerify) {
  const std::string analyze = SystemdAnalyze();
  ASSERT_FALSE(analyze.empty()) << "systemd-analyze is missing: scripts/setup-packages.sh --tests installs it";
  // The template is verified through an instance of it, as systemd loads it.
  const struct {
    const char* service;
    const char* timer;
    const char* serviceUnit;
    const char* timerUnit;
  } pairs[] = {
      {"vorlix-purge.service", "vorlix-purge.timer", "vorlix-purge.service", "vorlix-purge.timer"},
      {"vorlix-purge@.service", "vorlix-purge@.timer", "vorlix-purge@reports.service", "vorlix-purge@reports.timer"},
  };
  for (const auto& p : pairs) {
    TempDir dir;
    const std::string service = ReadFile(std::string(VORLIX_EXAMPLES_DIR) + "/" + p.service);
    ASSERT_NE(service.find(InstalledBinary), std::string::npos) << p.service;
    WriteFile(dir / p.service, ReplaceAll(service, InstalledBinary, VORLIX_BINARY));
    WriteFile(dir / p.timer, ReadFile(std::string(VORLIX_EXAMPLES_DIR) + "/" + p.timer));
    // --man=no: the verify would otherwise look for the man page of
    // Documentation=, which only the installed package brings.
    const ProcessResult r = RunProcess({analyze, "verify", "--man=no", dir / p.serviceUnit, dir / p.timerUnit}, "");
    EXPECT_EQ(r.status, 0) << p.service << "\n" << r.out << r.err;
    // A setting systemd does not understand is only a warning: none is wanted.
    EXPECT_EQ(r.out + r.err, "") << p.service;
  }
}

// The words of a command line with an environment as systemd makes them,
// for the part of its rules the template uses: blanks separate words,
// "$VAR" as a word of its own becomes the value's blank-separated words (none
// when empty), "${VAR}" becomes the value as one word.
std::vector<std::string> ExpandCommand(const std::string& line, const std::map<std::string, std::string>& env) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    if (word.size() > 3 && word.compare(0, 2, "${") == 0 && word.back() == '}') {
      const std::string name = word.substr(2, word.size() - 3);
      EXPECT_EQ(env.count(name), 1u) << name << " is not set by the rule";
      words.push_back(env.count(name) ? env.at(name) : "");
    } else if (word.size() > 1 && word[0] == '$') {
      const std::string name = word.substr(1);
      EXPECT_EQ(env.count(name), 1u) << name << " is not set by the rule";
      std::istringstream value(env.count(name) ? env.at(name) : "");
      for (std::string part; value >> part;) words.push_back(part);
    } else {
      EXPECT_EQ(word.find_first_of("$%\"'\\"), std::string::npos) << word;
      words.push_back(word);
    }
  }
  return words;
}

TEST(SystemdUnits, TheTemplateRunsTheRuleWithItsMaskAfterTheEndOfOptions) {
  const std::string service = ReadFile(VORLIX_EXAMPLES_DIR "/vorlix-purge@.service");
  EXPECT_EQ(ValueOf(service, "EnvironmentFile"), "/etc/vorlix/%i.conf");
  EXPECT_EQ(ValueOf(service, "SuccessExitStatus"), "1");
  // The hardening of the single-directory service.
  EXPECT_EQ(ValueOf(service, "NoNewPrivileges"), "yes");
  EXPECT_EQ(ValueOf(service, "ProtectSystem"), "strict");

  const std::string rule = ReadFile(VORLIX_EXAMPLES_DIR "/vorlix-rule-reports.conf");
  std::map<std::string, std::string> env;
  for (const char* name : {"VORLIX_MASK", "VORLIX_AGE", "VORLIX_OPTIONS"}) {
    env[name] = ValueOf(rule, name);
    EXPECT_FALSE(env[name].empty()) << name;
  }
  const std::vector<std::string> argv = ExpandCommand(ValueOf(service, "ExecStart"), env);
  EXPECT_EQ(argv, (std::vector<std::string>{InstalledBinary, "--keep-going", "--verbose", "--yes", "--",
                                            "/var/cache/reports/*.csv", "30", "A"}));

  // A mask with a blank stays one word, and a rule without options adds none.
  env["VORLIX_MASK"] = "/srv/old reports/*.csv";
  env["VORLIX_OPTIONS"] = "";
  EXPECT_EQ(ExpandCommand(ValueOf(service, "ExecStart"), env),
            (std::vector<std::string>{InstalledBinary, "--yes", "--", "/srv/old reports/*.csv", "30", "A"}));
}

// The template's command line as systemd builds it from a rule, run with the
// built program in place of the installed one, unattended (no terminal, no
// locale, nothing on standard input): exactly the rule's old files go.
TEST(SystemdUnits, TheTemplatesCommandLineCarriesOutItsRule) {
  const std::string service = ReadFile(VORLIX_EXAMPLES_DIR "/vorlix-purge@.service");
  const std::string rule = ReadFile(VORLIX_EXAMPLES_DIR "/vorlix-rule-reports.conf");
  TempDir dir;
  dir.AddFile("old.csv", 100, 40);
  dir.AddFile("new.csv", 100, 3);
  dir.AddFile("old.txt", 100, 40);
  std::map<std::string, std::string> env;
  env["VORLIX_MASK"] = dir.Path() + "/*.csv";
  env["VORLIX_AGE"] = ValueOf(rule, "VORLIX_AGE");
  env["VORLIX_OPTIONS"] = ValueOf(rule, "VORLIX_OPTIONS");
  std::vector<std::string> argv = ExpandCommand(ValueOf(service, "ExecStart"), env);
  ASSERT_FALSE(argv.empty());
  ASSERT_EQ(argv[0], InstalledBinary);
  argv[0] = VORLIX_BINARY;
  const ProcessResult run = RunProcess(argv, "", "/", {{"TERM", ""}, {"LANG", ""}, {"LC_ALL", ""}});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(dir.Exists("old.csv"));
  EXPECT_TRUE(dir.Exists("new.csv"));
  EXPECT_TRUE(dir.Exists("old.txt"));
}

}  // namespace
}  // namespace vorlix::testsupport
