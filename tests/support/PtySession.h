// PtySession: runs a program in a pseudo-terminal of a given size and shows
// its output in a VtermScreen, as a user at a terminal would see it.
//
//   PtySession s({.argv = {VORLIX_BINARY, "*.tmp", "30", "A"},
//                 .env = {{"TERM", "xterm"}}, .workdir = dir});
//   ASSERT_TRUE(s.WaitFor("Continue?"));   // the program is up and in raw mode
//   s.Send("Y");
//   EXPECT_EQ(s.Wait(), 0);
//   EXPECT_EQ(s.Screen().RowText(25), "...");
//
// - The program's output is read whenever the session waits (WaitFor,
//   WaitUntil, Pump, Wait), with poll against the deadline. The emulator's
//   answers to queries (the cursor position asked with ESC[6n) go back to the
//   program at once.
// - `shownFirst` is fed to the emulator before the program starts, so that
//   the program finds text on the screen and the cursor after it (use "\r\n"
//   for new lines: the emulator's line feed does not return the carriage).
// - Wait for something on the screen before sending keys: bytes sent before
//   the program has put the terminal in raw mode are echoed and translated by
//   the line discipline. After a lone Esc, Pump() more than 50 ms before the
//   next key, or the two are read as one Alt key.
// - The environment is this process's, less `unset`, plus `env`. Set TERM
//   explicitly: tests must not depend on the TERM they were started with.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/VtermScreen.h"

namespace vorlix::testsupport {

struct PtyOptions {
  std::vector<std::string> argv;                            // argv[0] is looked up in PATH
  std::vector<std::pair<std::string, std::string>> env;     // variables set for the program
  std::vector<std::string> unset;                           // variables removed
  std::string workdir;                                      // empty: the current directory
  int rows = 25;
  int cols = 80;
  std::string shownFirst;                                   // on the screen before the start
};

class PtySession {
 public:
  using Millis = std::chrono::milliseconds;
  static constexpr Millis DefaultTimeout{5000};

  // Starts the program; throws std::runtime_error when it cannot.
  explicit PtySession(PtyOptions options);
  // Kills the program when it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  VtermScreen& Screen() { return screen_; }
  const VtermScreen& Screen() const { return screen_; }
  // Every byte the program wrote so far.
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return pid_; }

  // Sends bytes to the program as typed keys.
  void Send(std::string_view bytes);
  // Reads output until `text` is on the screen; false after the timeout.
  bool WaitFor(std::string_view text, Millis timeout = DefaultTimeout);
  // Reads output until `done()` holds; false after the timeout.
  bool WaitUntil(const std::function<bool()>& done, Millis timeout = DefaultTimeout);
  // Reads output for the given time.
  void Pump(Millis duration);
  // Sends a signal to the program.
  void Signal(int sig);
  // Sends a signal to the terminal's foreground process group, as the
  // terminal itself does (a job that a shell started, for instance).
  void SignalForeground(int sig);
  // The terminal's modes (the slave's termios, read through the master).
  termios Modes() const;
  // Looks at the modes until `holds(modes)`, reading no output meanwhile
  // (a program that writes much then blocks, and stays where it is); false
  // after the timeout.
  bool WaitForModes(const std::function<bool(const termios&)>& holds, Millis timeout = DefaultTimeout) const;
  // Resizes the terminal (the program gets SIGWINCH) and the emulator.
  void Resize(int rows, int cols);

  // Waits for the program to end, reading its output meanwhile, and returns
  // its exit code, 128 + the signal that ended it, or -1 when it had not
  // ended within the timeout (it is then killed).
  int Wait(Millis timeout = DefaultTimeout);
  bool Running();

 private:
  // Reads what is there within `timeoutMs`, feeds it to the emulator and
  // sends the answers back. False when the terminal is closed.
  bool PumpOnce(int timeoutMs);
  void Reap(int options);

  VtermScreen screen_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool closed_ = false;
  bool exited_ = false;
  int status_ = -1;
  std::string output_;
};

}  // namespace vorlix::testsupport
