// LinuxSystem: the platform services of one run on Linux. It chooses the
// front-end (the terminal one when standard output is a terminal whose type
// can place the cursor, the stream one otherwise), builds the screen model
// at the front-end's size with the cursor where output starts, and the
// keyboard, speaker, clock, environment and file system, and hands them out
// as one Platform, the front-end hearing the console's events, and the
// run's control (LinuxRunControl: the stop signals, the output's failures).
// Finish() leaves the terminal as it was found. A run that will read no key
// leaves the terminal's modes as they are from start to end.
#pragma once

#include <memory>
#include <optional>

#include "common/platform/ConsoleEvents.h"
#include "common/platform/FrontEnd.h"
#include "common/platform/HeapBudget.h"
#include "common/platform/Platform.h"
#include "common/platform/RunControl.h"
#include "common/platform/TextScreen.h"
#include "linux/LinuxRunControl.h"
#include "linux/system/LinuxClock.h"
#include "linux/system/LinuxEnvironment.h"
#include "linux/system/LinuxFileSystem.h"
#include "linux/terminal/LinuxKeySource.h"
#include "linux/system/LinuxSpeaker.h"
#include "linux/system/StdoutRecords.h"
#include "linux/terminal/TerminalModes.h"

namespace vorlix {

class StreamFrontEnd;
class TerminalFrontEnd;

class LinuxSystem {
 public:
  // `recordsFd` >= 0: the records of the run are written there (records).
  // `readsKeys` false: the run will read no key at all (an automatic run
  // answered by --yes, a dry run), so no terminal's modes are changed.
  LinuxSystem(int inputFd, int outputFd, int errorFd, int recordsFd = -1, bool readsKeys = true);
  ~LinuxSystem();
  LinuxSystem(const LinuxSystem&) = delete;
  LinuxSystem& operator=(const LinuxSystem&) = delete;

  // Whether the output gets the terminal front-end, which draws whole
  // screens: it is a terminal whose type (TERM) can place the cursor.
  static bool DrawsScreens(int outputFd);

  // The services of the run, for the program's Runtime.
  Platform& Services() { return *services_; }

  // Sends what is pending (the records too), puts the signals' handlers
  // back and restores the terminal; safe to call twice. A stop signal that
  // came stays in runControl.StopSignal(), for the end by that signal.
  void Finish();

  bool OnTerminal() const { return terminal_ != nullptr; }
  // A whole-screen display (the form, the usage screen) shows the model's
  // top rows when the terminal has fewer rows than the model, from the clear
  // of the whole screen that begins it; until then, and in a command-line
  // run, the bottom ones are shown (so that what is written before, such as
  // a terminal too small for the form, follows on from the cursor).
  void ShowTopRows();

  std::unique_ptr<FrontEnd> frontEnd;
  // The front-end as the hearer of the console's events.
  ConsoleEvents* consoleEvents = nullptr;
  std::unique_ptr<TextScreen> screen;
  std::unique_ptr<LinuxKeySource> keys;
  std::unique_ptr<LinuxSpeaker> speaker;
  LinuxClock clock;
  LinuxEnvironment environment;
  LinuxFileSystem files;
  HeapBudget heap;
  // The records' output when a records descriptor was given, else null.
  std::unique_ptr<StdoutRecords> records;
  // What stops a run from outside.
  LinuxRunControl runControl;

 private:
  // Standard input's modes when it is a terminal but the output does not get
  // the terminal front-end: the keys are still read raw (no echo, Ctrl-C a
  // key, Esc at once).
  std::unique_ptr<TerminalModes> inputModes_;
  // The terminal front-end when it draws the output (frontEnd holds it),
  // else null.
  TerminalFrontEnd* terminal_ = nullptr;
  // The stream front-end when it writes the output, else null.
  StreamFrontEnd* stream_ = nullptr;
  // The keyboard handed out with records: they are written before each key.
  std::unique_ptr<RecordsBeforeKeys> recordKeys_;
  std::optional<Platform> services_;
  bool finished_ = false;
};

}  // namespace vorlix
