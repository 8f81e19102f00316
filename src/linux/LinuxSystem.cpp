// LinuxSystem: the choice of front-end and the assembly of the services.
#include "linux/LinuxSystem.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "linux/terminal/StreamFrontEnd.h"
#include "linux/terminal/TerminalFrontEnd.h"

namespace vorlix {

bool LinuxSystem::DrawsScreens(int outputFd) {
  // A terminal that cannot place its cursor (TERM=dumb, a printing terminal)
  // is written to as a pipe is, plain text.
  return isatty(outputFd) == 1 && TerminalFrontEnd::AddressesCursor(LinuxEnvironment().Variable("TERM"));
}

LinuxSystem::LinuxSystem(int inputFd, int outputFd, int errorFd, int recordsFd, bool readsKeys) {
  std::string typeAhead;
  const std::optional<std::string> term = environment.Variable("TERM");
  // Plain text where screens cannot be drawn; keys from a terminal are
  // still read raw.
  if (DrawsScreens(outputFd)) {
    TerminalFacts facts;
    facts.term = term;
    facts.noColor = environment.ColoursRefused();
    facts.readsKeys = readsKeys;
    auto terminal = std::make_unique<TerminalFrontEnd>(inputFd, outputFd, facts);
    terminal->Start();
    screen = std::make_unique<TextScreen>(terminal->ScreenRows(), terminal->Monochrome());
    terminal->Attach(*screen);
    screen->SetCursor(terminal->StartRow(), 1);
    typeAhead = terminal->TakeTypeAhead();
    terminal_ = terminal.get();
    consoleEvents = terminal.get();
    frontEnd = std::move(terminal);
  } else {
    auto stream = std::make_unique<StreamFrontEnd>(outputFd, errorFd);
    stream_ = stream.get();
    if (readsKeys && isatty(inputFd) == 1) {
      inputModes_ = std::make_unique<TerminalModes>(inputFd, errorFd);
      if (!inputModes_->Enter()) inputModes_.reset();
      // The output goes to a file or a pipe while the keys come from a
      // terminal: the questions are shown there too, so that the user sees
      // what each key answers. (A console on the error output, with
      // records on the output, is seen there already.)
      if (isatty(outputFd) != 1 && outputFd != errorFd) stream->SetEcho(QuestionEcho::ForKeysFrom(inputFd, errorFd));
    }
    screen = std::make_unique<TextScreen>(25, false);
    stream->Attach(*screen);
    // Output starts on the bottom row, as at the bottom of a terminal.
    screen->SetCursor(screen->Rows(), 1);
    consoleEvents = stream.get();
    frontEnd = std::move(stream);
  }
  keys = std::make_unique<LinuxKeySource>(inputFd, *frontEnd, term, typeAhead);
  if (!readsKeys) keys->LeaveTerminalAlone();
  // Ctrl-Z and a stop from outside (SIGTSTP, or SIGSTOP) hand the terminal
  // back as far as they can; at the continue, the keys typed meanwhile go
  // (they answered nothing the user could see: a key typed at a stopped
  // program never confirms a deletion), and a terminal's picture is drawn
  // again (a stream's output needs nothing, its echo of the question on
  // the keys' terminal shows it again).
  LinuxKeySource* keyboard = keys.get();
  if (terminal_ != nullptr && terminal_->Modes().Active()) {
    TerminalFrontEnd* shown = terminal_;
    keys->SetJobControl(terminal_->Modes(), [shown, keyboard] {
      keyboard->DiscardWaiting();
      shown->Resumed();
    });
  } else if (inputModes_) {
    StreamFrontEnd* written = stream_;
    keys->SetJobControl(*inputModes_, [written, keyboard] {
      keyboard->DiscardWaiting();
      written->Resumed();
    });
  }
  speaker = std::make_unique<LinuxSpeaker>(*frontEnd);
  KeySource* keySource = keys.get();
  if (recordsFd >= 0) {
    records = std::make_unique<StdoutRecords>(recordsFd);
    recordKeys_ = std::make_unique<RecordsBeforeKeys>(*keys, *records);
    keySource = recordKeys_.get();
  }
  // From here on a stop signal stops the run instead of ending the program
  // in its handler, and ends a key wait.
  runControl.Watch(*frontEnd, stream_, terminal_, records.get());
  runControl.Install();
  keys->SetStop(runControl, runControl.WakeFd());
  services_.emplace(Platform{*screen, clock, *speaker, environment, heap, *keySource, files, consoleEvents, &runControl});
}

LinuxSystem::~LinuxSystem() { Finish(); }

void LinuxSystem::ShowTopRows() {
  if (terminal_ != nullptr && terminal_->Renderer() != nullptr) terminal_->Renderer()->ShowTopRowsFromWholeClear();
}

void LinuxSystem::Finish() {
  if (finished_) return;
  finished_ = true;
  frontEnd->Finish();
  if (records) records->Flush();
  // The handlers go back in the order they came: the run's, then the
  // terminal's own with its modes.
  runControl.Uninstall();
  if (terminal_ != nullptr && runControl.StopSignal() != 0) terminal_->EndsBySignal();
  frontEnd->Restore();
  if (inputModes_) inputModes_->Restore();
  screen->SetObserver(nullptr);
}

}  // namespace vorlix
