// The command line through pipes: the parameter checks and their screens, the
// warning and its confirmation, and the exit codes.
#include <gtest/gtest.h>

#include "purge/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

const std::string kDateFormatError = Lines({
    "",
    "             Date Format ERROR!",
    "  The second parameter to VORLIX.EXE MUST be a date",
    "  With the format MM/DD/YYYY, or an integer value indicating",
    "  the number of days files should be retained.  Any files this",
    "  number of days old, or older, will be selected for deletion.",
    "",
    "  Examples:  VORLIX *.EXE 12/12/1982 M",
    "             VORLIX *.COM 35 A",
});

const std::string kFlagError = Lines({
    "",
    "             Auto Process Flag ERROR!",
    "  The third parameter specifies whether you want",
    "  [A]utomatic processing or [M]anual processing.  This",
    "  Parameter MUST be specified and will determine if",
    "  You will be prompted before deleting a file or not.",
    "  Valid choices are: M (Manual/Prompted) or A (Automatic/",
    "  Non-Prompted)",
    "",
    "  Example:  VORLIX *.EXE 12/12/1982 M",
});

const std::string kUsage = Lines({
    "                           VORLIX.EXE 1.32E (English)",
    "         Copyright (c) The VORLIX Developers",
    "                             Report problems to the VORLIX developers",
    "",
    "  VORLIX.EXE MUST HAVE THREE (3) PARAMETERS!",
    "       The file name or skeleton, The date or number of days, and",
    "       The Automatic/Manual Flag",
    "",
    "       Example: VORLIX *.com 12/12/1979 A",
    "                VORLIX *.txt 45 M",
    "",
    "  The program will delete all matching files with a date EQUAL TO or",
    "  OLDER THAN the date given for the second parameter.  IF AN INTEGER",
    "  IS SPECIFIED, THE PROGRAM WILL LOOK FOR MATCHING FILES EQUAL TO OR",
    "  OLDER THAN THE NUMBER OF DAYS SPECIFIED.",
    "",
    "  The third parameter is the Auto/Manual Flag.  M Signals VORLIX To",
    "  PROMPT You Before deleting each file.  When Asked If You Wand To",
    "  Delete The File, You Should Press Y For YES Or N For NO.",
    "  If You Specify A for Automatic, You Will NOT Be Prompted, The Files",
    "  Will Be ERASED Automatically!",
    std::string(52, '*'),
    "  Use NO parameters for menu driven operation.",
});

TEST(CommandLine, AWrongParameterCountShowsTheUsageScreen) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 100);
  for (const auto& params : std::vector<std::vector<std::string>>{
           {"*.tmp"}, {"*.tmp", "30"}, {"*.tmp", "30", "A", "extra"}}) {
    SCOPED_TRACE(params.size());
    const ProcessResult r = Vorlix(dir, params, "Y");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kUsage);
    EXPECT_TRUE(dir.Exists("old.tmp"));
  }
}

TEST(CommandLine, ASecondParameterThatIsNeitherADateNorAPlainNumberIsRefused) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 100);
  for (const std::string p2 : {"12/12/82", "1/2/1982", "02/30/1982", "13/01/1982", "00/10/1982", "035", "+35", "0",
                               "35X", "word", "1,000", "-0", "2/28/19999", "12/31/19999", "99999999999", ""}) {
    SCOPED_TRACE(p2);
    // A bad flag as well: the date is checked first.
    const ProcessResult r = Vorlix(dir, {"*.tmp", p2, "x"}, "Y");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kDateFormatError);
  }
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(CommandLine, DatesAndNumbersOfDaysThatAreAccepted) {
  TempDir dir;  // empty: an accepted run ends with "No Files!"
  for (const std::string p2 : {"12/12/1982", "12-12-1982", "12.12.1982", "35", "-5", "40000", "1"}) {
    SCOPED_TRACE(p2);
    const ProcessResult r = Vorlix(dir, {"*.tmp", p2, "M"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Lines({kVersionLine, "No Files!"}));
  }
}

TEST(CommandLine, AFlagOtherThanAOrMIsRefused) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 100);
  for (const std::string flag : {"a", "m", "AM", "", "Y"}) {
    SCOPED_TRACE(flag);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", flag}, "Y");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kFlagError);
  }
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(CommandLine, TheWarningShowsTheDateAsTyped) {
  TempDir dir;
  const ProcessResult r = Vorlix(dir, {"*.EXE", "12/12/1982", "A"}, "n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({kVersionLine, "", "WARNING:", "You are about to delete ALL files matching \"*.EXE\" and",
                          "Which were created or last modified ON or BEFORE 12/12/1982!",
                          "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) No", "Program halted at user request!"}));
}

TEST(CommandLine, OnlyYConfirmsAnAutomaticRun) {
  struct Case {
    std::string keys;
    bool confirmed;
  };
  for (const Case& c : std::vector<Case>{{"Y", true}, {"y", true}, {"n", false}, {"N", false}, {"\x1b", false},
                                         {"", false}, {"\r", false}, {"\nY", true}}) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    dir.AddFile("old.tmp", 3, 100);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "A"}, c.keys);
    const std::string head = Lines({kVersionLine, "", "WARNING:", "You are about to delete ALL files matching \"*.tmp\" and",
                                    "Which were created of last modified 30 or more days ago!"});
    if (c.confirmed) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, head + Lines({"ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes",
                                     "Total Matches Found: 1   Total Files Erased: 1", "Total Space Freed: 3 Bytes"}));
      EXPECT_FALSE(dir.Exists("old.tmp"));
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, head + Lines({"ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) No", "Program halted at user request!"}));
      EXPECT_TRUE(dir.Exists("old.tmp"));
    }
  }
}

}  // namespace
}  // namespace vorlix::testsupport
