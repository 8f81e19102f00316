// The start of the purge utility: its defaults, the choice of mode by the
// parameter count, the checks of the command line with their screens, and the
// warning with its confirmation before an automatic run.
#include <string>

#include "common/ProgramEnd.h"
#include "common/text/Cp437.h"
#include "common/text/TextHelpers.h"
#include "purge/CutoffLine.h"
#include "purge/PurgeProgram.h"

namespace vorlix {

void PurgeProgram::End(int status) { throw ProgramEnd{status}; }

void PurgeProgram::WriteLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) rt_.console.WriteLine(line);
}

void PurgeProgram::Main(const Parameters& parameters) {
  SetDefaults();
  if (parameters.size() == 3) {
    CommandLineMode(parameters);
  } else if (parameters.empty()) {
    EntryFormMode();
  } else {
    UsageScreen();
  }
}

void PurgeProgram::SetDefaults() {
  rt_.dates.CenturyOn();
  rt_.dates.DateFormat = date_format::MonthDayYear;
  rt_.editor.AllowEscape();  // Esc may end the entry form
  MatchesFound = 0;
  FilesErased = 0;
  FileMask = "*.*" + std::string(9, ' ');
  SearchDate = rt_.dates.DateToday();
  ProcessFlag = 'M';
  CutoffIsDate = false;
}

bool PurgeProgram::LaidOutAsDate(std::string_view t) {
  if (t.size() < 10) return false;
  auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  const char sep = t[2];
  if (sep != '/' && sep != '.' && sep != '-') return false;
  if (t[5] != sep) return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (!digit(i)) return false;
  return true;
}

std::string PurgeProgram::DateKeyOf(std::string_view date) {
  std::string key(date.substr(6, 4));
  key += date.substr(0, 2);
  key += date.substr(3, 2);
  return key;
}

bool PurgeProgram::IsPlainDays(std::string_view text) const {
  const std::int16_t n = TextToInt(text, rt_.text.DecimalPoint);
  return n != 0 && TrimRight(IntToText(n, 0)).size() == TrimRight(text).size();
}

void PurgeProgram::CommandLineMode(const Parameters& parameters) {
  const std::string& p2 = parameters[1];
  const std::string& p3 = parameters[2];
  FileMask = parameters[0];
  ProcessFlag = p3;
  AskEachFile = (p3 != "A");

  if (rt_.dates.DateValid(p2) && p2.size() >= 10) {
    // The key is cut from the first ten characters; what follows them is
    // ignored. First ten characters that are not MM/DD/YYYY (a short field,
    // a longer year) would give a key that is not the date: refused.
    if (!LaidOutAsDate(p2)) DateFormatError();
    SearchDate = DateKeyOf(p2);
    CutoffIsDate = true;
  } else {
    if (!IsPlainDays(p2)) DateFormatError();
    SearchDate = p2;
  }

  if (p3.size() != 1 || (p3 != "A" && p3 != "M")) FlagError();

  rt_.console.WriteLine("VORLIX Version " + std::string(Version) + "  " + std::string(Notice));

  // A dry run deletes nothing, so it neither warns nor asks.
  if (!AskEachFile && !Options.dryRun) {
    rt_.console.WriteLine();
    const std::string shownDate = Utf8ToCp437(p2);
    const std::string dateLine = CutoffLine(rt_.dates.DateValid(p2), shownDate, cutoff_wording::CommandLine);
    WarningAndConfirmation(FileMask, dateLine);
  }

  ScanFiles(TrimRight(FileMask), SearchDate, AskEachFile);
  FinalReport();
}

void PurgeProgram::WarningAndConfirmation(std::string_view maskShown, std::string_view dateLine) {
  Console& out = rt_.console;
  out.WriteLine("WARNING:");
  out.Write("You are about to delete ALL files matching \"");
  out.WriteName(maskShown);  // as typed, never obeyed
  out.WriteLine("\" and");
  out.WriteLine(dateLine);
  // Only a key pressed once the question is shown may confirm: keys typed
  // ahead on a terminal go, just before it is written (answers from a pipe
  // stay).
  rt_.keyboard.DiscardWaiting();
  out.Write("ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) ");
  // -y answers for the user, without a key: the log shows the question and
  // its answer.
  if (Options.yes) {
    out.WriteLine("Yes");
    return;
  }
  const std::uint8_t key = rt_.keyboard.GetKey();
  // A signal while the question waited ends the program: nothing was done.
  if (run_.StopSignal() != 0) {
    out.WriteLine();
    EndStopped();
  }
  if (UpperCase(key) == 'Y') {
    out.WriteLine("Yes");
    return;
  }
  out.WriteLine("No");
  out.WriteLine("Program halted at user request!");
  End(1);
}

void PurgeProgram::DateFormatError() {
  WriteLines({"",
              "             Date Format ERROR!",
              "  The second parameter to VORLIX.EXE MUST be a date",
              "  With the format MM/DD/YYYY, or an integer value indicating",
              "  the number of days files should be retained.  Any files this",
              "  number of days old, or older, will be selected for deletion.",
              "",
              "  Examples:  VORLIX *.EXE 12/12/1982 M",
              "             VORLIX *.COM 35 A"});
  End(1);
}

void PurgeProgram::FlagError() {
  WriteLines({"",
              "             Auto Process Flag ERROR!",
              "  The third parameter specifies whether you want",
              "  [A]utomatic processing or [M]anual processing.  This",
              "  Parameter MUST be specified and will determine if",
              "  You will be prompted before deleting a file or not.",
              "  Valid choices are: M (Manual/Prompted) or A (Automatic/",
              "  Non-Prompted)",
              "",
              "  Example:  VORLIX *.EXE 12/12/1982 M"});
  End(1);
}

void PurgeProgram::UsageScreen() {
  Console& out = rt_.console;
  out.ClearWindow();
  const std::uint8_t background = out.Attribute() & 0x70;
  out.SetAttribute(static_cast<std::uint8_t>(background | 14));
  WriteLines({"                           VORLIX.EXE " + std::string(Version) + " (English)",
              std::string(9, ' ') + std::string(Notice), std::string(29, ' ') + std::string(Contact)});
  out.SetAttribute(static_cast<std::uint8_t>(background | 7));
  WriteLines({"",
              "  VORLIX.EXE MUST HAVE THREE (3) PARAMETERS!",
              "       The file name or skeleton, The date or number of days, and",
              "       The Automatic/Manual Flag",
              "",
              "       Example: VORLIX *.com 12/12/1979 A   ",
              "                VORLIX *.txt 45 M           ",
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
              "  Use NO parameters for menu driven operation."});
  rt_.platform.speaker.Sound(50);
  rt_.platform.speaker.Delay(20);
  rt_.platform.speaker.NoSound();
  End(1);
}

}  // namespace vorlix
