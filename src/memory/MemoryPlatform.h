// The in-memory platform: a clock that says what a test sets, a speaker that
// records, an environment from a table, a key queue, and MemoryPlatform, all
// of them bundled with a screen model, a heap budget and a MemoryFileSystem
// as the Platform of a run. Everything above the platform layer runs on these
// in tests exactly as on Linux.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "common/platform/Clock.h"
#include "common/platform/Environment.h"
#include "common/platform/HeapBudget.h"
#include "common/platform/KeySource.h"
#include "common/platform/Platform.h"
#include "common/platform/Speaker.h"
#include "common/platform/TextScreen.h"
#include "memory/MemoryFileSystem.h"

namespace vorlix {

// The time stands still unless a test sets it, also from onWait, which
// every wait calls.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime now = {1994, 12, 31, 12, 0, 0, 0}) : now_(now) {}
  LocalDateTime Now() override { return now_; }
  void Wait(unsigned) override {
    ++waits;
    if (onWait) onWait();
  }
  void Set(LocalDateTime now) { now_ = now; }

  std::function<void()> onWait;
  int waits = 0;

 private:
  LocalDateTime now_;
};

// Records every call as text: "sound 550", "nosound", "delay 20".
class RecordingSpeaker : public Speaker {
 public:
  void Sound(unsigned hertz) override { calls.push_back("sound " + std::to_string(hertz)); }
  void NoSound() override { calls.push_back("nosound"); }
  void Delay(unsigned ms) override { calls.push_back("delay " + std::to_string(ms)); }
  std::vector<std::string> calls;
};

class MemoryEnvironment : public Environment {
 public:
  std::optional<std::string> Variable(std::string_view name) override {
    auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  std::uint16_t SystemCountry() override { return country; }
  int UsableProcessors() override { return processors; }

  std::map<std::string, std::string> variables;
  std::uint16_t country = 1;
  int processors = 0;  // 0: not told
};

// Keys queued by a test. When the queue runs out every further key is Esc,
// as at the end of a script's input. onRead runs before every key is taken,
// so that a test can look at the screen as each key is read.
class QueuedKeys : public KeySource {
 public:
  bool KeyWaiting() override { return !keys.empty(); }
  KeyPress ReadKey() override {
    if (onRead) onRead();
    ++reads;
    if (keys.empty()) return KeyPress{Key::Esc, 0};
    KeyPress key = keys.front();
    keys.pop_front();
    return key;
  }
  void Type(std::string_view text) {
    for (char c : text) keys.push_back(KeyPress{static_cast<std::uint8_t>(c), 0});
  }
  void Extended(std::uint8_t scan) { keys.push_back(KeyPress{0, scan}); }

  std::deque<KeyPress> keys;
  int reads = 0;
  std::function<void()> onRead;
};

// A stop that a test asks for: a signal (from any thread, as a handler would
// set it), a failed output, and the count of the flushes the run asked for.
// onFlush runs at every flush, so that a test can act at a directory's end.
class MemoryRunControl : public RunControl {
 public:
  int StopSignal() const override { return stopSignal.load(std::memory_order_relaxed); }
  bool OutputFailed() const override { return outputFailed; }
  void FlushOutput() override {
    ++flushes;
    if (onFlush) onFlush();
  }

  std::atomic<int> stopSignal{0};
  bool outputFailed = false;
  int flushes = 0;
  std::function<void()> onFlush;
};

// The in-memory services of one run, as the Platform a Runtime takes: a
// screen model of `rows` rows and a clock that says `now`. Nobody hears the
// console's events unless a test sets Services().consoleEvents before the
// library is built on them.
class MemoryPlatform {
 public:
  explicit MemoryPlatform(int rows = 25, LocalDateTime now = {1994, 12, 31, 12, 0, 0, 0})
      : screen(rows), clock(now) {}
  MemoryPlatform(const MemoryPlatform&) = delete;
  MemoryPlatform& operator=(const MemoryPlatform&) = delete;

  Platform& Services() { return services_; }

  TextScreen screen;
  FixedClock clock;
  RecordingSpeaker speaker;
  MemoryEnvironment environment;
  HeapBudget heap;
  QueuedKeys keys;
  MemoryFileSystem files;
  MemoryRunControl run;

 private:
  Platform services_{screen, clock, speaker, environment, heap, keys, files, nullptr, &run};
};

}  // namespace vorlix
