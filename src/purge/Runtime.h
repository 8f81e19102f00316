// Runtime: one run of the program. It owns every part of the application
// library, starts them in order (common services with the country settings,
// printer output, the database library, the screen library, the date
// library), and at every end, normal or through ProgramEnd, runs the exit
// chain in reverse start-up order and gives the exit status.
#pragma once

#include <functional>

#include "common/ExitChain.h"
#include "common/country/CountrySettings.h"
#include "common/errors/ErrorReporter.h"
#include "common/keyboard/Keyboard.h"
#include "common/platform/Console.h"
#include "common/platform/Parameters.h"
#include "common/platform/Platform.h"
#include "common/printer/PrinterOutput.h"
#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"
#include "files/DatabaseLibrary.h"
#include "forms/FormEditor.h"
#include "screen/ScreenLibrary.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/gets/GetState.h"

namespace vorlix {

class Runtime {
 public:
  explicit Runtime(Platform& platform);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Starts the library, runs the body and ends the run; returns the exit
  // status (its low 8 bits).
  int Run(const std::function<void()>& body);

  Platform& platform;
  Console console;
  ExitChain exitChain;
  ErrorReporter errors;
  TextSettings text;
  DateLibrary dates;
  CountrySettings country;
  Keyboard keyboard;
  PrinterOutput printer;
  DatabaseLibrary database;
  ScreenLibrary screen;
  GetState form;
  GetDefinitions gets;
  FormEditor editor;

 private:
  void Start();
};

}  // namespace vorlix
