// The scan's output for each file and its records: the listing lines of a
// dry run and of -v, the refusals kept under -k, the JSON records, the
// notices and the summary. Everything a run with options shows of a file is
// made here, in the order the files are handled.
#include <string>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorCodes.h"
#include "common/errors/ErrorMessages.h"
#include "common/text/Cp437.h"
#include "purge/PurgeProgram.h"

namespace vorlix {

void PurgeProgram::ListFile(std::string_view lead, const ScanUnit& unit, const FoundFile& file) {
  Console& out = rt_.console;
  // The running count stands at the start of the cursor's row: the line goes
  // over it, and the count is written again on the row below.
  const int row = out.CursorRow();
  if (out.CursorColumn() != 1) out.MoveCursor(1, row);
  // The line is written at once: the lead, the date and the size are plain
  // ASCII, which a name's writing shows as they are, and the path in it is
  // outside input, shown and never obeyed.
  std::string& line = listedLine_;
  line.assign(lead);
  line += unit.shown;
  line += file.name;
  line += " [";
  line += EntryDateText(file);
  line += "] (";
  line += std::to_string(file.size);
  line += ')';
  out.WriteName(line);
  if (runningCountDigits_ > 0 && out.CursorRow() == row) {
    const int countEnd = 21 + runningCountDigits_;  // "Total Matches Found: N"
    if (out.CursorColumn() <= countEnd)
      out.Write(std::string(static_cast<std::size_t>(countEnd - out.CursorColumn() + 1), ' '));
  }
  out.WriteLine();
  runningCountDigits_ = 0;
}

void PurgeProgram::RecordFile(const ScanUnit& unit, const FoundFile& file, FileAction action, std::uint16_t code) {
  if (Records == nullptr) return;
  Records->WriteRecord(FileRecord(unit.shown + file.name, file.size, file.year, file.month, file.day, action, code));
}

void PurgeProgram::NoteFailure(std::uint16_t code) {
  if (firstFailure_ == 0) firstFailure_ = code;
}

void PurgeProgram::NoteRefusal(const ScanUnit& unit, const FoundFile& file, std::uint16_t code) {
  NoteFailure(code);
  WriteScanNotice("vorlix: not erased: " + unit.shown + file.name + ": error " + std::to_string(code) + ", " +
                  ErrorMessage(code));
}

bool PurgeProgram::ShowOutcome(const ScanUnit& unit, const FoundFile& file, std::uint16_t code) {
  if (!plainRun_) return ShowJudged(unit, file, code);
  if (code == error_code::FileNotFound) {
    CountVanished();
  } else {
    ProcessMatch(file, false);
  }
  return true;
}

void PurgeProgram::NoteUnsearched(std::string_view path, const SearchError& failure) {
  // A directory on another mount is left out without a word, and so is one
  // that another process removed (or replaced) after the walk listed it.
  if (failure.reason.empty() || failure.code == error_code::FileNotFound) return;
  NoteFailure(failure.code != 0 ? failure.code : error_code::AccessDenied);
  WriteScanNotice("vorlix: cannot search " + std::string(path) + ": " + failure.reason);
}

void PurgeProgram::NoteTooDeep(std::string_view path) {
  NoteFailure(error_code::PathNotFound);
  WriteScanNotice("vorlix: not searched, more than " + std::to_string(MaxDepth) + " levels deep: " + std::string(path));
}

void PurgeProgram::WriteScanNotice(std::string_view text) {
  Console& out = rt_.console;
  ShowRunningCount();
  // A running count alone on its row gives the row to the notice and is
  // written again below it, so that a log holds no stale count.
  if (runningCountDigits_ > 0 && out.CursorColumn() == 22 + runningCountDigits_) {
    const int row = out.CursorRow();
    out.MoveCursor(1, row);
    out.Write(std::string(static_cast<std::size_t>(21 + runningCountDigits_), ' '));
    out.MoveCursor(1, row);
    runningCountDue_ = true;
  }
  if (out.CursorColumn() != 1) out.WriteLine();
  // A path in the text is outside input: each character shown as itself or
  // as its glyph, never obeyed, so that it can neither steer the terminal
  // nor start a line of a log of its own.
  out.WriteNameNotice(text);
  runningCountDigits_ = 0;
  if (Records != nullptr) Records->WriteRecord(NoticeRecord(text));
}

void PurgeProgram::RecordSummary(int status) {
  if (Records == nullptr || summaryWritten_) return;
  summaryWritten_ = true;
  std::string line = SummaryRecord(MatchesFound, FilesErased, BytesFreed, status);
  // A dry run's counts are what the run would erase.
  if (Options.dryRun) line.insert(line.size() - 1, ",\"dry_run\":true");
  Records->WriteRecord(line);
}

void PurgeProgram::EndScan(int status) {
  RecordSummary(status);
  End(status);
}

namespace {

// The name of a signal that asks the program to stop, as the notice gives
// it; empty for any other.
std::string_view StopSignalName(int signal) {
  struct Named {
    int number;
    std::string_view name;
  };
  // The numbers are the same on every Linux architecture.
  static constexpr Named Names[] = {{1, "Hangup"}, {2, "Interrupt"}, {3, "Quit"}, {15, "Terminated"}};
  for (const Named& named : Names)
    if (named.number == signal) return named.name;
  return {};
}

}  // namespace

void PurgeProgram::EndStopped() {
  const int signal = run_.StopSignal();
  ShowRunningCount();
  // Nobody reads what is written from here on: only the summary record, for
  // records that may still be written when the console's output failed.
  if (signal == 0) EndScan(1);
  // The totals of what was done; a stop before the first match has none
  // (its "No Matching Files Found!" would say the search was done).
  if (scanStarted_ && MatchesFound > 0) ShowTotals();
  const std::string_view name = StopSignalName(signal);
  WriteScanNotice("vorlix: stopped by signal " + std::to_string(signal) +
                  (name.empty() ? std::string() : " (" + std::string(name) + ")") + " before the run was done");
  EndScan(128 + signal);
}

}  // namespace vorlix
