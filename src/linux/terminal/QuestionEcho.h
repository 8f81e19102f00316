// QuestionEcho: the questions of a run whose output goes to a file or a pipe
// while its keys come from a terminal, shown on that terminal too, so that
// the user sees what the keys answer.
//
// The stream front-end tells it every piece of text it puts out. A line that
// ends before any key is awaited waits here (the last KeptLines of them);
// when a key is awaited, the waiting lines and the start of the current line
// (the question) go to the terminal, and the rest of that line (the answer)
// follows at its end. Lines after the last question are never shown: the
// terminal gets the questions and what leads to them, the output everything.
// After a stop and continue the open question is shown again, on the line
// where the shell left the cursor. Nothing else is sent to the terminal; a write that fails ends the echo
// and never the run.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

class QuestionEcho {
 public:
  static constexpr std::size_t KeptLines = 24;

  // The echo for keys read from `inputFd`: null unless it is a terminal.
  // It goes to `errorFd` when that is the same terminal, else to the
  // controlling terminal (/dev/tty) when that is it; else there is none.
  static std::unique_ptr<QuestionEcho> ForKeysFrom(int inputFd, int errorFd);

  // Writes to `fd`, which it closes at its end when `owned`.
  QuestionEcho(int fd, bool owned);
  ~QuestionEcho();
  QuestionEcho(const QuestionEcho&) = delete;
  QuestionEcho& operator=(const QuestionEcho&) = delete;

  // The text a line's end put out (it ends with "\n").
  void LineOut(std::string_view text);
  // The text put out when a key is awaited: the start of the current line
  // (empty when nothing new of it is to be seen).
  void KeyAwaited(std::string_view text);
  // The program went on after a stop: the shell wrote its lines since, so
  // the start of the open line (a question) is written again.
  void ShowAgain();

 private:
  void Write(std::string_view text);

  int fd_;
  bool owned_;
  // Lines put out since the last key wait, not yet on the terminal.
  std::deque<std::string> waiting_;
  // The current line's start shown on the terminal (its end goes there
  // too); empty when it showed nothing of it.
  std::string openLine_;
  bool failed_ = false;
};

}  // namespace vorlix
