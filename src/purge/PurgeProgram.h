// PurgeProgram: the purge utility itself. It checks the command line (or,
// with no parameters, shows the entry form), warns before an automatic run,
// scans the directory for the files that match the mask and are old enough,
// asks about each in manual mode, erases them and reports the totals.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "common/platform/FileSystem.h"
#include "common/platform/Parameters.h"
#include "common/platform/RecordSink.h"
#include "common/platform/RunControl.h"
#include "dates/DayNumbers.h"
#include "purge/JsonRecords.h"
#include "purge/RunOptions.h"
#include "purge/Runtime.h"

namespace vorlix {

struct WalkUnit;
class WalkQueue;

class PurgeProgram {
 public:
  static constexpr std::string_view Version = "1.32E";
  static constexpr std::string_view Notice = "Copyright (c) The VORLIX Developers";
  static constexpr std::string_view Contact = "Report problems to the VORLIX developers";
  // The smallest display the entry form works on: its 80 columns, and its
  // 7 rows with an output window of 9 below them, which holds the longest
  // text the run writes at once (the date format error).
  static constexpr int FormColumns = 80;
  static constexpr int FormRows = 16;
  // Entries numbered this or above are never processed.
  static constexpr int EntryLimit = 10000;
  // After the report, when the limit cut the search (EntryLimit + 1 entries
  // read, and one of them left unprocessed or more entries after them).
  static constexpr std::string_view SearchCutNotice =
      "Only the first 10,001 entries were searched; old files may remain after them.";

  explicit PurgeProgram(Runtime& runtime)
      : rt_(runtime), run_(runtime.platform.run != nullptr ? *runtime.platform.run : noRunControl_) {}

  // The main program; every end is a ProgramEnd.
  void Main(const Parameters& parameters);
  // What every mode starts from: four-digit years, month/day/year, Esc
  // allowed in the form, and the program state's first values.
  void SetDefaults();

  // The program state.
  std::string FileMask;
  std::string SearchDate;
  std::string ProcessFlag;
  bool CutoffIsDate = false;
  bool AskEachFile = true;
  // 64-bit: a tree (-r) may hold more matches than 16 bits count; in one
  // directory the entry limit keeps them below 10,000, as they always were.
  std::int64_t MatchesFound = 0;
  std::int64_t FilesErased = 0;
  std::int64_t BytesFreed = 0;  // 64-bit: a 32-bit total goes negative past 2 GiB

  // The command line's options (none: the plain run), and with --json the
  // channel of the JSON Lines records (standard output); null otherwise.
  RunOptions Options;
  RecordSink* Records = nullptr;

  void CommandLineMode(const Parameters& parameters);
  [[noreturn]] void UsageScreen();
  [[noreturn]] void DateFormatError();
  [[noreturn]] void FlagError();
  // The warning and its confirmation; anything but Y ends the program.
  void WarningAndConfirmation(std::string_view maskShown, std::string_view dateLine);

  // The entry form: built, read with ReadGets, and the run after it, which
  // acts on how the form ended (SGLastKey) and the values it left.
  void EntryFormMode();
  void BuildEntryForm();
  void AfterEntryForm();
  // The checks of its first two fields.
  void MaskValid();
  void SearchDateValid();
  // A ten-character date or a plain whole number other than 0.
  bool SearchValueAcceptable(std::string_view text);

  // Deeper directories than this are not entered by a walk (-r): each level
  // holds one open directory.
  static constexpr int MaxDepth = 128;
  // The workers of a recursive run when -j does not say: one per processor
  // the process may use (its affinity and its control group's quota), else
  // one per core, at most MaxDefaultJobs (more seldom gain, and a shared
  // machine keeps the rest), and one when nothing tells.
  static constexpr int MaxDefaultJobs = 8;
  int DefaultJobs() const;
  // How the parallel walk starts a worker thread (std::thread when empty);
  // one that throws std::system_error is a thread the system would not start.
  std::function<std::thread(std::function<void()>)> StartWalkThread;

  // The scan of the mask's directory (and with -r every one below it): the
  // files judged, asked about, erased or listed as the options say.
  void ScanFiles(std::string_view mask, std::string_view searchDate, bool askEachFile);
  // The question about a file (`directory`, with its "/", goes before the
  // name), or in automatic mode the counting of one erased.
  bool ProcessMatch(const FoundFile& file, bool askEachFile, std::string_view directory = {});
  // The running count of automatic mode ("Total Matches Found: N" at the
  // start of the cursor's row) rises with every file. It is written when the
  // user would see it at once, and otherwise left out until then: what is
  // on the screen whenever it is shown is what writing every count gives.
  // CountRunningMatch counts a file; ShowRunningCount writes the count if a
  // file was counted since it was written last, and comes before anything
  // else is written.
  void CountRunningMatch();
  void ShowRunningCount();
  // A file that vanished before its deletion (another process took it): a
  // match, not erased. UncountErased takes back what an answer Y counted.
  void CountVanished();
  void UncountErased(const FoundFile& file);
  [[noreturn]] void FinalReport();
  // The totals of what was done (or, in a dry run, would be).
  void ShowTotals();
  // The notice of a search cut by the entry limit, on a line of its own.
  void ReportSearchCut();
  // Writes a notice on a line of its own (standard error in a pipe), a path
  // in it shown as names are, never obeyed, and with --json its record.
  void WriteScanNotice(std::string_view text);

  // The date key (YYYYMMDD) and the date text (MM/DD/YYYY) of an entry.
  static std::string EntryDateKey(const FoundFile& file);
  static std::string EntryDateText(const FoundFile& file);
  // Whether an entry is old enough for the cut-off the scan was given.
  bool Matches(const FoundFile& file) const;
  // True when the first ten characters of a text that passed the date tests
  // are laid out as MM/DD/YYYY, so that the key cut from their fixed
  // positions is their own date.
  static bool LaidOutAsDate(std::string_view text);
  // The date key of a text laid out as a date: YYYYMMDD from the fixed
  // places of its first ten characters, MM/DD/YYYY.
  static std::string DateKeyOf(std::string_view date);
  // Whether a text is a plain whole number of days: no more than the digits
  // (and sign) of a number other than 0, trailing blanks aside.
  bool IsPlainDays(std::string_view text) const;

 private:
  [[noreturn]] void End(int status);

  // One directory of a scan: its search, its path below the mask's directory
  // ("" for that one), and that path as names are shown in it ("sub/", or
  // empty), and as the halt report names them (the mask's directory part as
  // written before it), and the directory's name in a notice.
  struct ScanUnit {
    DirectorySearch& search;
    std::string path;
    std::string shown;
    std::string reported;
    std::string name;
  };
  // Scans a directory's files. `alone`: the only directory of the run, which
  // ends with "No Files!" or "No Matching Files Found!" as soon as it is
  // known. False when a dry run stopped where the run would halt.
  bool ScanDirectory(const ScanUnit& unit, bool alone, bool askEachFile);
  // The directories below the top one, depth first, each a unit of its own
  // entered through its parent's search; false as for ScanDirectory.
  bool WalkBelow(DirectorySearch& top, const SearchRequest& request, const std::string& prefix, bool askEachFile);
  // The same walk with `jobs` workers searching and purging directories at
  // once (automatic mode and dry runs); what it writes is what WalkBelow
  // writes for the same outcome of every file, in the same order.
  bool ParallelWalkBelow(DirectorySearch& top, const SearchRequest& request, const std::string& prefix, int jobs);
  // A worker's part of one directory of that walk: entered, its files
  // judged and erased (or checked) while the queue is not stopped, its
  // subdirectories listed; nothing is written.
  void WorkOnUnit(WalkUnit& unit, const SearchRequest& request, WalkQueue& queue);
  // The consumer's part: what the walk of one thread writes for the unit,
  // whose directory is closed by then (`released`, the top's search with its
  // files let go, stands for it). False when a dry run stops there; a halt
  // ends the run.
  bool ShowUnit(WalkUnit& unit, DirectorySearch& released, const std::string& prefix, WalkQueue& queue,
                const std::function<std::shared_ptr<WalkUnit>()>& nextUnit);
  // The halt of a parallel walk at the first refused file in order: the
  // files other workers erased after it are counted, listed and recorded,
  // with a notice of how many, and then the halt report.
  [[noreturn]] void HaltWalk(const ScanUnit& unit, const FoundFile& file, std::uint16_t code, WalkQueue& queue,
                             const std::function<std::shared_ptr<WalkUnit>()>& nextUnit);
  // After the walk stopped, what its workers did from `unit` on (it first,
  // when not null) in order: every file they erased counted, listed and
  // recorded, a refusal recorded and kept. Returns how many were erased.
  std::int64_t ShowWorkAfterStop(DirectorySearch& released, WalkQueue& queue, std::shared_ptr<WalkUnit> unit,
                                 const std::function<std::shared_ptr<WalkUnit>()>& nextUnit);
  // Ends the run for a failure in a job (no memory: 217), with the halt
  // report under the running count, after the summary record.
  [[noreturn]] void EndWalkFailure(const std::exception_ptr& failure);
  // Handles one match with the run's options (the plain run goes straight
  // to ProcessMatch and EraseFile); false when a dry run stops here.
  bool HandleMatch(const ScanUnit& unit, const FoundFile& file, bool askEachFile);
  // What automatic mode or a dry run shows and counts of a match whose
  // deletion (or check) gave `code`; false when a dry run stops here.
  bool ShowJudged(const ScanUnit& unit, const FoundFile& file, std::uint16_t code);
  // A refused deletion under -k: reported on a line and kept.
  void NoteRefusal(const ScanUnit& unit, const FoundFile& file, std::uint16_t code);
  // What a walk shows and counts of a file judged apart from the output
  // (the parallel walk's workers): the plain run's count, or ShowJudged;
  // false when a dry run stops here.
  bool ShowOutcome(const ScanUnit& unit, const FoundFile& file, std::uint16_t code);
  // A directory of a walk that could not be searched (`path` below the
  // mask's directory), and one past the depth limit: each a notice.
  void NoteUnsearched(std::string_view path, const SearchError& failure);
  void NoteTooDeep(std::string_view path);

  // The per-file output of a run with options: a line of the listing
  // ("Would erase", "Erased") and the JSON record of a file.
  void ListFile(std::string_view lead, const ScanUnit& unit, const FoundFile& file);
  void RecordFile(const ScanUnit& unit, const FoundFile& file, FileAction action, std::uint16_t code = 0);
  // With --json, the summary record, once, before the run ends with `status`.
  void RecordSummary(int status);
  // Ends the scan: the summary record, then the end.
  [[noreturn]] void EndScan(int status);
  // Whether a signal or an output that can no longer be written asks the run
  // to stop: looked at before every deletion (one atomic read and one flag).
  bool StopAsked() const { return run_.StopSignal() != 0 || run_.OutputFailed(); }
  // The end of a run that was asked to stop: after a signal, the totals of
  // what was done, a notice of the signal, and 128 + its number; after a
  // failed output, nothing more to read it, and 1. The summary record either
  // way.
  [[noreturn]] void EndStopped();
  // Keeps `code` as the run's first failure when it is the first.
  void NoteFailure(std::uint16_t code);
  // The status a finished run ends with: the first failure's code (a file
  // kept by -k, a directory not searched), or when there was none 0, and 1
  // when no file matched; a dry run ends with the code of the refusal that
  // would halt it.
  int FinishedStatus() const;
  void WriteLines(std::initializer_list<std::string_view> lines);

  // The last day a four-digit year holds.
  static constexpr DayNumber LastDayOfYear9999 = DateToDayNumber(DateParts{9999, 12, 31});

  // The clock, read under a lock while workers judge files at once.
  LocalDateTime ReadClock() const;

  Runtime& rt_;
  // What may stop the run from outside; none for a platform without it.
  QuietRunControl noRunControl_;
  RunControl& run_;
  mutable std::mutex clockLock_;
  bool clockShared_ = false;
  // The scan's cut-off, read once: the date key (YYYYMMDD), or the number
  // of days.
  std::string cutoffKey_;
  DayNumber cutoffDays_ = 0;
  bool searchCut_ = false;
  // The scan's options that change how a file is handled: none is the plain
  // run, which keeps its own tuned path.
  bool plainRun_ = true;
  bool anyEntry_ = false;           // a walk listed at least one file
  // The code of the first failure in the walk's order: a file kept under -k
  // because it was refused, a directory that could not be searched, one past
  // the depth limit. A run that finishes ends with it.
  std::uint16_t firstFailure_ = 0;
  std::uint16_t dryHalt_ = 0;       // -n: the code of the refusal at which the run would halt
  bool summaryWritten_ = false;
  bool scanStarted_ = false;  // the search began: a stop reports its totals
  bool runningCountDue_ = false;
  int runningCountDigits_ = 0;  // of the count written last; 0: none yet
  std::string listedLine_;      // ListFile's line, its buffer kept from file to file
};

}  // namespace vorlix
