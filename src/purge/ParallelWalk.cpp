// The walk below the mask's directory (-r) with several workers: each takes
// a directory, enters it through its parent's open directory, judges and
// erases (or, in a dry run, checks) its files and lists its subdirectories,
// writing nothing; this thread, which owns the console, waits for each
// directory in the order of the walk of one thread and writes for it what
// that walk writes.
//
// A refused erase (without -k) stops the walk after its directory: every
// file before it in the walk's order goes as in the walk of one thread, and
// no job begins a deletion after it in that order. A signal that asks the
// program to stop, an output that can no longer be written and a failure in
// a job stop every job before its next deletion. What the jobs erased is
// always counted, listed and recorded.
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "files/EraseFile.h"
#include "purge/EntryCursor.h"
#include "purge/PurgeProgram.h"
#include "purge/WalkQueue.h"

namespace vorlix {
namespace {

// Lets the clock be read by one thread at a time while `shared` is set.
class SharedClock {
 public:
  explicit SharedClock(bool& shared) : shared_(shared) { shared_ = true; }
  ~SharedClock() { shared_ = false; }
  SharedClock(const SharedClock&) = delete;
  SharedClock& operator=(const SharedClock&) = delete;

 private:
  bool& shared_;
};

// A directory's subdirectories, each a unit entered through `search`.
std::vector<std::shared_ptr<WalkUnit>> ListSubdirectories(const std::shared_ptr<DirectorySearch>& search,
                                                          const std::string& path, int depth) {
  std::vector<std::shared_ptr<WalkUnit>> units;
  FoundDirectory directory;
  while (search->NextDirectory(directory)) {
    auto unit = std::make_shared<WalkUnit>();
    unit->path = path.empty() ? directory.name : path + "/" + directory.name;
    unit->directory = directory;
    unit->tooDeep = depth >= PurgeProgram::MaxDepth;
    // One past the depth limit is never entered: it keeps its parent's
    // directory open no longer than the others.
    if (!unit->tooDeep) unit->parent = search;
    units.push_back(std::move(unit));
  }
  return units;
}

}  // namespace

int PurgeProgram::DefaultJobs() const {
  int usable = rt_.platform.environment.UsableProcessors();
  if (usable <= 0) usable = static_cast<int>(std::min<unsigned>(std::thread::hardware_concurrency(), MaxDefaultJobs));
  return std::clamp(usable, 1, MaxDefaultJobs);
}

bool PurgeProgram::ParallelWalkBelow(DirectorySearch& top, const SearchRequest& request, const std::string& prefix,
                                     int jobs) {
  top.ReleaseFiles();
  // Shared while the workers run: it outlives the queue, which ends them.
  std::optional<SharedClock> clock;
  // Enough units ahead of this thread to keep every worker busy on a tree
  // of small directories, and few enough that what they hold stays small:
  // the judged files of a few full directories, and no more open
  // directories than the descriptors left allow.
  const std::size_t window = std::min<std::size_t>(16 * static_cast<std::size_t>(jobs), 128);
  WalkQueue queue(window, 4 * EntryLimit, rt_.platform.files.DescriptorBudget(),
                  [this, &request](WalkUnit& unit, WalkQueue& walk) { WorkOnUnit(unit, request, walk); });
  // The threads the system will not start leave the walk to those that did;
  // with none, this one walks alone.
  if (queue.Start(jobs, StartWalkThread) == 0) return WalkBelow(top, request, prefix, false);
  clock.emplace(clockShared_);
  // The top search stays the scan's: the units below hold it without owning it.
  const std::shared_ptr<DirectorySearch> topSearch(std::shared_ptr<DirectorySearch>(), &top);
  queue.Begin(ListSubdirectories(topSearch, {}, 1));
  if (queue.Top().empty()) return true;

  // The units in the walk's order: each one's subdirectories after it, once
  // it is done (one that was never taken has none).
  struct Frame {
    std::shared_ptr<WalkUnit> owner;  // keeps `units` alive; empty for the top's
    const std::vector<std::shared_ptr<WalkUnit>>* units;
    std::size_t next;
  };
  std::vector<Frame> frames{Frame{nullptr, &queue.Top(), 0}};
  std::shared_ptr<WalkUnit> previous;
  const std::function<std::shared_ptr<WalkUnit>()> nextUnit = [&]() -> std::shared_ptr<WalkUnit> {
    if (previous && !previous->children.empty()) frames.push_back(Frame{previous, &previous->children, 0});
    previous.reset();
    while (!frames.empty()) {
      Frame& frame = frames.back();
      if (frame.next < frame.units->size()) {
        previous = (*frame.units)[frame.next++];
        return previous;
      }
      frames.pop_back();
    }
    return nullptr;
  };

  try {
    for (std::shared_ptr<WalkUnit> unit = nextUnit(); unit; unit = nextUnit()) {
      const bool ready = queue.WaitFor(*unit);
      // A signal, a failed output or a failed job: what was done is shown,
      // and the run ends after the walk (a failure here, with its report).
      if (queue.StoppedAll() || StopAsked()) {
        queue.StopAll();
        ShowWorkAfterStop(top, queue, std::move(unit), nextUnit);
        if (const std::exception_ptr failure = queue.Failure()) EndWalkFailure(failure);
        return false;
      }
      if (!ready) continue;
      const bool goOn = ShowUnit(*unit, top, prefix, queue, nextUnit);
      queue.Consumed(*unit);
      // What is written is let go.
      std::vector<JudgedFile>().swap(unit->files);
      if (!goOn) return false;
      // A reader that goes away leaves at most this directory unwritten.
      run_.FlushOutput();
    }
  } catch (const std::bad_alloc&) {
    // This thread failed as a job may: the same end.
    const std::exception_ptr failure = std::current_exception();
    queue.StopAll();
    ShowWorkAfterStop(top, queue, nullptr, nextUnit);
    EndWalkFailure(failure);
  }
  return true;
}

void PurgeProgram::WorkOnUnit(WalkUnit& unit, const SearchRequest& request, WalkQueue& queue) {
  SearchRequest below = request;
  below.path = unit.path;
  std::unique_ptr<DirectorySearch> opened = unit.parent->Enter(unit.directory, below, unit.failure);
  // No descriptor free: the unit waits for one while the walk holds some
  // that it will let go.
  if (!opened && unit.failure.code == error_code::TooManyOpenFiles && queue.TryAgainLater(unit)) return;
  unit.parent.reset();
  // A directory on another mount is left out without a word.
  if (!opened) {
    unit.outcome = unit.failure.reason.empty() ? WalkUnit::Outcome::OtherMount : WalkUnit::Outcome::CannotSearch;
    return;
  }
  // Open while this worker needs it and until its last subdirectory is
  // entered; the consumer writes without it.
  const std::shared_ptr<DirectorySearch> search = queue.Opened(unit, std::move(opened));
  // Its subdirectories first, so that other workers may go down into them
  // while this one does its files.
  queue.OfferChildren(unit, ListSubdirectories(search, unit.path, static_cast<int>(unit.place.size()) + 1));
  // The entries as ScanDirectory takes them: the same limit, the same cut.
  EntryCursor entries(*search, [this](const FoundFile& file) { return Matches(file); }, EntryLimit);
  const FoundFile& current = entries.Current();
  if (entries.Next()) {
    unit.anyEntry = true;
    entries.SkipToMatch();
    while (entries.AtMatch()) {
      // No deletion starts after a stop before this directory in the walk's
      // order, nor after a signal, which stops every job.
      if (WalkQueue::Halted(unit) || run_.StopSignal() != 0) {
        if (!WalkQueue::Halted(unit)) queue.StopAll();
        unit.stopped = true;
        break;
      }
      // The file's record is made before it goes: nothing between its
      // deletion and its record can fail.
      if (unit.files.size() == unit.files.capacity())
        unit.files.reserve(std::max<std::size_t>(16, 2 * unit.files.capacity()));
      JudgedFile judged{current, 0};
      // The look that dated the entry is its check, as in the walk of one
      // thread: the file goes at once, only if it is still the one judged.
      judged.code = Options.dryRun ? search->CheckDelete(current) : AttemptErase(*search, current, true);
      const std::uint16_t code = judged.code;
      unit.files.push_back(std::move(judged));
      if (IsRefusal(code) && !Options.keepGoing) {
        // No unit after this one begins a deletion (a dry run then stops
        // where the walk of one thread would); those before it go on.
        queue.StopAfter(unit);
        unit.stopped = true;
        break;
      }
      entries.Next();
      entries.SkipToMatch();
    }
    if (!unit.stopped) unit.cut = entries.Cut();
  }
  search->ReleaseFiles();
}

bool PurgeProgram::ShowUnit(WalkUnit& unit, DirectorySearch& released, const std::string& prefix, WalkQueue& queue,
                            const std::function<std::shared_ptr<WalkUnit>()>& nextUnit) {
  if (unit.tooDeep) {
    NoteTooDeep(unit.path);
    return true;
  }
  if (unit.outcome != WalkUnit::Outcome::Searched) {
    NoteUnsearched(unit.path, unit.failure);
    return true;
  }
  if (unit.anyEntry) anyEntry_ = true;
  const ScanUnit shown{released, unit.path, unit.path + "/", prefix + unit.path + "/", unit.path};
  for (const JudgedFile& judged : unit.files) {
    if (IsRefusal(judged.code) && !Options.keepGoing && !Options.dryRun)
      HaltWalk(shown, judged.file, judged.code, queue, nextUnit);
    if (!ShowOutcome(shown, judged.file, judged.code)) return false;
  }
  if (unit.stopped) return true;
  ShowRunningCount();
  if (unit.cut)
    WriteScanNotice("vorlix: only the first 10,001 entries of " + unit.path +
                    " were searched; old files may remain after them.");
  return true;
}

void PurgeProgram::HaltWalk(const ScanUnit& unit, const FoundFile& file, std::uint16_t code, WalkQueue& queue,
                            const std::function<std::shared_ptr<WalkUnit>()>& nextUnit) {
  // Every unit before this one is shown: nothing more is begun.
  queue.StopAll();
  // The refused file counts as in the walk of one thread.
  if (plainRun_) {
    ProcessMatch(file, false);
  } else {
    ++MatchesFound;
    RecordFile(unit, file, FileAction::Refused, code);
  }
  // The files that workers erased after it in order, before they saw the
  // stop, are gone: each is counted, listed by -v and recorded by --json as
  // any erased file is.
  const std::int64_t later = ShowWorkAfterStop(unit.search, queue, nullptr, nextUnit);
  if (later > 0)
    WriteScanNotice("vorlix: " + std::to_string(later) + (later == 1 ? " file" : " files") +
                    " after the halt in the walk's order erased by other jobs before they stopped");
  // As in the walk of one thread: the halt report, under the running count
  // that includes the refused file.
  runningCountDue_ = true;
  ShowRunningCount();
  RecordSummary(code);
  ReportRefusedErase(code, file, rt_.errors, unit.reported);
  End(code);
}

std::int64_t PurgeProgram::ShowWorkAfterStop(DirectorySearch& released, WalkQueue& queue,
                                             std::shared_ptr<WalkUnit> unit,
                                             const std::function<std::shared_ptr<WalkUnit>()>& nextUnit) {
  // A dry run did nothing that needs telling.
  if (Options.dryRun) return 0;
  std::int64_t erased = 0;
  if (!unit) unit = nextUnit();
  for (; unit; unit = nextUnit()) {
    if (!queue.WaitFor(*unit) || unit->tooDeep || unit->outcome != WalkUnit::Outcome::Searched) continue;
    const ScanUnit shown{released, unit->path, unit->path + "/", {}, unit->path};
    for (const JudgedFile& judged : unit->files) {
      // A refusal is a match, recorded and kept (under -k with its notice).
      if (IsRefusal(judged.code) && !Options.keepGoing) {
        ++MatchesFound;
        RecordFile(shown, judged.file, FileAction::Refused, judged.code);
        continue;
      }
      if (judged.code == 0) ++erased;
      ShowOutcome(shown, judged.file, judged.code);
    }
    std::vector<JudgedFile>().swap(unit->files);
  }
  return erased;
}

void PurgeProgram::EndWalkFailure(const std::exception_ptr& failure) {
  std::uint16_t code = error_code::GeneralFailure;
  std::string text = "[ParallelWalk]";
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    code = error_code::InsufficientMemory;
  } catch (const std::exception& e) {
    text += ' ';
    text += e.what();
  } catch (...) {
  }
  if (!Options.dryRun && MatchesFound > 0) {
    runningCountDue_ = true;
    ShowRunningCount();
  }
  RecordSummary(code);
  rt_.errors.ReportError(code, text);
}

}  // namespace vorlix
