// The status a run ends with when something was left unsearched or nothing
// matched, on the in-memory platform: the code of the first failure in the
// walk's order (3 a directory missing or past the depth limit, 5 one that
// cannot be read or searched, 4 no descriptor, a file kept by -k), a halt's
// own code, 1 when no file matched, and the dry run the same every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/PurgeRig.h"

namespace vorlix {
namespace {

// Checks the exit status of a purge over a table of small in-memory trees. Each case fills a tree,
// and the loop at the end runs it as a real run and as a dry run, expecting the same status from
// both. Young adds a file dated 20 December 2026, later than the cutoff 12/31/2000 passed to the
// runs, so it is no match; Old, from the base rig, supplies the files that are.
struct Rig : testsupport::PurgeRig {
  void Young(const std::string& directory, const std::string& name) {
    files.AddFile(directory, MemoryFile{name, 1, 2026, 12, 20});
  }
};

TEST(RunStatus, TheFirstFailureInTheWalksOrderGivesTheStatus) {
  struct Case {
    const char* what;
    bool recursive;
    bool keepGoing;
    std::string mask;
    // Called with a new rig just before the run, so that a case states its files and failures in
    // one place.
    std::function<void(Rig&)> tree;
    int status;
  };
  // The lambdas that use this hold it by reference; they run in the loop below, while it is still
  // in scope.
  const SearchError denied{"Permission denied", 5};
  const std::vector<Case> cases{
      {"a completed run", false, false, "*.tmp", [](Rig& r) { r.Old(".", "a.tmp"); }, 0},
      {"a missing directory", false, false, "gone/*.tmp", [](Rig& r) { r.Old(".", "a.tmp"); },
       error_code::PathNotFound},
      {"a directory that cannot be read", false, false, "locked/*.tmp",
       [&](Rig& r) {
         r.Old("locked", "a.tmp");
         r.files.FailingDirectories["locked"] = denied;
       },
       error_code::AccessDenied},
      {"an unsafe link on the path", false, false, "cache/*.tmp",
       [](Rig& r) {
         r.Old("cache", "a.tmp");
         r.files.FailingDirectories["cache"] = SearchError{"unsafe link cache (owned by alice)", 5};
       },
       error_code::AccessDenied},
      {"a failure the system gave no code for", false, false, "odd/*.tmp",
       [](Rig& r) { r.files.FailingDirectories["odd"] = SearchError{"Some reason", 0}; }, error_code::AccessDenied},
      {"no file old enough", false, false, "*.tmp", [](Rig& r) { r.Young(".", "a.tmp"); }, 1},
      {"no file old enough among the first 10,000", false, false, "*.tmp",
       [](Rig& r) {
         // f00001 to f10000 are too young and f10001 to f10050 old enough, yet the status expected
         // is 1. The zero padding makes name order equal number order, so the old files come last
         // either way.
         for (int i = 1; i <= 10050; ++i) {
           char name[16];
           std::snprintf(name, sizeof name, "f%05d.tmp", i);
           if (i <= 10000) r.Young(".", name);
           else r.Old(".", name);
         }
       },
       1},
      {"-r: a subdirectory that cannot be searched", true, false, "*.tmp",
       [&](Rig& r) {
         r.Old(".", "a.tmp");
         r.Old("b", "b.tmp");
         r.Old("c", "c.tmp");
         r.files.FailingDirectories["b"] = denied;
       },
       error_code::AccessDenied},
      {"-r: no descriptor left for a subdirectory", true, false, "*.tmp",
       [](Rig& r) {
         r.Old(".", "a.tmp");
         r.files.AddDirectory("b");
         // The status expected is this error's own code, 4, not the 5 of a denied directory.
         r.files.FailingDirectories["b"] = SearchError{"Too many open files", 4};
       },
       4},
      {"-r: directories past the depth limit", true, false, "*.tmp",
       [](Rig& r) {
         std::string path = "d";
         // The path grows after each file is added: level 1 is d, level 3 is d/d/d, and the last
         // file lies MaxDepth + 1 directories down.
         for (int level = 1; level <= PurgeProgram::MaxDepth + 1; ++level, path += "/d") r.Old(path, "f.tmp");
       },
       error_code::PathNotFound},
      {"-r: no file old enough, and a subdirectory not searched", true, false, "*.tmp",
       [&](Rig& r) {
         // A young file alone gives 1; the failure in b takes precedence over that.
         r.Young(".", "a.tmp");
         r.files.AddDirectory("b");
         r.files.FailingDirectories["b"] = denied;
       },
       error_code::AccessDenied},
      {"-r: no file at all, and a subdirectory not searched", true, false, "*.tmp",
       [&](Rig& r) {
         // No file is added to the top directory here, so it must be added itself or it would
         // count as missing.
         r.files.AddDirectory(".");
         r.files.AddDirectory("b");
         r.files.FailingDirectories["b"] = denied;
       },
       error_code::AccessDenied},
      {"-r -k: a refusal before a directory not searched keeps its code", true, true, "*.tmp",
       [&](Rig& r) {
         r.Old(".", "a.tmp");
         // The top directory's file is refused before the walk reaches b, so with -k the refusal
         // is the first failure.
         r.files.DeleteFailures["a.tmp"] = error_code::SharingViolation;
         r.Old("b", "b.tmp");
         r.files.FailingDirectories["b"] = denied;
       },
       error_code::SharingViolation},
      {"-r -k: a directory not searched before a refusal", true, true, "*.tmp",
       [&](Rig& r) {
         r.files.AddDirectory(".");
         r.Old("a", "a.tmp");
         r.files.FailingDirectories["a"] = denied;
         r.Old("b", "b.tmp");
         r.files.DeleteFailures["b.tmp"] = error_code::SharingViolation;
       },
       error_code::AccessDenied},
      {"-r: a halt after a directory not searched has its own code", true, false, "*.tmp",
       [&](Rig& r) {
         r.files.AddDirectory(".");
         r.Old("a", "a.tmp");
         r.files.FailingDirectories["a"] = denied;
         r.Old("b", "b.tmp");
         // Same tree as the case above but without -k: the refusal now halts the run, and its code
         // replaces the earlier one from a.
         r.files.DeleteFailures["b.tmp"] = error_code::SharingViolation;
       },
       error_code::SharingViolation},
  };
  for (const Case& c : cases) {
    // For the refused deletions this means that a dry run must report the refusal without deleting
    // anything.
    for (const bool dry : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dry ? ", dry run" : ""));
      // A real run deletes files and uses up the key, so nothing is carried over to the dry run.
      Rig rig;
      c.tree(rig);
      // Answers the warning that flag A brings up; a dry run leaves it unread.
      rig.keys.Type("Y");
      RunOptions options;
      options.recursive = c.recursive;
      options.keepGoing = c.keepGoing;
      options.dryRun = dry;
      EXPECT_EQ(rig.Run(options, {c.mask, "12/31/2000", "A"}), c.status);
    }
  }
}

}  // namespace
}  // namespace vorlix
