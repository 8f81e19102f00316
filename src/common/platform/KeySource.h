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
  // Before a question that only a fresh key may answer: drops the keys
  // typed ahead on a terminal. Keys from a pipe or a file are answers
  // written in advance and stay.
  virtual void DiscardWaiting() {}
  // No key will be read from now on (an automatic run or a dry run is under
  // way): a terminal may give its keys their own meaning again, so that
  // Ctrl-C, Ctrl-\ and Ctrl-Z act as the terminal's signals and keys typed
  // ahead stay for the shell.
  virtual void QuestionsOver() {}
  // Whether the text pasted into a terminal reads as typed keys. Off at the
  // start: a paste is no answer to a question and is dropped whole. On while
  // the entry form reads its fields, which a paste fills; turned off when
  // the form ends, it drops what is left of a paste.
  virtual void PastesAreKeys(bool /*on*/) {}
};

}  // namespace vorlix
