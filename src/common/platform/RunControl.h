// RunControl: what may end a run from outside while it deletes files: a
// signal that asks the program to stop (Ctrl-C or Ctrl-\ in a terminal,
// SIGINT, SIGTERM, SIGHUP or SIGQUIT from outside), and an output that can
// no longer be written (a full disk, a reader that went away). A run looks
// before every deletion and starts none after either; it then writes what it
// erased, and ends.
#pragma once

namespace vorlix {

class RunControl {
 public:
  virtual ~RunControl() = default;
  // The number of the signal that asked the program to stop, or 0. Cheap,
  // and safe from any thread: read before every deletion.
  virtual int StopSignal() const = 0;
  // Whether a write of the program's output (the console's or the records')
  // has failed, so that nobody reads what it writes from then on. From the
  // thread that writes the output.
  virtual bool OutputFailed() const = 0;
  // Writes out what the output holds in its buffers (the lines of a pipe,
  // the records): at every directory's end, so that a reader that goes away
  // leaves only the last directory's slice unwritten. From the thread that
  // writes the output; a terminal's drawing keeps its own pace.
  virtual void FlushOutput() = 0;
};

// No signal, no failed output: for a platform that has neither.
class QuietRunControl : public RunControl {
 public:
  int StopSignal() const override { return 0; }
  bool OutputFailed() const override { return false; }
  void FlushOutput() override {}
};

}  // namespace vorlix
