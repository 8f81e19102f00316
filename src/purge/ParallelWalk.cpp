// The walk below the mask's directory (-r) with several workers: each takes
// a directory, enters it through its parent's open directory, judges and
// erases (or, in a dry run, checks) its files and lists its subdirectories,
// writing nothing; this thread, which owns the console, waits for each
// directory in the order of the walk of one thread and writes for it what
// that walk writes. A refused erase (without -k) stops every worker before
// its next deletion.
#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
    unit->parent = search;
    unit->path = path.empty() ? directory.name : path + "/" + directory.name;
    unit->directory = directory;
    unit->tooDeep = depth >= PurgeProgram::MaxDepth;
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
  // The top search stays the scan's: the units below hold it without owning it.
  const std::shared_ptr<DirectorySearch> topSearch(std::shared_ptr<DirectorySearch>(), &top);
  std::vector<std::shared_ptr<WalkUnit>> first = ListSubdirectories(topSearch, {}, 1);
  if (first.empty()) return true;

  const SharedClock clock(clockShared_);
  // Enough units ahead of this thread to keep every worker busy on a tree
  // of small directories, and few enough that what they hold stays small:
  // a descriptor each (with the depth limit, far below the usual 1,024) and
  // the judged files of a few full directories.
  const std::size_t window = std::min<std::size_t>(16 * static_cast<std::size_t>(jobs), 128);
  WalkQueue queue(jobs, window, 4 * EntryLimit, std::move(first),
                  [this, &request](WalkUnit& unit, WalkQueue& walk) { WorkOnUnit(unit, request, walk); });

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

  for (std::shared_ptr<WalkUnit> unit = nextUnit(); unit; unit = nextUnit()) {
    if (!queue.WaitFor(*unit)) continue;
    const bool goOn = ShowUnit(*unit, prefix, queue, nextUnit);
    queue.Consumed(*unit);
    // What is written is let go; the subdirectories hold the directory open
    // until they are entered.
    std::vector<JudgedFile>().swap(unit->files);
    unit->search.reset();
    if (!goOn) return false;
  }
  return true;
}

void PurgeProgram::WorkOnUnit(WalkUnit& unit, const SearchRequest& request, WalkQueue& queue) {
  SearchRequest below = request;
  below.path = unit.path;
  std::unique_ptr<DirectorySearch> opened = unit.parent->Enter(unit.directory, below, unit.failure);
  unit.parent.reset();
  // A directory on another mount is left out without a word.
  if (!opened) {
    unit.outcome = unit.failure.reason.empty() ? WalkUnit::Outcome::OtherMount : WalkUnit::Outcome::CannotSearch;
    return;
  }
  const std::shared_ptr<DirectorySearch> search(std::move(opened));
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
      // No deletion starts after a refusal anywhere in the walk.
      if (queue.Stopped()) {
        unit.stopped = true;
        break;
      }
      // The look that dated the entry is its check, as in the walk of one
      // thread: the file goes at once, only if it is still the one judged.
      const std::uint16_t code = Options.dryRun ? search->CheckDelete(current) : AttemptErase(*search, current, true);
      unit.files.push_back(JudgedFile{current, code});
      if (code != 0 && !Options.keepGoing) {
        // A dry run deletes nothing: the other workers go on, and this
        // thread stops where the walk of one thread would.
        if (!Options.dryRun) queue.Stop();
        unit.stopped = true;
        break;
      }
      entries.Next();
      entries.SkipToMatch();
    }
    if (!unit.stopped) unit.cut = entries.Cut();
  }
  search->ReleaseFiles();
  unit.search = search;
}

bool PurgeProgram::ShowUnit(WalkUnit& unit, const std::string& prefix, WalkQueue& queue,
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
  const ScanUnit shown{*unit.search, unit.path, unit.path + "/", prefix + unit.path + "/", unit.path};
  for (const JudgedFile& judged : unit.files) {
    if (judged.code != 0 && !Options.keepGoing && !Options.dryRun)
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
  queue.Stop();
  // The refused file counts as in the walk of one thread.
  if (plainRun_) {
    ProcessMatch(file, false);
  } else {
    ++MatchesFound;
    RecordFile(unit, file, FileAction::Refused, code);
  }
  // The files that workers erased after it in order, before they saw the
  // stop, are gone: each is counted, listed by -v and recorded by --json as
  // any erased file is. A later refusal is a match, recorded and kept.
  std::int64_t later = 0;
  for (std::shared_ptr<WalkUnit> next = nextUnit(); next; next = nextUnit()) {
    if (!queue.WaitFor(*next) || next->tooDeep || next->outcome != WalkUnit::Outcome::Searched) continue;
    const ScanUnit shown{*next->search, next->path, next->path + "/", {}, next->path};
    for (const JudgedFile& judged : next->files) {
      if (judged.code != 0) {
        ++MatchesFound;
        RecordFile(shown, judged.file, FileAction::Refused, judged.code);
        continue;
      }
      ++later;
      ShowOutcome(shown, judged.file, 0);
    }
    std::vector<JudgedFile>().swap(next->files);
  }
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

}  // namespace vorlix
