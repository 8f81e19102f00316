// The command line through pipes: the parameter checks and their screens, the
// warning and its confirmation, and the exit codes.
#include <gtest/gtest.h>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

// Compared with the whole standard output, so every blank counts, and no version line may come
// before it.
const std::string DateFormatError = Lines({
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

const std::string FlagError = Lines({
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

// The expected output for a wrong number of parameters, compared in full; the same test also holds
// each line below 80 columns.
const std::string Usage = Lines({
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

TEST(CommandLine, AWrongParameterCountShowsTheUsageScreenAndTheOptionsAnswerOnStandardOutput) {
  struct Case {
    std::vector<std::string> params;
    int status;
    std::string out;
    // Cases that give only three values leave this false and compare the whole output; --help sets
    // it, so the rest of its text may change without breaking the test.
    bool firstLineOnly = false;
  };
  TempDir dir;
  // Old enough for the 30 days in the cases, and "Y" is waiting on the input, so a run that went
  // on past the parameter check could erase it.
  dir.AddFile("old.tmp", 3, 100);
  for (const Case& c : std::vector<Case>{
           {{"*.tmp"}, 1, Usage},
           {{"*.tmp", "30"}, 1, Usage},
           {{"*.tmp", "30", "A", "extra"}, 1, Usage},
           {{"--help"}, 0, "Usage: vorlix MASK DATE-OR-DAYS FLAG\n", true},
           {{"--version"}, 0, "vorlix 1.32E\n"},
           {{"--help", "--version"}, 1, Usage},
       }) {
    SCOPED_TRACE(c.params[0] + " (" + std::to_string(c.params.size()) + ")");
    const ProcessResult r = Vorlix(dir, c.params, "Y");
    EXPECT_EQ(r.status, c.status);
    // The newline belongs to the compared part. Output without any newline gives npos + 1, which
    // is 0, so an empty string is compared and the check fails.
    EXPECT_EQ(c.firstLineOnly ? r.out.substr(0, r.out.find('\n') + 1) : r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(dir.Exists("old.tmp"));
    // Every line fits a terminal of 80 columns.
    std::size_t start = 0;
    // The newline is not counted, so a line may have up to 79 characters. Text after the last
    // newline is not measured.
    for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LT(end - start, 80u) << r.out.substr(start, end - start);
  }
}

TEST(CommandLine, ASecondParameterThatIsNeitherADateNorAPlainNumberIsRefused) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 100);
  // Length alone does not make a date: "2/28/19999" has ten characters but a month of one digit.
  // 02/30, month 13 and month 00 have the right shape but name no day of the calendar. Among the
  // numbers, a leading zero, a plus sign, zero itself and trailing letters are refused, as is one
  // of eleven digits.
  for (const std::string p2 : {"12/12/82", "1/2/1982", "02/30/1982", "13/01/1982", "00/10/1982", "035", "+35", "0",
                               "35X", "word", "1,000", "-0", "2/28/19999", "12/12/82XYZ", "1/2/1982XYZ",
                               "99999999999", ""}) {
    SCOPED_TRACE(p2);
    // A bad flag as well: the date is checked first.
    const ProcessResult r = Vorlix(dir, {"*.tmp", p2, "x"}, "Y");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, DateFormatError);
  }
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(CommandLine, DatesAndNumbersOfDaysThatAreAccepted) {
  // Two files a day apart; the questions show which of them the cut-off
  // selects (each is answered No).
  TempDir dir;
  // The age of 0 given here is replaced by SetDate below. The sizes differ, 1 and 2 bytes, so that
  // the questions can be told apart.
  dir.AddFile("a.tmp", 1, 0);
  dir.AddFile("b.tmp", 2, 0);
  dir.SetDate("a.tmp", 1982, 12, 13);
  dir.SetDate("b.tmp", 1982, 12, 12);
  const std::string askA = "Erase a.tmp [12/13/1982] ? No    (1)";
  // The number in brackets is the file's size, not a running count: b.tmp shows 2 even when it is
  // the only file asked about.
  const std::string askB = "Erase b.tmp [12/12/1982] ? No    (2)";
  // A cut-off of 12/12/1982 takes b.tmp, dated that very day, and leaves a.tmp, dated one day
  // later.
  const std::string onlyB = Lines({VersionLine, askB, "Total Matches Found: 1   Total Files Erased: 0",
                                   "Total Space Freed: 0 Bytes"});
  const std::string both = Lines({VersionLine, askA, askB, "Total Matches Found: 2   Total Files Erased: 0",
                                  "Total Space Freed: 0 Bytes"});
  struct Case {
    std::string p2;
    int status;
    std::string out;
  };
  // "-5" is accepted here although "-0" is refused above. The last case counts on a cut-off 32767
  // days back, nearly 90 years, lying before both files; that holds until 2072.
  for (const Case& c : std::vector<Case>{
           {"12/12/1982", 0, onlyB},
           {"12-12-1982", 0, onlyB},
           {"12.12.1982", 0, onlyB},
           {"12/12/1982XYZ", 0, onlyB},  // what follows the tenth character is ignored
           {"12/31/19999", 0, both},     // read as 12/31/1999
           {"35", 0, both},
           {"-5", 0, both},
           {"1", 0, both},
           {"40000", 1, Lines({VersionLine, "No Matching Files Found!"})},  // 32767 days
       }) {
    SCOPED_TRACE(c.p2);
    // One No for each question that may come; where only b.tmp is asked about, the second is left
    // over. Status 0 needs a match, not an erased file.
    const ProcessResult r = Vorlix(dir, {"*.tmp", c.p2, "M"}, "nn");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(CommandLine, AFlagOtherThanAOrMIsRefused) {
  TempDir dir;
  dir.AddFile("old.tmp", 3, 100);
  // The flag must be exactly one capital letter: lower case is refused on the command line, and so
  // is "AM", though it begins with a valid one. The "30" passes the date check, so the flag check
  // is what answers.
  for (const std::string flag : {"a", "m", "AM", "", "Y"}) {
    SCOPED_TRACE(flag);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", flag}, "Y");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, FlagError);
  }
  EXPECT_TRUE(dir.Exists("old.tmp"));
}

TEST(CommandLine, TheWarningShowsTheDateAsTyped) {
  TempDir dir;
  // The directory is empty, yet the warning is shown and the No ends the run: the question comes
  // before any report about matches.
  const ProcessResult r = Vorlix(dir, {"*.EXE", "12/12/1982", "A"}, "n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({VersionLine, "", "WARNING:", "You are about to delete ALL files matching \"*.EXE\" and",
                          "Which were created or last modified ON or BEFORE 12/12/1982!",
                          "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) No", "Program halted at user request!"}));
}

TEST(CommandLine, OnlyYConfirmsAnAutomaticRun) {
  struct Case {
    std::string keys;
    bool confirmed;
  };
  // Esc, Enter as a carriage return and the end of input all count as No. A newline does not
  // answer the question; it is passed over, and the Y after it confirms.
  for (const Case& c : std::vector<Case>{{"Y", true}, {"y", true}, {"n", false}, {"N", false}, {"\x1b", false},
                                         {"", false}, {"\r", false}, {"\nY", true}}) {
    SCOPED_TRACE(c.keys);
    // A new directory for each case, because a confirmed run erases the file.
    TempDir dir;
    dir.AddFile("old.tmp", 3, 100);
    const ProcessResult r = Vorlix(dir, {"*.tmp", "30", "A"}, c.keys);
    // The part shown before the answer is the same for both outcomes. For a number of days the
    // warning names the days as typed instead of a date.
    const std::string head = Lines({VersionLine, "", "WARNING:", "You are about to delete ALL files matching \"*.tmp\" and",
                                    "Which were created of last modified 30 or more days ago!"});
    if (c.confirmed) {
      EXPECT_EQ(r.status, 0);
      // One match of 3 bytes, the size given to AddFile; no question is asked for the file itself.
      EXPECT_EQ(r.out, head + Lines({"ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes",
                                     "Total Matches Found: 1   Total Files Erased: 1", "Total Space Freed: 3 Bytes"}));
      EXPECT_FALSE(dir.Exists("old.tmp"));
    } else {
      // Status 1 is also what refused parameters give, so the text below is needed to show that
      // the run stopped at the question.
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, head + Lines({"ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) No", "Program halted at user request!"}));
      EXPECT_TRUE(dir.Exists("old.tmp"));
    }
  }
}

}  // namespace
}  // namespace vorlix::testsupport
