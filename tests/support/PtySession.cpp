// PtySession: forkpty, a poll-driven pump into the emulator, and the exit
// status.
#include "support/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

// Starts a program on a pseudo-terminal and passes its output through PumpOnce, which keeps the
// raw bytes, feeds the emulator and writes the emulator's answers back. The waiting methods are
// loops around PumpOnce with a steady-clock deadline, except WaitForModes, which only looks at the
// terminal. A closed terminal and an ended program are tracked apart, in closed_ and exited_,
// because either can come first. Reap is the one place that collects the exit status.
extern char** environ;

namespace vorlix::testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting for ever. Part of a millisecond
// counts as none: 0.9 ms left gives 0.
int MillisLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::vector<std::string> BuildEnvironment(const PtyOptions& options) {
  auto named = [](const std::string& entry, const std::string& name) {
    // The "=" must follow the name directly, so TERM matches "TERM=xterm" but not "TERMINFO=/x".
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool drop = false;
    for (const auto& name : options.unset) drop = drop || named(entry, name);
    // Inherited values of variables that are set below are left out, so the program does not get
    // two entries for one name.
    for (const auto& [name, value] : options.env) drop = drop || named(entry, name);
    if (!drop) env.push_back(entry);
  }
  for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);
  return env;
}

// The master is non-blocking, so a full terminal gives EAGAIN; this waits up to 50 ms for room and
// tries again. Any other error drops the remaining bytes without a report.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 50);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

PtySession::PtySession(PtyOptions options) : screen_(options.rows, options.cols) {
  if (options.argv.empty()) throw std::runtime_error("PtySession: no program");
  screen_.Feed(options.shownFirst);

  // Everything the child needs is made before the fork.
  std::vector<std::string> env = BuildEnvironment(options);
  // These arrays point into the strings of env and options.argv, which must stay unchanged until
  // the exec.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& a : options.argv) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Giving the size to forkpty means the program finds it right from its first query.
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_col = static_cast<unsigned short>(options.cols);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (!options.workdir.empty() && ::chdir(options.workdir.c_str()) != 0) ::_exit(126);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // Waits without a limit, which is short after SIGKILL, so that no zombie process remains.
    Reap(0);
  }
  if (master_ >= 0) ::close(master_);
}

// Waits for the first bytes only, then reads until the terminal has no more. That inner loop
// relies on the master being non-blocking. True means the terminal is still open, even if nothing
// came.
bool PtySession::PumpOnce(int timeoutMs) {
  if (closed_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  if (ready <= 0) return true;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      const std::string answers = screen_.TakeAnswers();
      if (!answers.empty()) WriteAll(master_, answers);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    closed_ = true;  // 0 or EIO: every slave side is closed
    return false;
  }
}

void PtySession::Send(std::string_view bytes) { WriteAll(master_, bytes); }

// The condition is tested before the time, so a zero timeout still gets one look. Waiting in
// slices of at most 20 ms lets it notice changes that bring no output, such as a file appearing.
bool PtySession::WaitUntil(const std::function<bool()>& done, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    const int left = MillisLeft(deadline);
    if (left == 0) return false;
    if (!PumpOnce(std::min(left, 20))) {
      // Nothing more will come; a last look.
      return done();
    }
  }
}

bool PtySession::WaitFor(std::string_view text, Millis timeout) {
  return WaitUntil([&] { return screen_.Contains(text); }, timeout);
}

// Lasts the full duration even when the terminal is closed; the rest of the time is then slept.
void PtySession::Pump(Millis duration) {
  const auto deadline = Clock::now() + duration;
  for (int left = MillisLeft(deadline); left > 0; left = MillisLeft(deadline))
    if (!PumpOnce(left)) ::poll(nullptr, 0, left);
}

void PtySession::Signal(int sig) {
  // Once the program is reaped, its process number may belong to another process.
  if (!exited_ && pid_ > 0) ::kill(pid_, sig);
}

void PtySession::SignalForeground(int sig) {
  const pid_t group = ::tcgetpgrp(master_);
  // A negative number addresses the whole process group.
  if (group > 0) ::kill(-group, sig);
}

termios PtySession::Modes() const {
  termios modes{};
  if (::tcgetattr(master_, &modes) != 0) throw std::runtime_error("cannot read the terminal's modes");
  return modes;
}

bool PtySession::WaitForModes(const std::function<bool(const termios&)>& holds, Millis timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (holds(Modes())) return true;
    if (Clock::now() >= deadline) return false;
    ::poll(nullptr, 0, 1);
  }
}

void PtySession::Resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The emulator changes first, so what the program redraws on SIGWINCH is read into a screen of
  // the new size.
  screen_.Resize(rows, cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

// With 0 this blocks until the program ends; with WNOHANG waitpid returns 0 while it runs and
// nothing changes. After success exited_ stops further calls. An end by SIGTERM is stored as 128 +
// 15 = 143.
void PtySession::Reap(int options) {
  if (exited_) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, options);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  exited_ = true;
  if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) status_ = 128 + WTERMSIG(status);
}

bool PtySession::Running() {
  Reap(WNOHANG);
  return !exited_;
}

// Output is read while waiting, since a program blocked on a full terminal would never end.
int PtySession::Wait(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running()) {
    const int left = MillisLeft(deadline);
    if (left == 0) {
      ::kill(pid_, SIGKILL);
      Reap(0);
      return -1;
    }
    // On a closed terminal PumpOnce returns at once, so the sleep keeps this loop from spinning.
    if (!PumpOnce(std::min(left, 10))) ::poll(nullptr, 0, std::min(left, 10));
  }
  // What the program wrote last: read until the terminal closes, or no more
  // comes for a moment (a child it left behind may hold the terminal open).
  const auto drainEnd = Clock::now() + Millis(500);
  // Ends at the close, after one 50 ms wait without new bytes, or after 500 ms in all.
  while (!closed_ && MillisLeft(drainEnd) > 0) {
    const std::size_t before = output_.size();
    PumpOnce(50);
    if (output_.size() == before) break;
  }
  return status_;
}

}  // namespace vorlix::testsupport
