// StdoutRecords: the records of --json as JSON Lines on a file descriptor
// (standard output): each record and a line feed, buffered and written in
// large blocks, on Flush() (the end of the run, and before every wait for a
// key, so that a reader of the records is never behind what the user is
// asked) and whenever the buffer passes BufferLimit. RecordsBeforeKeys puts
// the flush before each key read.
#pragma once

#include <cstddef>
#include <string>

#include "common/platform/KeySource.h"
#include "common/platform/RecordSink.h"

namespace vorlix {

class StdoutRecords : public RecordSink {
 public:
  static constexpr std::size_t BufferLimit = 64 * 1024;

  explicit StdoutRecords(int fd) : fd_(fd) {}
  // Writes out what is buffered.
  ~StdoutRecords() override;
  StdoutRecords(const StdoutRecords&) = delete;
  StdoutRecords& operator=(const StdoutRecords&) = delete;

  void WriteRecord(std::string_view line) override;
  // Writes out what is buffered; after a failed write nothing more is tried.
  void Flush();
  // The system's error number of the first write that failed, or 0.
  int OutputError() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  int error_ = 0;
};

// A keyboard that writes out the records before every key it reads; once
// they cannot be written, every key is Esc.
class RecordsBeforeKeys : public KeySource {
 public:
  RecordsBeforeKeys(KeySource& keys, StdoutRecords& records) : keys_(keys), records_(records) {}

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  void DiscardWaiting() override { keys_.DiscardWaiting(); }
  void QuestionsOver() override { keys_.QuestionsOver(); }
  KeyPress ReadKey() override;

 private:
  KeySource& keys_;
  StdoutRecords& records_;
};

}  // namespace vorlix
