// WalkQueue: a heap of the units that may be taken, ordered by their place
// in the walk, one lock over it and the marks, the stop and its place, the
// count of descriptors held, and the worker threads.
#include "purge/WalkQueue.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace vorlix {
namespace {

// The lock is held only for a few steps at a time, by many threads: one
// that finds it taken tries again for a while before it sleeps, since
// sleeping and being woken costs far more than the wait.
std::unique_lock<std::mutex> Lock(std::mutex& lock) {
  for (int attempt = 0; attempt < 256; ++attempt)
    if (lock.try_lock()) return std::unique_lock<std::mutex>(lock, std::adopt_lock);
  return std::unique_lock<std::mutex>(lock);
}

}  // namespace

WalkQueue::WalkQueue(std::size_t window, std::size_t fileBudget, std::size_t descriptors, Work work)
    : window_(window), fileBudget_(fileBudget), descriptors_(descriptors), work_(std::move(work)) {}

WalkQueue::~WalkQueue() {
  {
    const std::unique_lock<std::mutex> hold = Lock(lock_);
    StopAllHeld();
    ending_ = true;
  }
  workAvailable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  // The units left hold open directories, whose closing is counted here:
  // they go while the queue is whole.
  decltype(ready_)().swap(ready_);
  top_.clear();
}

int WalkQueue::Start(int workers, const ThreadStart& start) {
  try {
    const auto count = static_cast<std::size_t>(std::max(workers, 0));
    workers_.reserve(count);
    underWay_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::function<void()> body = [this] { RunWorker(); };
      std::thread worker = start ? start(std::move(body)) : std::thread(std::move(body));
      if (!worker.joinable()) break;
      workers_.push_back(std::move(worker));
    }
  } catch (const std::system_error&) {
    // The system starts no more threads (a process limit, no memory for a
    // stack): the walk is left to those that started.
  } catch (const std::bad_alloc&) {
  }
  return static_cast<int>(workers_.size());
}

void WalkQueue::Begin(std::vector<std::shared_ptr<WalkUnit>> top) {
  {
    const std::unique_lock<std::mutex> hold = Lock(lock_);
    top_ = std::move(top);
    Offer(top_, {});
  }
  workAvailable_.notify_all();
}

void WalkQueue::Offer(const std::vector<std::shared_ptr<WalkUnit>>& units,
                      const std::vector<std::uint32_t>& parentPlace) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    WalkUnit& unit = *units[i];
    unit.place = parentPlace;
    unit.place.push_back(static_cast<std::uint32_t>(i));
    // A directory past the depth limit is only a notice: done as it is.
    if (unit.tooDeep) {
      unit.done = true;
      continue;
    }
    ready_.push(units[i]);
  }
}

bool WalkQueue::AfterStop(const WalkUnit& unit) const {
  return stopped_ && (StoppedAll() || stopPlace_ < unit.place);
}

bool WalkQueue::MayTakeFirst() const {
  if (ready_.empty()) return false;
  const WalkUnit& first = *ready_.top();
  if (AfterStop(first)) return false;
  // The unit the consumer waits for is the first of all that are not
  // consumed, so the consumer never waits on a full window: it is taken
  // while a descriptor is free, or when nothing under way could free one
  // (its directory then tries the system, as the walk of one thread would).
  if (&first == awaited_) return held_ < descriptors_ || underWay_.empty();
  // The others only while half the descriptors are left for it.
  return ahead_ < window_ && filesAhead_ < fileBudget_ && held_ < descriptors_ / 2;
}

void WalkQueue::RunWorker() {
  while (true) {
    std::shared_ptr<WalkUnit> unit;
    {
      std::unique_lock<std::mutex> hold = Lock(lock_);
      workAvailable_.wait(hold, [this] { return ending_ || MayTakeFirst(); });
      if (ending_) return;
      unit = ready_.top();
      ready_.pop();
      unit->taken = true;
      unit->reserved = true;
      ++ahead_;
      ++held_;
      underWay_.push_back(unit.get());  // room for every worker was made at the start
    }
    DoWork(*unit);
    {
      const std::unique_lock<std::mutex> hold = Lock(lock_);
      underWay_.erase(std::find(underWay_.begin(), underWay_.end(), unit.get()));
      if (unit->reserved) {
        unit->reserved = false;
        --held_;
      }
      if (unit->retry) {
        unit->retry = false;
        unit->taken = false;
        --ahead_;
        try {
          ready_.push(unit);
        } catch (const std::bad_alloc&) {
          if (!failure_) failure_ = std::current_exception();
          StopAllHeld();
          unit->done = true;
        }
      } else {
        unit->done = true;
        filesAhead_ += unit->files.size();
      }
      // The consumer hears only of the unit it waits for, or of a stop.
      if (unit.get() == awaited_ || stopped_) unitDone_.notify_all();
    }
    // Outside the lock: the last hold on the parent's directory may go
    // here, and its closing takes the lock.
    unit.reset();
  }
}

void WalkQueue::DoWork(WalkUnit& unit) {
  try {
    work_(unit, *this);
  } catch (...) {
    // A job that fails (no memory for a directory's names, say) ends the
    // walk: nothing more is begun, and the consumer reports it.
    const std::unique_lock<std::mutex> hold = Lock(lock_);
    if (!failure_) failure_ = std::current_exception();
    unit.retry = false;
    StopAllHeld();
  }
}

void WalkQueue::OfferChildren(WalkUnit& unit, std::vector<std::shared_ptr<WalkUnit>> children) {
  std::size_t offered = 0;
  {
    const std::unique_lock<std::mutex> hold = Lock(lock_);
    unit.children = std::move(children);
    Offer(unit.children, unit.place);
    for (const std::shared_ptr<WalkUnit>& child : unit.children) offered += child->tooDeep ? 0 : 1;
  }
  // As many idle workers as there are new units, at most all of them.
  if (offered > 1) {
    workAvailable_.notify_all();
  } else if (offered == 1) {
    workAvailable_.notify_one();
  }
}

bool WalkQueue::WaitFor(WalkUnit& unit) {
  std::unique_lock<std::mutex> hold = Lock(lock_);
  if (unit.done) return true;
  awaited_ = &unit;
  workAvailable_.notify_all();
  // A unit before the stop is still taken; one after it never is, and one
  // already taken is finished.
  unitDone_.wait(hold, [&] { return unit.done || (!unit.taken && AfterStop(unit)); });
  awaited_ = nullptr;
  return unit.done;
}

void WalkQueue::Consumed(const WalkUnit& unit) {
  {
    const std::unique_lock<std::mutex> hold = Lock(lock_);
    if (!unit.taken) return;
    const bool wasFull = !(ahead_ < window_ && filesAhead_ < fileBudget_);
    --ahead_;
    filesAhead_ -= unit.files.size();
    if (!wasFull || ready_.empty()) return;
  }
  workAvailable_.notify_one();
}

void WalkQueue::StopAfter(const WalkUnit& unit) {
  const std::unique_lock<std::mutex> hold = Lock(lock_);
  if (StoppedAll() || (stopped_ && !(unit.place < stopPlace_))) return;
  stopPlace_ = unit.place;
  stopped_ = true;
  for (WalkUnit* other : underWay_)
    if (stopPlace_ < other->place) other->halted.store(true, std::memory_order_release);
  unitDone_.notify_all();
}

void WalkQueue::StopAll() {
  const std::unique_lock<std::mutex> hold = Lock(lock_);
  StopAllHeld();
}

void WalkQueue::StopAllHeld() {
  stopped_ = true;
  stoppedAll_.store(true, std::memory_order_release);
  for (WalkUnit* unit : underWay_) unit->halted.store(true, std::memory_order_release);
  unitDone_.notify_all();
}

std::shared_ptr<DirectorySearch> WalkQueue::Opened(WalkUnit& unit, std::unique_ptr<DirectorySearch> search) {
  // The unit's reservation passes to its directory, and is let go when the
  // directory closes (also when there is no memory to share it).
  DirectorySearch* const opened = search.release();
  unit.reserved = false;
  return std::shared_ptr<DirectorySearch>(opened, [this](DirectorySearch* closing) {
    delete closing;
    Release();
  });
}

void WalkQueue::Release() {
  bool mayWait = false;
  {
    const std::unique_lock<std::mutex> hold = Lock(lock_);
    --held_;
    // A worker waits for a descriptor only at one of the two limits.
    mayWait = held_ + 1 >= descriptors_ / 2;
  }
  if (mayWait) workAvailable_.notify_one();
}

bool WalkQueue::TryAgainLater(WalkUnit& unit) {
  const std::unique_lock<std::mutex> hold = Lock(lock_);
  // The system ran out before the budget did: what the walk holds besides
  // this unit's reservation is its budget from now on.
  descriptors_ = std::min(descriptors_, held_ - 1);
  // The unit the consumer waits for, with nothing else under way, would
  // wait for ever: it cannot be searched, as in the walk of one thread.
  if (&unit == awaited_ && underWay_.size() <= 1) return false;
  unit.retry = true;
  unit.failure = SearchError{};
  return true;
}

std::exception_ptr WalkQueue::Failure() const {
  const std::unique_lock<std::mutex> hold = Lock(lock_);
  return failure_;
}

}  // namespace vorlix
