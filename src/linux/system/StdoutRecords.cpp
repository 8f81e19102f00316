// StdoutRecords: JSON Lines written out in blocks.
#include "linux/system/StdoutRecords.h"

#include "common/keyboard/KeyCodes.h"
#include "linux/system/WriteAll.h"

namespace vorlix {

StdoutRecords::~StdoutRecords() { Flush(); }

void StdoutRecords::WriteRecord(std::string_view line) {
  buffer_ += line;
  buffer_ += '\n';
  if (buffer_.size() >= BufferLimit || Now() - lastWrite_ >= FlushInterval) Flush();
}

void StdoutRecords::Flush() {
  lastWrite_ = Now();
  if (error_ == 0 && !buffer_.empty()) error_ = WriteAll(fd_, buffer_);
  buffer_.clear();
}

KeyPress RecordsBeforeKeys::ReadKey() {
  records_.Flush();
  // Records that nobody can read end the run as unread output does: every
  // answer is then Esc, so nothing more is deleted.
  if (records_.OutputError() != 0) return KeyPress{Key::Esc, 0};
  return keys_.ReadKey();
}

}  // namespace vorlix
