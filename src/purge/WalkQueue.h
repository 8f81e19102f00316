// WalkQueue: the directories of a recursive walk worked on by several
// threads at once, and handed back in the order of a walk of one thread.
//
// Each directory is a unit (WalkUnit). A worker takes the unit that comes
// first in that order among those it may take: one whose parent is done,
// so that its place is known. Doing a unit lists its subdirectories, which
// become units in their turn. One consumer, the thread that writes the
// run's output, waits for each unit in order and writes what was done.
// Only a window of units may be taken ahead of the consumer, so memory and
// descriptors are bounded by that window and the depth, never by the tree.
//
// A stop has a place in that order. A refusal stops the walk after its own
// unit: the units before it are still taken and finished, those after it
// are not taken, and one of them already under way begins no deletion
// after the stop. A stop of everything (a signal, an output that failed, a
// failure in a job) takes nothing more and halts every unit under way.
//
// Descriptors: every unit taken reserves one, which its open directory then
// holds until the last of its subdirectories is entered. Units are taken
// ahead of the consumer only while less than half the budget is held, so
// that the unit the consumer waits for finds one; a unit whose directory
// could not be opened for want of a descriptor is put back, to be taken
// again once one is free, unless nothing the walk holds could free one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/FileSystem.h"

namespace vorlix {

// A file a worker judged, and what became of it: 0 erased (or, in a dry
// run, would be), or the code of the refusal.
struct JudgedFile {
  FoundFile file;
  std::uint16_t code = 0;
};

// One directory of a walk: where it is, and what its worker did there.
struct WalkUnit {
  // Set when its parent listed it.
  std::vector<std::uint32_t> place;         // the indices from the top: its place in the walk's order
  std::shared_ptr<DirectorySearch> parent;  // entered through it (none past the depth limit)
  FoundDirectory directory;
  std::string path;       // below the mask's directory
  bool tooDeep = false;   // past the depth limit: never entered, only its notice

  // Set by its worker.
  enum class Outcome { Searched, OtherMount, CannotSearch };
  Outcome outcome = Outcome::Searched;
  SearchError failure;                       // why it cannot be searched
  bool anyEntry = false;                     // it holds a file the pattern lists
  std::vector<JudgedFile> files;             // in the order they were judged
  bool stopped = false;  // the walk's stop cut its files short: no cut notice
  bool cut = false;      // the entry limit cut its search
  std::vector<std::shared_ptr<WalkUnit>> children;

  // The queue's own marks, under its lock; `halted` is read by its worker.
  bool taken = false;
  bool done = false;
  bool reserved = false;  // its descriptor is reserved and not yet held by an open directory
  bool retry = false;     // put back: its directory found no descriptor
  std::atomic<bool> halted{false};  // a stop before it in the walk's order: no more deletions
};

class WalkQueue {
 public:
  // What a worker does with a unit: everything but the unit's place and the
  // queue's marks. It looks at the unit's halt before each deletion, and may
  // stop the walk (StopAfter, StopAll).
  using Work = std::function<void(WalkUnit&, WalkQueue&)>;
  // Starts a thread that runs the body (std::thread does).
  using ThreadStart = std::function<std::thread(std::function<void()>)>;

  // A walk whose workers take up to `window` units ahead of the consumer,
  // no more while those hold `fileBudget` judged files, and hold at most
  // `descriptors` open directories. Nothing runs until Start and Begin.
  WalkQueue(std::size_t window, std::size_t fileBudget, std::size_t descriptors, Work work);
  // Stops the walk, waits for the units under way and ends the threads.
  ~WalkQueue();
  WalkQueue(const WalkQueue&) = delete;
  WalkQueue& operator=(const WalkQueue&) = delete;

  // Starts up to `workers` threads through `start` (std::thread when it is
  // empty); a thread that cannot start leaves the walk to those that did.
  // Returns how many started.
  int Start(int workers, const ThreadStart& start = {});
  // The walk begins with the top's subdirectories, in order.
  void Begin(std::vector<std::shared_ptr<WalkUnit>> top);
  const std::vector<std::shared_ptr<WalkUnit>>& Top() const { return top_; }

  // Waits until `unit` is done, making sure it is taken even when the window
  // is full; false when the walk stopped before it and no worker took it.
  bool WaitFor(WalkUnit& unit);
  // The consumer is done with a unit: its place in the window is free.
  void Consumed(const WalkUnit& unit);
  // A worker's unit has its subdirectories listed: they may be taken while
  // it goes on with its files. Called once, before its work ends.
  void OfferChildren(WalkUnit& unit, std::vector<std::shared_ptr<WalkUnit>> children);

  // A refusal in `unit`: no unit after it in the walk's order begins a
  // deletion from now on. The earliest place of several holds.
  void StopAfter(const WalkUnit& unit);
  // Nothing more is taken, and no unit under way begins a deletion.
  void StopAll();
  bool StoppedAll() const { return stoppedAll_.load(std::memory_order_acquire); }
  // Whether a stop before it keeps `unit` from another deletion: read by its
  // worker before each one.
  static bool Halted(const WalkUnit& unit) { return unit.halted.load(std::memory_order_acquire); }

  // The open directory of a worker's unit, which then holds the descriptor
  // reserved for it until the directory is closed.
  std::shared_ptr<DirectorySearch> Opened(WalkUnit& unit, std::unique_ptr<DirectorySearch> search);
  // A worker's unit could not open its directory for want of a descriptor:
  // true when it is put back, to be taken again once one is free; false when
  // nothing the walk holds could free one, and it cannot be searched.
  bool TryAgainLater(WalkUnit& unit);

  // The first failure of a job (an exception it threw), after which
  // everything stopped; null while there is none.
  std::exception_ptr Failure() const;

 private:
  // The unit that comes first in the walk's order at the top of the heap.
  struct Later {
    bool operator()(const std::shared_ptr<WalkUnit>& a, const std::shared_ptr<WalkUnit>& b) const {
      return a->place > b->place;
    }
  };
  void Offer(const std::vector<std::shared_ptr<WalkUnit>>& units, const std::vector<std::uint32_t>& parentPlace);
  // Under the lock: whether a stop keeps `unit` from being taken, and
  // whether a worker may take the first unit that is ready.
  bool AfterStop(const WalkUnit& unit) const;
  bool MayTakeFirst() const;
  void StopAllHeld();
  void Release();
  void RunWorker();
  // Runs the work on a unit; an exception it throws is the walk's failure.
  void DoWork(WalkUnit& unit);

  const std::size_t window_;
  const std::size_t fileBudget_;
  std::size_t descriptors_;  // lowered when the system runs out of them first
  const Work work_;
  std::vector<std::shared_ptr<WalkUnit>> top_;
  std::atomic<bool> stoppedAll_{false};
  mutable std::mutex lock_;
  std::condition_variable workAvailable_;
  std::condition_variable unitDone_;
  std::priority_queue<std::shared_ptr<WalkUnit>, std::vector<std::shared_ptr<WalkUnit>>, Later> ready_;
  std::size_t ahead_ = 0;              // units taken and not yet consumed
  std::size_t filesAhead_ = 0;         // the judged files of those units
  std::size_t held_ = 0;               // descriptors reserved or held by open directories
  std::vector<WalkUnit*> underWay_;    // the units taken and not yet done
  const WalkUnit* awaited_ = nullptr;  // the unit the consumer waits for
  bool stopped_ = false;
  std::vector<std::uint32_t> stopPlace_;  // with stopped_ and not all: the refusal's unit
  std::exception_ptr failure_;
  bool ending_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace vorlix
