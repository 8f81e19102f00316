// StdoutRecords: the records of --json as JSON Lines on a file descriptor
// (standard output): each record and a line feed, buffered and written in
// large blocks, on Flush() (the end of the run, every directory's end, and
// before every wait for a key, so that a reader of the records is never
// behind what the user is asked), whenever the buffer passes BufferLimit,
// and when a record comes FlushInterval or more after the last write. So a
// reader that goes away leaves at most the records of the last 64 KiB, the
// last directory or the last tenth of a second unwritten, and the run
// learns of it (OutputError) before it deletes much more. RecordsBeforeKeys
// puts the flush before each key read.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "common/platform/KeySource.h"
#include "common/platform/RecordSink.h"

namespace vorlix {

class StdoutRecords : public RecordSink {
 public:
  using SteadyClock = std::chrono::steady_clock;
  static constexpr std::size_t BufferLimit = 64 * 1024;
  static constexpr std::chrono::milliseconds FlushInterval{100};

  explicit StdoutRecords(int fd) : fd_(fd), lastWrite_(SteadyClock::now()) {}
  // Writes out what is buffered.
  ~StdoutRecords() override;
  StdoutRecords(const StdoutRecords&) = delete;
  StdoutRecords& operator=(const StdoutRecords&) = delete;

  void WriteRecord(std::string_view line) override;
  // Writes out what is buffered; after a failed write nothing more is tried.
  void Flush();
  // The system's error number of the first write that failed, or 0.
  int OutputError() const { return error_; }

  // The clock of the interval, read at each record (a test puts in its own).
  std::function<SteadyClock::time_point()> Now = [] { return SteadyClock::now(); };

 private:
  int fd_;
  std::string buffer_;
  int error_ = 0;
  SteadyClock::time_point lastWrite_;
};

// A keyboard that writes out the records before every key it reads; once
// they cannot be written, every key is Esc.
class RecordsBeforeKeys : public KeySource {
 public:
  RecordsBeforeKeys(KeySource& keys, StdoutRecords& records) : keys_(keys), records_(records) {}

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  void DiscardWaiting() override { keys_.DiscardWaiting(); }
  void QuestionsOver() override { keys_.QuestionsOver(); }
  void PastesAreKeys(bool on) override { keys_.PastesAreKeys(on); }
  KeyPress ReadKey() override;

 private:
  KeySource& keys_;
  StdoutRecords& records_;
};

}  // namespace vorlix
