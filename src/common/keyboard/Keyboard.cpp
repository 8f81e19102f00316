// Keyboard: the extended-key flag over the platform's key source.
#include "common/keyboard/Keyboard.h"

namespace vorlix {

bool Keyboard::KeyAvailable() { return extendedPending_ || source_.KeyWaiting(); }

std::uint8_t Keyboard::GetKey() {
  if (extendedPending_) {
    // The second half of an extended key; a scan code is never 0, so the
    // flag always clears here.
    extendedPending_ = false;
    return pendingScan_;
  }
  const KeyPress key = source_.ReadKey();
  pendingScan_ = key.scan;
  extendedPending_ = (key.ch == 0);
  return key.ch;
}

void Keyboard::DiscardWaiting() {
  extendedPending_ = false;
  source_.DiscardWaiting();
}

}  // namespace vorlix
