// The entry form: the three values of the command line edited on a
// full-screen form, then the same warning, scan and report. Building the
// form and the run after it are apart, so that each can be driven alone.
#include <algorithm>
#include <string>

#include "common/ProgramEnd.h"
#include "common/platform/FilePattern.h"
#include "common/text/Cp437.h"
#include "common/text/TextHelpers.h"
#include "forms/FormKeys.h"
#include "purge/CutoffLine.h"
#include "purge/ExcludedPaths.h"
#include "purge/PurgeProgram.h"
#include "screen/gets/GetEntry.h"

namespace vorlix {
namespace {

// A text centred in blanks to a width.
std::string Centred(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  const std::size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(width - text.size() - left, ' ');
}

}  // namespace

bool PurgeProgram::SearchValueAcceptable(std::string_view text) {
  return (rt_.dates.DateValid(text) && TrimRight(text).size() == 10) || IsPlainDays(text);
}

void PurgeProgram::MaskValid() {
  GetState& f = rt_.form;
  if (!TrimRight(*f.SGEditText).empty()) {
    f.SGValid = true;
    return;
  }
  f.SGValid = false;
  Speaker& speaker = rt_.platform.speaker;
  speaker.Sound(600);
  speaker.Delay(10);
  speaker.NoSound();
  speaker.Delay(15);
  speaker.Sound(400);
  speaker.Delay(10);
  speaker.NoSound();
  speaker.Delay(10);
}

void PurgeProgram::SearchDateValid() {
  GetState& f = rt_.form;
  f.SGValid = SearchValueAcceptable(*f.SGEditText);
  if (!f.SGValid) {
    Speaker& speaker = rt_.platform.speaker;
    speaker.Sound(100);
    speaker.Delay(20);
    speaker.NoSound();
  }
}

void PurgeProgram::EntryFormMode() {
  const TextScreen& screen = rt_.console.Screen();
  if (screen.DisplayColumns() < FormColumns || screen.DisplayRows() < FormRows) {
    // A form, a question or a report that cannot be seen is no use: said
    // where the output of a command-line run would go, in short lines.
    rt_.console.WriteLine("The entry form needs a terminal");
    rt_.console.WriteLine("of at least " + std::to_string(FormColumns) + " columns and " + std::to_string(FormRows) +
                          " rows.");
    End(1);
  }
  BuildEntryForm();
  // A paste fills the fields as typed keys would; what is left of it when
  // the form ends answers nothing after it.
  rt_.keyboard.PastesAreKeys(true);
  rt_.editor.ReadGets();
  rt_.keyboard.PastesAreKeys(false);
  AfterEntryForm();
}

void PurgeProgram::BuildEntryForm() {
  ScreenLibrary& screen = rt_.screen;
  GetDefinitions& gets = rt_.gets;

  rt_.console.ClearWindow();
  ProcessFlag = 'Y';
  screen.SetColors(14, 0, 7, 0);
  screen.DrawBox(1, 1, 79, 7, 0x45, " VORLIX V " + std::string(Version) + " ");
  screen.SetColors(15, 0, 7, 0);
  screen.SayAt(2, 2, Centred(Notice, 77));
  screen.SetColors(7, 0, 0, 7);
  gets.SayGet(2, 3, "Enter The File Mask: ", StringVar(FileMask), _STRING, 12, 0);
  gets.SetValid([this] { MaskValid(); });
  gets.SayGet(2, 4, "Enter The Search Date (Or Number Of Days): ", StringVar(SearchDate), _STRING, 10, 0);
  gets.PICTURE("@K XXXXXXXXXX");
  gets.SetValid([this] { SearchDateValid(); });
  gets.SayGet(2, 5, "Ask Before Deleting Files? (Y or N) ", StringVar(ProcessFlag), _STRING, 1, 0);
  gets.PICTURE("Y");
  screen.PushColors();
  screen.SetColors(1, 7, 7, 0);
  screen.SayAt(2, 6, "         Enter = Next Field   PgDn = Accept All Fields   Esc = Abort         ");
  screen.PopColors();
}

void PurgeProgram::AfterEntryForm() {
  Console& out = rt_.console;
  // A signal while the form waited for a key ends the program: nothing was
  // done, and the notice goes below the form, as Esc's line does.
  if (run_.StopSignal() != 0) {
    out.MoveCursor(1, 8);
    EndStopped();
  }
  if (rt_.form.SGLastKey == form_keys::Esc) {
    out.MoveCursor(1, 8);
    out.WriteLine("Program Terminated (Escape Key Was Pressed)");
    End(1);
  }
  CutoffIsDate = rt_.dates.DateValid(SearchDate);
  // Rows 8-24 below the form; on a shorter terminal the window ends on its
  // last row, so that every question and the report are seen.
  out.SetWindow(1, 8, 80, std::clamp(out.Screen().DisplayRows(), FormRows, 24));
  // A way out of the form that skips the field checks could leave a value
  // that is neither a ten-character date nor a plain number: its key would
  // not be the date shown, or its number 0 would select every file.
  if (!SearchValueAcceptable(SearchDate) || (CutoffIsDate && !LaidOutAsDate(TrimRight(SearchDate))))
    DateFormatError();

  // Patterns that name paths, placed below the mask's directory, or refused
  // before anything is asked or deleted.
  const std::string directory = SplitMask(Cp437TextToUtf8(TrimRight(FileMask))).directory;
  PlacedExclusions placed =
      PlaceExclusions(Options.excludes, directory, rt_.platform.files.CanonicalPath(directory));
  if (!placed.error.empty()) {
    WriteScanNotice(placed.error);
    End(1);
  }
  Options.excludes = std::move(placed.patterns);

  // A dry run (-n) deletes nothing, so it neither warns nor asks.
  if (ProcessFlag == "N" && !Options.dryRun) {
    const std::string dateLine =
        CutoffLine(CutoffIsDate, CutoffIsDate ? SearchDate : TrimRight(SearchDate), cutoff_wording::EntryForm);
    WarningAndConfirmation(Cp437TextToUtf8(TrimRight(FileMask)), dateLine);
  }
  if (CutoffIsDate) SearchDate = DateKeyOf(SearchDate);
  AskEachFile = ProcessFlag != "N";
  // The form holds the mask in code page 437, as typed and shown; the file
  // system's names are UTF-8.
  ScanFiles(Cp437TextToUtf8(TrimRight(FileMask)), SearchDate, AskEachFile);
  FinalReport();
}

}  // namespace vorlix
