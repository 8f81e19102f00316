// The mask split and the name pattern shared by both file systems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/FilePattern.h"

namespace vorlix {
namespace {

TEST(FilePattern, SplitsTheMaskAtItsLastSlash) {
  struct Case {
    std::string mask, directory, pattern;
    std::string prefix;  // as written, for the reports
  };
  const std::vector<Case> cases = {
      {"*.tmp", ".", "*.tmp", ""},           {"sub/*.tmp", "sub", "*.tmp", "sub/"}, {"a/b/c?", "a/b", "c?", "a/b/"},
      {"/tmp/*.*", "/tmp", "*.*", "/tmp/"},  {"/x.tmp", "/", "x.tmp", "/"},         {"//x", "/", "x", "//"},
      {"sub//*.tmp", "sub", "*.tmp", "sub//"}, {"sub/", "sub", "", "sub/"},         {"", ".", "", ""},
      {"../up/*", "../up", "*", "../up/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const MaskParts parts = SplitMask(c.mask);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.pattern, c.pattern);
    EXPECT_EQ(parts.prefix, c.prefix);
  }
}

TEST(FilePattern, MatchesNames) {
  struct Case {
    std::string pattern, name;
    bool matches;
  };
  const std::vector<Case> cases = {
      // Letters in either case.
      {"*.tmp", "A.TMP", true}, {"*.TMP", "a.tmp", true}, {"ReadMe", "rEADmE", true}, {"*.tmp", "a.tmq", false},
      // "*": any run, the empty one included; several stars.
      {"*", "anything", true}, {"a*", "a", true}, {"*x*y*", "axxbyc", true}, {"*x*y*", "ayx", false},
      {"*.tmp", "a.tmp.bak", false}, {"*a*a", "aaaa", true}, {"**", "z", true}, {"*", "", true},
      {"*.tmp", ".tmp", true}, {"*.tmp", "tmp", false}, {"*.TMP", "\xC3\xA9.tMp", true}, {"*.tmp", "\xC3.tmp", true},
      {"*\xC3\xA9", "a\xC3\xA9", true}, {"*\xC3\xA9", "a\xC3\x89", false},
      // "?": exactly one character, a UTF-8 sequence counting as one.
      {"?.tmp", "a.tmp", true}, {"?.tmp", "ab.tmp", false}, {"?.tmp", ".tmp", false},
      {"?.txt", "\xC3\xA9.txt", true}, {"??.txt", "\xC3\xA9.txt", false}, {"*?", "\xC3\xA9", true},
      {"?", "\xFF", true}, {"??", "\xC3", false},
      // Other characters match whole characters, never a part of one; a star
      // that must take more so that a later one can match still finds it.
      {"\xC4*", "\xC4\xBF", false}, {"*\xBF", "\xC4\xBF", false}, {"*\xC4\xBF", "\xD5\xC4\x9A\xC4\xBF", true},
      {"*\xC4*\xBF", "\xD5\xC4\x9A\xC4\xBF", false}, {"*\xD5*\xC4\xBF", "\xD5\xC4\x9A\xC4\xBF", true},
      // "*.*" matches every name; otherwise a dot is a literal dot.
      {"*.*", "README", true}, {"*.*", "a.b.c", true}, {"*.?", "README", false}, {"a.b", "axb", false},
      {"a?b", "a.b", true}, {"*.", "name", false}, {"*.", "name.", true},
      // No other character is special.
      {"[a].tmp", "a.tmp", false}, {"[a].tmp", "[A].TMP", true}, {"\\*", "x", false},
      // Only ASCII letters fold.
      {"\xC3\xA9", "\xC3\x89", false}, {"", "", true}, {"", "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " / " + c.name);
    EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches);
  }
}

TEST(FilePattern, HiddenNamesAreNeverListed) {
  EXPECT_TRUE(IsHiddenName(".profile"));
  EXPECT_FALSE(IsHiddenName("a.profile"));
  EXPECT_FALSE(IsListedName("*", ".profile"));
  EXPECT_FALSE(IsListedName(".*", ".profile"));
  EXPECT_FALSE(IsListedName("*.*", ".a.b"));
  EXPECT_TRUE(IsListedName("*.tmp", "x.tmp"));
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

TEST(FilePattern, ExcludedNamesMatchTheNameOrThePathBelowTheTop) {
  const ExcludedNames excluded({"*.KEEP", "./cache/", "logs/*.old", "a/*/z"});
  struct Case {
    std::string path, name;
    bool excluded;
  };
  const std::vector<Case> cases = {
      {"", "x.keep", true},       {"deep/er", "x.Keep", true},  // a plain name at every depth
      {"", "cache", true},        {"sub", "cache", true},       {"", "cached", false},
      {"logs", "a.old", true},    {"", "a.old", false},         {"other/logs", "a.old", false},
      {"a/b/c", "z", true},       {"a", "z", false},            {"", "x.tmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.name);
    EXPECT_EQ(excluded.Excludes(c.path, c.name), c.excluded);
  }
  EXPECT_TRUE(ExcludedNames({}).Empty());
  EXPECT_TRUE(ExcludedNames({"", "./"}).Empty());
}

}  // namespace
}  // namespace vorlix
