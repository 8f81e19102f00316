// TerminalModes: the terminal's own modes, saved at the start and put back at
// every end of the program.
//
// Enter() saves the termios of the terminal and switches it to raw mode for
// the run: no echo, no line editing, no signals from keys (Ctrl-C arrives as
// the byte 3), no flow control, no CR-to-NL translation of input; output
// processing stays as it was. Once no key will be read any more (an
// automatic run under way), EnableSignalKeys() gives the terminal's signal
// keys their meaning back: Ctrl-C, Ctrl-\ and Ctrl-Z raise their signals,
// while echo stays off and nothing typed is flushed. Restore() writes the
// prepared restore sequence (see SetRestoreSequence) to the output and puts
// the saved modes back.
//
// The same happens on every signal whose default action ends the process
// (EndsTheProcess: SIGINT, SIGTERM, SIGPIPE, SIGXFSZ, SIGABRT, SIGSEGV, the
// real-time signals ...): an async-signal-safe handler writes the leave
// sequence, puts the saved modes back and then lets the signal take its
// default course, so the process still ends by that signal. A fault that
// the processor raised (SIGSEGV, SIGBUS, SIGFPE, SIGILL from the kernel)
// comes again at once at the same instruction, by its default action. (In
// the program a LinuxRunControl stands before this handler for SIGINT,
// SIGTERM, SIGHUP and SIGQUIT: the first such signal stops the run, which
// ends by it after its restore; a second one comes here.) Only a signal
// whose action is the default one is taken: one that the caller ignores
// (nohup) stays ignored, and one that already has a handler in this process
// keeps it. The handlers are in place before raw mode is entered.
//
// Job control: on SIGTSTP (from outside, or raised by Suspend() when the
// user types Ctrl-Z) the handler writes the prepared leave sequence, puts
// the saved modes back and stops the process. On SIGCONT, after that stop
// or after any other (SIGSTOP from outside, where no handler runs), the
// continue handler takes raw mode again and writes a byte to a pipe
// (ContinueFd) that the key wait (or, during a run, the next flush) looks
// at, so that the redraw happens there and not in the handler. Watch() does
// all of this without ever setting a mode, for a run that reads no key.
// Every handler is installed with SA_RESTART: a read or write under way
// when the program was stopped goes on after the continue.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <csignal>
#include <string_view>

namespace vorlix {

class TerminalModes {
 public:
  // `terminalFd` is the terminal whose modes change (the keyboard's);
  // `outputFd` gets the restore sequence.
  TerminalModes(int terminalFd, int outputFd);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Saves the modes, installs the signal handlers, then enters raw mode and
  // discards the keys typed before (they were meant for no question of this
  // run). False (and nothing changed) when the fd is not a terminal.
  // Only one TerminalModes can be entered at a time.
  bool Enter();
  // The same for a run that reads no key: the handlers, the sequences and
  // the continue pipe, but no mode is ever set (from the background that
  // would stop the program) and no key discarded.
  bool Watch();
  bool Active() const { return active_; }
  // Entered (not watching): the terminal is in raw mode.
  bool ChangesModes() const { return active_ && changesModes_; }

  // The bytes written to the output at every end, before the modes are put
  // back. They are copied into a fixed buffer that the signal handler can
  // write without allocating; a longer text is cut to Capacity bytes.
  static constexpr std::size_t Capacity = 256;
  void SetRestoreSequence(std::string_view bytes);
  // The bytes written instead of the restore sequence when a signal ends or
  // stops the program: they put the cursor on a fresh line below what was
  // drawn, for the shell's words and prompt. Until one is set, the restore
  // sequence and a line end (when the restore sequence is not empty).
  void SetLeaveSequence(std::string_view bytes);

  // From now on the terminal's own signal keys raise their signals (ISIG),
  // and they flush nothing (NOFLSH): what the user types ahead stays for
  // the shell, and nothing drawn is lost. Echo and line editing stay off;
  // nothing is discarded. The modes taken again at a continue are these.
  // False when not entered.
  bool EnableSignalKeys();

  // Stops the process group as Ctrl-Z in a terminal's own modes would; the
  // call returns once the program is continued. False (nothing done) when
  // not entered or when SIGTSTP is ignored (no job control).
  bool Suspend();
  // The read end of the pipe that gets a byte at every continue; -1 when
  // not entered.
  int ContinueFd() const { return continuePipe_[0]; }
  // Empties that pipe; true when a continue came since the last call.
  bool TakeContinued();

  // Writes the restore sequence, restores the saved modes and the previous
  // signal handlers. Does nothing when not entered; safe to call twice.
  void Restore();

  // The raw modes made from the saved ones, and those modes with the
  // signal keys on.
  static termios RawModes(const termios& saved);
  static termios SignalKeyModes(const termios& raw);
  const termios& SavedModes() const { return saved_; }

  // Whether the default action of `sig` ends the process (with or without
  // a core dump): every signal but SIGKILL, the stop and continue signals,
  // and those ignored by default (SIGCHLD, SIGURG, SIGWINCH).
  static bool EndsTheProcess(int sig);

 private:
  struct Sequence {
    std::array<char, Capacity> bytes{};
    std::size_t size = 0;
  };

  static void OnSignal(int sig, siginfo_t* info, void* context);
  static void OnStop(int sig);
  static void OnContinue(int sig);
  // What a continue does: raw mode again (when modes are changed) and a
  // byte in the continue pipe.
  void Continued() const;
  void WriteRestore() const;
  // The leave sequence (or the restore sequence and a line end) and the
  // saved modes.
  void WriteLeave() const;
  void InstallHandlers();
  void InstallJobControl();
  // Puts back the previous handlers and closes the continue pipe.
  void Uninstall();
  bool Begin(bool changeModes);

  int terminalFd_;
  int outputFd_;
  bool active_ = false;
  bool changesModes_ = true;
  termios saved_{};
  // Two buffers: the handler reads the one that `current_` names while the
  // other is being filled.
  std::array<Sequence, 2> sequences_{};
  volatile std::sig_atomic_t current_ = 0;
  std::array<Sequence, 2> leaves_{};
  volatile std::sig_atomic_t currentLeave_ = 0;
  volatile std::sig_atomic_t leaveSet_ = 0;
  termios raw_{};
  int continuePipe_[2] = {-1, -1};
  struct sigaction previousStop_{};
  bool stopInstalled_ = false;
  struct sigaction previousContinue_{};
  bool continueInstalled_ = false;
  // Indexed by signal number: the action found, and whether ours replaced it.
  std::array<struct sigaction, NSIG> previous_{};
  std::array<bool, NSIG> installed_{};
};

}  // namespace vorlix
