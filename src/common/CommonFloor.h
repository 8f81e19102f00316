// CommonFloor: the ground floor's parts of the application library for one
// run, wired to the platform's services: the console on the screen model
// (telling the platform's console events), the exit chain, the error
// reporter, the text settings and the keyboard on the key source. The
// floors above build on it (DateFloor, ScreenFloor), so that the program
// and every test rig wire the library in one way.
#pragma once

#include "common/ExitChain.h"
#include "common/errors/ErrorReporter.h"
#include "common/keyboard/Keyboard.h"
#include "common/platform/Console.h"
#include "common/platform/Platform.h"
#include "common/text/TextHelpers.h"

namespace vorlix {

struct CommonFloor {
  // The parts on the services of `platform`, which must outlive them.
  explicit CommonFloor(Platform& services)
      : platform(services), console(services.screen, services.consoleEvents), errors(console),
        keyboard(services.keys) {}
  CommonFloor(const CommonFloor&) = delete;
  CommonFloor& operator=(const CommonFloor&) = delete;

  Platform& platform;
  Console console;
  ExitChain exitChain;
  ErrorReporter errors;
  TextSettings text;
  Keyboard keyboard;
};

}  // namespace vorlix
