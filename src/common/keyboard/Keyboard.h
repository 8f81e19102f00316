// Keyboard: KeyAvailable and GetKey, one character at a time; an extended key
// arrives as the character 0 and then its scan code.
#pragma once

#include <cstdint>

#include "common/platform/KeySource.h"

namespace vorlix {

class Keyboard {
 public:
  explicit Keyboard(KeySource& source) : source_(source) {}

  // Never waits: true while the second half of an extended key is pending
  // or a key is waiting.
  bool KeyAvailable();
  // Waits for the next key and returns it (0, then the scan code, for an
  // extended key).
  std::uint8_t GetKey();
  // Drops the keys typed ahead on a terminal (see KeySource), and the second
  // half of an extended key with them.
  void DiscardWaiting();
  // No key will be read from now on (see KeySource).
  void QuestionsOver() { source_.QuestionsOver(); }
  // Whether a paste reads as typed keys (see KeySource).
  void PastesAreKeys(bool on) { source_.PastesAreKeys(on); }

  bool ExtendedPending() const { return extendedPending_; }

 private:
  KeySource& source_;
  bool extendedPending_ = false;
  std::uint8_t pendingScan_ = 0;
};

}  // namespace vorlix
