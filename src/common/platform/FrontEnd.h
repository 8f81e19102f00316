// FrontEnd: what shows the screen model to the user, as the program drives
// it: when drawing goes out, the tone, pauses, and the terminal left as it
// was found. The terminal front-end draws the model with escape sequences
// (its renderer observes the model); the stream front-end writes the
// console's lines as plain text (it observes the model and hears the
// console's events).
#pragma once

namespace vorlix {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Sends whatever drawing is pending (before a key wait, a pause, the end).
  virtual void Flush() = 0;
  // The program is about to wait for a key: what it asks must be seen.
  virtual void AwaitingKey() { Flush(); }
  // An audible tone: the terminal bell; the stream front-end is silent.
  virtual void Tone() = 0;
  // Whether a pause really waits (the stream front-end does not pause).
  virtual bool Pauses() const = 0;
  // The program is ending: everything pending goes out now.
  virtual void Finish() { Flush(); }
  // Leaves the terminal as it was found; safe to call more than once.
  virtual void Restore() = 0;
  // The system's error number of the first write of the program's output
  // that failed (a full disk, a closed output), or 0: what the program
  // writes from then on is seen by nobody.
  virtual int OutputError() const { return 0; }
};

}  // namespace vorlix
