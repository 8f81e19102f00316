// The in-memory platform: a clock that says what a test sets, a speaker that
// records, an environment from a table, and a key queue. Everything above the
// platform layer runs on these in tests exactly as on Linux.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "common/platform/Clock.h"
#include "common/platform/Environment.h"
#include "common/platform/KeySource.h"
#include "common/platform/Speaker.h"

namespace vorlix {

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime now = {1994, 12, 31, 12, 0, 0, 0}) : now_(now) {}
  LocalDateTime Now() override { return now_; }
  void Set(LocalDateTime now) { now_ = now; }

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

  std::map<std::string, std::string> variables;
  std::uint16_t country = 1;
};

// Keys queued by a test. When the queue runs out every further key is Esc,
// as at the end of a script's input.
class QueuedKeys : public KeySource {
 public:
  bool KeyWaiting() override { return !keys.empty(); }
  KeyPress ReadKey() override {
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
};

}  // namespace vorlix
