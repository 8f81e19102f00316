// --exclude patterns that name paths: placed below the mask's directory as
// given or as its canonical path, and refused when they can never match
// (another absolute path, a ".." component, the directory itself); through
// the function, and through the program on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "memory/MemoryPlatform.h"
#include "purge/ExcludedPaths.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/PurgeFixture.h"

namespace vorlix {
namespace {

// Each case runs the function alone, on strings and without real files, so paths such as /link/q
// need not exist. The canonical path is handed in rather than looked up.
TEST(ExcludedPaths, AnAbsolutePatternIsPlacedBelowTheMasksDirectoryOrRefused) {
  struct Case {
    const char* what;
    std::string pattern;
    std::string directory;  // as the mask gives it
    std::optional<std::string> canonical;
    std::string placed;  // empty: refused
  };
  // A match has to end at a whole path component: /tmp/qq/a.tmp begins with the letters of /tmp/q
  // and is still refused, while /tmp//q/./sub/ is reduced to sub.
  const std::vector<Case> cases{
      {"relative, as it was", "sub/*.tmp", "/tmp/q", "/tmp/q", "sub/*.tmp"},
      {"a name", "keep.tmp", ".", "/work", "keep.tmp"},
      {"below the directory as given", "/tmp/q/keep.tmp", "/tmp/q", "/tmp/q", "keep.tmp"},
      {"a path below it", "/tmp/q/sub/*.log", "/tmp/q", std::nullopt, "sub/*.log"},
      {"doubled slashes and a dot", "/tmp//q/./sub/", "/tmp/q/", std::nullopt, "sub"},
      {"below the canonical path of a relative directory", "/tmp/q/sub", "q", "/tmp/q", "sub"},
      {"below the canonical path of a directory reached by a link", "/real/q/a.tmp", "/link/q", "/real/q", "a.tmp"},
      {"below the root", "/keep.tmp", "/", "/", "keep.tmp"},
      {"another directory", "/keep.tmp", "/tmp/q", "/tmp/q", ""},
      {"a directory that only begins with the same letters", "/tmp/qq/a.tmp", "/tmp/q", "/tmp/q", ""},
      {"the directory itself", "/tmp/q", "/tmp/q", "/tmp/q", ""},
      {"an absolute pattern next to a relative mask that cannot be resolved", "/tmp/q/a.tmp", "q", std::nullopt, ""},
      {"a '..' component", "../q/keep.tmp", ".", "/tmp/q", ""},
      {"a '..' inside an absolute path", "/tmp/q/sub/../keep.tmp", "/tmp/q", "/tmp/q", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plain name a.bak goes first in each call, to show that a placed pattern keeps its
    // position and its neighbour is unchanged, and that a refusal names the pattern at fault and
    // not the first one.
    const PlacedExclusions placed = PlaceExclusions({"a.bak", c.pattern}, c.directory, c.canonical);
    if (c.placed.empty()) {
      EXPECT_EQ(placed.error,
                "vorlix: --exclude=" + c.pattern + ": not below the mask's directory " + c.directory);
    } else {
      EXPECT_EQ(placed.error, "");
      EXPECT_EQ(placed.patterns, (std::vector<std::string>{"a.bak", c.placed}));
    }
  }
}

TEST(ExcludedPaths, TheEntryFormRefusesAPatternOutsideBeforeItAsks) {
  MemoryPlatform platform(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0});
  // Dated 1993 against a clock in 2026, the file is old enough for the form's default date, so its
  // survival has to come from the refusal.
  platform.files.AddFile(".", MemoryFile{"a.tmp", 10, 1993, 3, 7});
  // The form's defaults accepted at once; a confirmation that is never asked.
  platform.keys.Extended(Scan::PgDn);
  platform.keys.Type("Y");
  Runtime rt(platform.Services());
  PurgeProgram program(rt);
  // The pattern is set directly in the options, since Main gets no parameters here and so opens
  // the form.
  program.Options.excludes = {"/elsewhere/a.tmp"};
  EXPECT_EQ(rt.Run([&] { program.Main({}); }), 1);
  EXPECT_TRUE(platform.files.Deleted.empty());
  // The form takes PgDn; the Y typed after it must still be queued.
  EXPECT_EQ(platform.keys.keys.size(), 1u) << "the confirmation was not asked";
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += platform.screen.RowText(row) + "\n";
  EXPECT_NE(shown.find("vorlix: --exclude=/elsewhere/a.tmp: not below the mask's directory ."), std::string::npos)
      << shown;
}

}  // namespace
}  // namespace vorlix

namespace vorlix::testsupport {
namespace {

TEST(ExcludedPaths, TheProgramKeepsWhatAnAbsolutePatternNamesAndRefusesOneOutside) {
  TempDir dir;
  dir.MakeDir("q");
  dir.MakeDir("q/sub");
  dir.AddFile("q/keep.tmp", 1, 100);
  dir.AddFile("q/gone.tmp", 1, 100);
  dir.AddFile("q/sub/s.tmp", 1, 100);
  const std::string q = dir.Path() + "/q";
  const std::string canonicalQ = std::filesystem::canonical(q).string();
  struct Case {
    const char* what;
    std::string mask;
    std::vector<std::string> excludes;
    int status;
    std::string err;
  };
  const std::vector<Case> cases{
      {"an absolute mask", q + "/*.tmp", {"--exclude=" + q + "/keep.tmp", "--exclude=" + q + "/sub"}, 0, ""},
      {"a relative mask, the canonical path", "q/*.tmp",
       {"--exclude", canonicalQ + "/keep.tmp", "--exclude=" + canonicalQ + "/sub"}, 0, ""},
      {"outside", q + "/*.tmp", {"--exclude=/keep.tmp"}, 1,
       "vorlix: --exclude=/keep.tmp: not below the mask's directory " + q +
           "\nTry 'vorlix --help' for more information.\n"},
      {"a '..' component", "q/*.tmp", {"--exclude=../q/keep.tmp"}, 1,
       "vorlix: --exclude=../q/keep.tmp: not below the mask's directory q\n"
       "Try 'vorlix --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> params{"-y", "-r"};
    params.insert(params.end(), c.excludes.begin(), c.excludes.end());
    // The files are 100 days old and the limit is 30, so keep.tmp and sub/s.tmp stay because of
    // the exclusions or the refusal, not their age.
    params.insert(params.end(), {c.mask, "30", "A"});
    const ProcessResult r = Vorlix(dir, params);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(dir.Exists("q/keep.tmp"));
    EXPECT_TRUE(dir.Exists("q/sub/s.tmp"));
    EXPECT_EQ(dir.Exists("q/gone.tmp"), c.status != 0);
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << "refused before anything is shown";
    }
    // A successful run has deleted this file. Without a new one the next successful case would
    // pass its check even if it deleted nothing, and a refused case would fail for want of the
    // file.
    dir.AddFile("q/gone.tmp", 1, 100);
  }
}

}  // namespace
}  // namespace vorlix::testsupport
