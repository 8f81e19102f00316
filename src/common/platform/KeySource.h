// KeySource: the keyboard as the platform delivers it. A key is either a
// character (code page 437, 1..255) or an extended key (character 0 and a
// scan code). The Linux source flushes the screen before it waits.
#pragma once

#include <cstdint>

namespace vorlix {

struct KeyPress {
  std::uint8_t ch = 0;    // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // True when a key is waiting; never waits.
  virtual bool KeyWaiting() = 0;
  // Waits for the next key and takes it.
  virtual KeyPress ReadKey() = 0;
};

}  // namespace vorlix
