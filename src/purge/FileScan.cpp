// The file scan: the directory search for the mask, the age test of each
// entry, the per-file handling (automatic or with a question, and as the
// run's options change it), the erase, the totals, and the notice when the
// entry limit cut the search.
#include <charconv>
#include <cstring>
#include <functional>
#include <string>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorCodes.h"
#include "common/errors/ErrorMessages.h"
#include "common/keyboard/KeyCodes.h"
#include "common/platform/FilePattern.h"
#include "common/text/Cp437.h"
#include "common/text/TextHelpers.h"
#include "files/EraseFile.h"
#include "purge/EntryCursor.h"
#include "purge/PurgeProgram.h"

namespace vorlix {

std::string PurgeProgram::EntryDateKey(const FoundFile& file) {
  return ZeroPadded(file.year, 4) + ZeroPadded(file.month, 2) + ZeroPadded(file.day, 2);
}

std::string PurgeProgram::EntryDateText(const FoundFile& file) {
  return ZeroPadded(file.month, 2) + "/" + ZeroPadded(file.day, 2) + "/" + ZeroPadded(file.year, 4);
}

bool PurgeProgram::Matches(const FoundFile& file) const {
  // A date text holds at most four-digit years: a file dated after the year
  // 9999 is newer than every cut-off, and must not be read as year 1000.
  if (file.year > 9999) return false;
  if (CutoffIsDate) {
    // The key is built in place for the dates it can hold; it is the same
    // text as EntryDateKey's.
    if (file.year >= 0 && file.month >= 0 && file.month <= 99 && file.day >= 0 && file.day <= 99) {
      char key[8];
      int year = file.year;
      for (int i = 3; i >= 0; --i, year /= 10) key[i] = static_cast<char>('0' + year % 10);
      key[4] = static_cast<char>('0' + file.month / 10);
      key[5] = static_cast<char>('0' + file.month % 10);
      key[6] = static_cast<char>('0' + file.day / 10);
      key[7] = static_cast<char>('0' + file.day % 10);
      return std::string_view(key, sizeof key) <= cutoffKey_;
    }
    return EntryDateKey(file) <= cutoffKey_;
  }
  // The entry's date moved on by the number of days must not be after
  // today. Today is read for every entry, so a run that passes midnight
  // judges the later entries by the new day.
  const DayNumber moved = DateToDayNumber(DateParts{static_cast<std::int16_t>(file.year),
                                                    static_cast<std::uint8_t>(file.month),
                                                    static_cast<std::uint8_t>(file.day)}) +
                          cutoffDays_;
  // Moved past the year 9999 the date text would lose its fifth year digit
  // and look old: such a file is younger than the cut-off.
  if (moved > LastDayOfYear9999) return false;
  const LocalDateTime now = ReadClock();
  return moved <= DateToDayNumber(DateParts{static_cast<std::int16_t>(now.year), static_cast<std::uint8_t>(now.month),
                                            static_cast<std::uint8_t>(now.day)});
}

LocalDateTime PurgeProgram::ReadClock() const {
  if (!clockShared_) return rt_.platform.clock.Now();
  // The workers of a parallel walk judge files at once; the clock keeps
  // what it read last, so one of them reads it at a time.
  std::lock_guard<std::mutex> hold(clockLock_);
  return rt_.platform.clock.Now();
}

void PurgeProgram::ScanFiles(std::string_view mask, std::string_view searchDate, bool askEachFile) {
  Console& out = rt_.console;
  BytesFreed = 0;
  scanStarted_ = true;
  // The cut-off is read once: a date key, or a number of days.
  if (CutoffIsDate) {
    cutoffKey_.assign(searchDate);
  } else {
    cutoffDays_ = TextToInt(searchDate, rt_.text.DecimalPoint);
  }
  plainRun_ = !Options.dryRun && !Options.keepGoing && !Options.verbose && Records == nullptr;
  // A dry run asks nothing: it lists what the automatic run would erase.
  if (Options.dryRun) askEachFile = false;
  // Without questions, no key is read from here on.
  if (!askEachFile) rt_.keyboard.QuestionsOver();

  const MaskParts parts = SplitMask(mask);
  const ExcludedNames excluded(Options.excludes);
  SearchRequest request;
  request.pattern = parts.pattern;
  // No entry past number EntryLimit + 1 is ever read; the search keeps one
  // more name only to tell whether the limit cut it.
  request.limit = EntryLimit + 2;
  request.subdirectories = Options.recursive;
  // A dry run's look at each file also reads what would bar its deletion.
  request.preview = Options.dryRun;
  if (!excluded.Empty()) request.excluded = &excluded;
  SearchError searchFailure;
  std::unique_ptr<DirectorySearch> search = rt_.platform.files.Open(parts.directory, request, searchFailure);
  if (!search) {
    // A directory that was never looked at is a failure: a cron job's mail
    // and its status must show it (3 a path that does not lead to a
    // directory, 5 one that may not be read or searched).
    out.WriteLine("No Files!");
    WriteScanNotice("vorlix: cannot search " + parts.directory + ": " + searchFailure.reason);
    EndScan(searchFailure.code != 0 ? searchFailure.code : error_code::AccessDenied);
  }
  // The reports name a file with the mask's directory part as written.
  const ScanUnit top{*search, {}, {}, parts.prefix, parts.directory};
  if (!Options.recursive) {
    ScanDirectory(top, true, askEachFile);
    return;
  }
  if (ScanDirectory(top, false, askEachFile)) {
    // Automatic mode and a dry run may work on several directories at once;
    // questions come one at a time, and one job is the walk of one thread.
    const int jobs = Options.jobs > 0 ? Options.jobs : DefaultJobs();
    if (jobs > 1 && !askEachFile && rt_.platform.files.SearchesRunConcurrently()) {
      ParallelWalkBelow(*search, request, parts.prefix, jobs);
    } else {
      WalkBelow(*search, request, parts.prefix, askEachFile);
    }
  }
  if (StopAsked()) EndStopped();
  if (!anyEntry_) {
    out.WriteLine("No Files!");
    EndScan(firstFailure_);
  }
  if (MatchesFound == 0) {
    out.WriteLine("No Matching Files Found!");
    EndScan(FinishedStatus());
  }
}

bool PurgeProgram::ScanDirectory(const ScanUnit& unit, bool alone, bool askEachFile) {
  Console& out = rt_.console;
  DirectorySearch& search = unit.search;
  EntryCursor entries(search, [this](const FoundFile& file) { return Matches(file); }, EntryLimit);
  const FoundFile& current = entries.Current();

  if (!entries.Next()) {
    if (!alone) return true;
    out.WriteLine("No Files!");
    EndScan(0);
  }
  anyEntry_ = true;
  entries.SkipToMatch();
  if (alone && (!entries.HaveCurrent() || !entries.CurrentMatches())) {
    searchCut_ = entries.Cut();
    out.WriteLine("No Matching Files Found!");
    ReportSearchCut();
    EndScan(1);
  }
  // A refusal ends the run with its report, under the running count that
  // includes the refused file; a file that vanished first is a match only.
  const std::function<void(std::uint16_t)> showProgress = [&](std::uint16_t code) {
    if (code == error_code::FileNotFound) return CountVanished();
    ProcessMatch(current, false);
    if (code != 0) ShowRunningCount();
  };
  while (entries.AtMatch()) {
    // No deletion (nor, in a dry run, check) starts after a stop signal or
    // once the output failed.
    if (StopAsked()) EndStopped();
    if (!plainRun_) {
      if (!HandleMatch(unit, current, askEachFile)) return false;
    } else if (askEachFile) {
      // The user may take minutes over the question: the file is checked
      // again just before it goes.
      if (ProcessMatch(current, true, unit.shown) && EraseFile(search, current, rt_.errors, unit.reported) != 0)
        UncountErased(current);
    } else {
      // The look that dated the entry is its check: it goes at once, and the
      // running count (which may write to a slow terminal) is shown after.
      EraseJudgedFile(search, current, rt_.errors, unit.reported, showProgress);
    }
    entries.Next();
    entries.SkipToMatch();
  }
  ShowRunningCount();
  if (alone) {
    searchCut_ = entries.Cut();
  } else if (entries.Cut()) {
    // In a walk each directory has its own limit, and its notice names it.
    WriteScanNotice("vorlix: only the first 10,001 entries of " + unit.name +
                    " were searched; old files may remain after them.");
  }
  // A reader that goes away leaves at most the last directory unwritten.
  run_.FlushOutput();
  return true;
}

bool PurgeProgram::HandleMatch(const ScanUnit& unit, const FoundFile& file, bool askEachFile) {
  // What the deletion would say, told without deleting.
  if (Options.dryRun) return ShowJudged(unit, file, unit.search.CheckDelete(file));
  if (askEachFile) {
    if (!ProcessMatch(file, true, unit.shown)) {
      RecordFile(unit, file, FileAction::Kept);
      return true;
    }
    // The user may take minutes over the question: the file is checked
    // again just before it goes.
    const std::uint16_t code = AttemptErase(unit.search, file, false);
    if (code == 0) {
      RecordFile(unit, file, FileAction::Erased);
      return true;
    }
    if (!IsRefusal(code)) {
      // Gone before the answer: the answer stays on the screen, the file
      // was not erased by this run.
      UncountErased(file);
      RecordFile(unit, file, FileAction::Vanished);
      return true;
    }
    RecordFile(unit, file, FileAction::Refused, code);
    if (!Options.keepGoing) {
      RecordSummary(code);
      ReportRefusedErase(code, file, rt_.errors, unit.reported);
      return false;
    }
    // The answer counted it as erased.
    UncountErased(file);
    NoteRefusal(unit, file, code);
    return true;
  }
  // The look that dated the entry is its check: it goes at once, and
  // whatever is shown of it comes after.
  return ShowJudged(unit, file, AttemptErase(unit.search, file, true));
}

bool PurgeProgram::ShowJudged(const ScanUnit& unit, const FoundFile& file, std::uint16_t code) {
  const auto size = static_cast<std::int64_t>(file.size);
  if (code == error_code::FileNotFound) {
    // Another process took it first: a match, neither erased nor refused,
    // and nothing listed.
    ++MatchesFound;
    if (!Options.dryRun) CountRunningMatch();
    RecordFile(unit, file, FileAction::Vanished);
    return true;
  }
  if (Options.dryRun) {
    ++MatchesFound;
    if (code == 0) {
      ++FilesErased;
      BytesFreed += size;
      ListFile("Would erase ", unit, file);
      RecordFile(unit, file, FileAction::WouldErase);
      return true;
    }
    RecordFile(unit, file, FileAction::Refused, code);
    if (Options.keepGoing) {
      NoteRefusal(unit, file, code);
      return true;
    }
    dryHalt_ = code;
    Console& out = rt_.console;
    out.Write("The run would halt at ");
    out.WriteName(unit.shown + file.name);
    out.WriteLine(": error " + std::to_string(code) + ", " + ErrorMessage(code));
    return false;
  }
  ++MatchesFound;
  if (code == 0) {
    ++FilesErased;
    BytesFreed += size;
    if (Options.verbose) ListFile("Erased ", unit, file);
    CountRunningMatch();
    RecordFile(unit, file, FileAction::Erased);
    return true;
  }
  RecordFile(unit, file, FileAction::Refused, code);
  if (!Options.keepGoing) {
    // As in the plain run: the halt report, under the running count that
    // includes the refused file.
    runningCountDue_ = true;
    ShowRunningCount();
    RecordSummary(code);
    ReportRefusedErase(code, file, rt_.errors, unit.reported);
    return false;
  }
  CountRunningMatch();
  NoteRefusal(unit, file, code);
  return true;
}

void PurgeProgram::ShowRunningCount() {
  if (!runningCountDue_) return;
  runningCountDue_ = false;
  // The same text as TrimLeft(IntToText(MatchesFound, 4)) gives, built in
  // place.
  constexpr std::string_view running = "Total Matches Found: ";
  char line[running.size() + 8];
  std::memcpy(line, running.data(), running.size());
  const char* end = std::to_chars(line + running.size(), line + sizeof line, MatchesFound).ptr;
  runningCountDigits_ = static_cast<int>(end - line - static_cast<std::ptrdiff_t>(running.size()));
  rt_.screen.SayAt(1, rt_.console.CursorRow(), std::string_view(line, static_cast<std::size_t>(end - line)));
}

void PurgeProgram::CountVanished() {
  ++MatchesFound;
  CountRunningMatch();
}

void PurgeProgram::UncountErased(const FoundFile& file) {
  --FilesErased;
  BytesFreed -= static_cast<std::int64_t>(file.size);
}

void PurgeProgram::CountRunningMatch() {
  runningCountDue_ = true;
  // When the count gains a digit it is written at once: the cursor then
  // stands after the count of the file before, as it would had every count
  // been written, whenever the screen is next shown.
  int digits = 1;
  for (int rest = MatchesFound; rest >= 10; rest /= 10) ++digits;
  if (digits != runningCountDigits_ || rt_.platform.screen.ShowsChangesNow()) ShowRunningCount();
}

bool PurgeProgram::ProcessMatch(const FoundFile& file, bool askEachFile, std::string_view directory) {
  Console& out = rt_.console;
  const auto size = static_cast<std::int64_t>(file.size);
  if (!askEachFile) {
    ++MatchesFound;
    ++FilesErased;
    BytesFreed += size;
    CountRunningMatch();
    return true;
  }

  // The name is outside input: shown, never obeyed.
  out.Write("Erase ");
  out.WriteName(directory.empty() ? file.name : std::string(directory) + file.name);
  out.Write(" [" + EntryDateText(file) + "] ? ");
  const int width = out.Window().right - out.Window().left + 1;
  // How many rows the window scrolled while `text` was written from
  // (col, row): the rows it should have advanced less those it did.
  auto scrolledBy = [&](std::string_view text, int col, int row) {
    return (col - 1 + static_cast<int>(text.size())) / width - (out.CursorRow() - row);
  };
  const int answerCol = out.CursorColumn();
  int answerRow = out.CursorRow();
  const std::string sizePart = "      (" + TrimLeft(IntToText(size, 10)) + ")";
  out.Write(sizePart);
  answerRow = std::max(1, answerRow - scrolledBy(sizePart, answerCol, answerRow));
  int endCol = out.CursorColumn();
  int endRow = out.CursorRow();
  // The answer goes over the first blanks of the size part, on the row where
  // it began, even when a long name made the size part wrap and scroll.
  out.MoveCursor(answerCol, answerRow);
  // Writes the answer and ends the line; when the size part ran on to a
  // later row, the line ends after it, so that nothing overwrites its tail.
  auto answer = [&](std::string_view text) {
    out.Write(text);
    endRow -= scrolledBy(text, answerCol, answerRow);
    if (endRow > out.CursorRow() || (endRow == out.CursorRow() && endCol > out.CursorColumn()))
      out.MoveCursor(endCol, endRow);
    // The size part filled its last row, so the console has begun a new line.
    if (endCol == 1 && out.CursorColumn() == 1 && out.CursorRow() == endRow) return;
    out.WriteLine();
  };

  const std::uint8_t key = rt_.keyboard.GetKey();
  // A signal while the question waited ends the run, whatever the key.
  if (run_.StopSignal() != 0) {
    answer("");
    EndStopped();
  }
  // Ctrl-C (a key in raw mode) stops the run as Esc does.
  if (key == Key::Esc || key == Key::CtrlC) {
    answer("");
    out.WriteLine("Program terminated (Escape Key Was Pressed)");
    const std::string matches = std::to_string(MatchesFound + 1);
    if (MatchesFound > 0) {
      out.WriteLine("Matches Found: " + matches + "  Total Files Erased: " + std::to_string(FilesErased) +
                    " Total Bytes Freed: " + TrimLeft(IntToText(BytesFreed, 10)));
    } else {
      out.WriteLine("Matches Found: " + matches + "   No Files Deleted   No Disk Space Freed");
    }
    End(1);
  }
  if (UpperCase(key) == 'Y') {
    answer("Yes");
    BytesFreed += size;
    ++FilesErased;
    ++MatchesFound;
    return true;
  }
  answer("No");
  ++MatchesFound;
  return false;
}

void PurgeProgram::FinalReport() {
  if (StopAsked()) EndStopped();
  ShowTotals();
  ReportSearchCut();
  EndScan(FinishedStatus());
}

void PurgeProgram::ShowTotals() {
  Console& out = rt_.console;
  if (ProcessFlag == "Y") out.WriteLine();
  // A dry run's totals say what would go, never that anything went.
  const bool dry = Options.dryRun;
  if (MatchesFound > 0) {
    rt_.screen.SayAt(1, out.CursorRow(),
                     "Total Matches Found: " + TrimLeft(IntToText(MatchesFound, 4)) +
                         (dry ? "   Files That Would Be Erased: " : "   Total Files Erased: ") +
                         TrimLeft(IntToText(FilesErased, 4)));
    out.WriteLine();
    rt_.screen.SayAt(1, out.CursorRow(),
                     (dry ? "Space That Would Be Freed: " : "Total Space Freed: ") +
                         TrimLeft(IntToText(BytesFreed, 10)) + " Bytes");
    out.WriteLine();
  } else {
    rt_.screen.SayAt(1, out.CursorRow(), "No Matching Files Found!" + std::string(31, ' '));
  }
  if (dry) out.WriteLine("Dry run: no file was erased.");
}

int PurgeProgram::FinishedStatus() const {
  if (dryHalt_ != 0) return dryHalt_;
  if (firstFailure_ != 0) return firstFailure_;
  return MatchesFound == 0 ? 1 : 0;
}

void PurgeProgram::ReportSearchCut() {
  if (searchCut_) WriteScanNotice(SearchCutNotice);
}

}  // namespace vorlix
