// QuestionEcho: the lines before a key wait, and the question's line, on the
// terminal the keys come from.
#include "linux/terminal/QuestionEcho.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "linux/system/WriteAll.h"

namespace vorlix {
namespace {

// Whether `fd` is a terminal, the same device as the one `device` names.
bool IsTerminal(int fd, dev_t device) {
  struct stat st {};
  return isatty(fd) == 1 && ::fstat(fd, &st) == 0 && st.st_rdev == device;
}

}  // namespace

std::unique_ptr<QuestionEcho> QuestionEcho::ForKeysFrom(int inputFd, int errorFd) {
  struct stat keys {};
  if (isatty(inputFd) != 1 || ::fstat(inputFd, &keys) != 0) return nullptr;
  if (IsTerminal(errorFd, keys.st_rdev)) return std::make_unique<QuestionEcho>(errorFd, false);
  // /dev/tty is the controlling terminal whatever its device: the keys'
  // terminal is that one when it belongs to this process's session.
  if (::tcgetsid(inputFd) != ::getsid(0)) return nullptr;
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return nullptr;
  return std::make_unique<QuestionEcho>(tty, true);
}

QuestionEcho::QuestionEcho(int fd, bool owned) : fd_(fd), owned_(owned) {}

QuestionEcho::~QuestionEcho() {
  if (owned_) ::close(fd_);
}

void QuestionEcho::LineOut(std::string_view text) {
  if (!openLine_.empty()) {
    Write(text);
    openLine_.clear();
    return;
  }
  waiting_.emplace_back(text);
  if (waiting_.size() > KeptLines) waiting_.pop_front();
}

void QuestionEcho::KeyAwaited(std::string_view text) {
  std::string shown;
  for (const std::string& line : waiting_) shown += line;
  waiting_.clear();
  shown += text;
  openLine_ += text;
  Write(shown);
}

void QuestionEcho::ShowAgain() { Write(openLine_); }

void QuestionEcho::Write(std::string_view text) {
  if (failed_ || text.empty()) return;
  if (WriteAll(fd_, text) != 0) failed_ = true;
}

}  // namespace vorlix
