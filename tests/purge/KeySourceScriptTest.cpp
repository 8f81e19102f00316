// Answers written in advance on a pipe: an Esc among them is Esc, and the
// byte after it a key of its own, so a script's Esc stops the run where it
// stands and never joins the next line's answer.
#include <gtest/gtest.h>

#include <string>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

void AddOldFiles(TempDir& dir) {
  for (const char* name : {"f1.tmp", "f2.tmp", "f3.tmp"}) dir.AddFile(name, 10, 100);
}

TEST(KeySourceScript, AnEscStopsTheQuestionsWhereItStands) {
  struct Case {
    const char* what;
    std::string keys;
    int filesLeft;
  };
  const Case cases[] = {
      {"Esc and its line feed", "y\n\x1b\ny\ny\n", 2},
      {"Esc before a letter", "y\x1by\ny\n", 2},
      {"Esc before an unknown sequence's start", "\x1b[99~y\ny\ny\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    AddOldFiles(dir);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "M"}, c.keys);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Program terminated (Escape Key Was Pressed)"), std::string::npos) << r.out;
    EXPECT_EQ(static_cast<int>(dir.Names().size()), c.filesLeft) << r.out;
  }
}

TEST(KeySourceScript, AnEscBeforeYDoesNotConfirm) {
  TempDir dir;
  AddOldFiles(dir);
  const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "A"}, "\x1b\nY");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(Y or N) No"), std::string::npos) << r.out;
  EXPECT_EQ(dir.Names().size(), 3u);
}

}  // namespace
}  // namespace vorlix::testsupport
