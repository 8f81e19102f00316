// Runtime: one run of the program: the application library on the
// platform's services, with the printer output and the database library
// that only the start-up touches. It starts the parts in order (common
// services with the country settings, printer output, the database library,
// the screen library, the date library), and at every end, normal or
// through ProgramEnd, runs the exit chain in reverse start-up order and
// gives the exit status.
#pragma once

#include <functional>

#include "common/platform/Platform.h"
#include "common/printer/PrinterOutput.h"
#include "files/DatabaseLibrary.h"
#include "forms/ApplicationLibrary.h"

namespace vorlix {

class Runtime : public ApplicationLibrary {
 public:
  explicit Runtime(Platform& platform) : ApplicationLibrary(platform) {}

  // Starts the library, runs the body and ends the run; returns the exit
  // status (its low 8 bits).
  int Run(const std::function<void()>& body);

  PrinterOutput printer;
  DatabaseLibrary database;

 private:
  void Start();
};

}  // namespace vorlix
