// Runtime: the start-up order of the library and the end of every run.
#include "purge/Runtime.h"

#include "common/ProgramEnd.h"

namespace vorlix {

void Runtime::Start() {
  country.SetCountryDefaults();  // common services
  printer.Start(exitChain);      // printer output
  database.Start(exitChain);     // database library
  gets.ScreenInit(exitChain);    // screen library
  dates.SyncTimerTicks();        // date library
}

int Runtime::Run(const std::function<void()>& body) {
  int status = 0;
  try {
    Start();
    body();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  exitChain.Run();
  return status & 0xFF;
}

}  // namespace vorlix
