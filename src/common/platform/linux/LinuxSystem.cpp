// LinuxSystem: the choice of front-end and the assembly of the services.
#include "common/platform/linux/LinuxSystem.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/platform/linux/StreamFrontEnd.h"
#include "common/platform/linux/TerminalFrontEnd.h"

namespace vorlix {

LinuxSystem::LinuxSystem(int inputFd, int outputFd, int errorFd) {
  onTerminal_ = isatty(outputFd) == 1;
  std::string typeAhead;
  std::optional<std::string> term;
  // The value is copied, as getenv's storage may change later; an unset TERM stays distinct from
  // an empty one.
  if (const char* value = std::getenv("TERM")) term = value;
  if (onTerminal_) {
    TerminalFacts facts;
    facts.term = term;
    facts.noColor = std::getenv("NO_COLOR") != nullptr;
    auto terminal = std::make_unique<TerminalFrontEnd>(inputFd, outputFd, facts);
    terminal->Start();
    screen = std::make_unique<TextScreen>(terminal->ScreenRows(), terminal->Monochrome());
    terminal->Attach(*screen);
    screen->SetCursor(terminal->StartRow(), 1);
    // Taken while `terminal` still owns the front-end; the move below leaves it null.
    typeAhead = terminal->TakeTypeAhead();
    frontEnd = std::move(terminal);
  } else {
    auto stream = std::make_unique<StreamFrontEnd>(outputFd, errorFd);
    if (isatty(inputFd) == 1) {
      inputModes_ = std::make_unique<TerminalModes>(inputFd, errorFd);
      // Modes that could not be entered are dropped, so Finish has nothing to restore for them.
      if (!inputModes_->Enter()) inputModes_.reset();
    }
    screen = std::make_unique<TextScreen>(25, false);
    stream->Attach(*screen);
    // Output starts on the bottom row, as at the bottom of a terminal.
    screen->SetCursor(screen->Rows(), 1);
    frontEnd = std::move(stream);
  }
  // The keys and the speaker are given the front-end itself, so it must exist by now.
  keys = std::make_unique<LinuxKeySource>(inputFd, *frontEnd, term, typeAhead);
  speaker = std::make_unique<LinuxSpeaker>(*frontEnd);
}

LinuxSystem::~LinuxSystem() { Finish(); }

void LinuxSystem::ShowTopRows() {
  if (!onTerminal_) return;
  // The cast holds because onTerminal_ is true only when the constructor made a TerminalFrontEnd.
  if (auto* terminal = static_cast<TerminalFrontEnd*>(frontEnd.get()); terminal->Renderer() != nullptr)
    terminal->Renderer()->ShowTopRowsFromWholeClear();
}

void LinuxSystem::Finish() {
  // Finish may be called early; the destructor's call then does nothing.
  if (finished_) return;
  finished_ = true;
  frontEnd->Finish();
  frontEnd->Restore();
  if (inputModes_) inputModes_->Restore();
  // Later writes to the screen still change the model but no longer reach the finished front-end.
  screen->SetObserver(nullptr);
}

}  // namespace vorlix
