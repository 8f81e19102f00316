// vorlix: the entry point. Builds the Linux platform, runs the program and
// returns its exit status after the exit steps and the terminal's restore.
#include <cstdio>
#include <cstring>
#include <exception>

#include "linux/LinuxSystem.h"
#include "purge/Options.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

int main(int argc, char** argv) {
  using namespace vorlix;
  int status = 0;
  try {
    const Parameters parameters(argv + 1, argv + argc);
    // --help and --version: plain text on standard output, even on a terminal.
    if (const auto text = OptionText(parameters)) {
      if (std::fputs(text->c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vorlix: cannot write to standard output\n");
        return 1;
      }
      return 0;
    }
    LinuxSystem system(0, 1, 2);
    Runtime runtime(system.Services());
    PurgeProgram program(runtime);
    // The entry form and the usage screen are whole screens from the top.
    if (parameters.size() != 3) system.ShowTopRows();
    status = runtime.Run([&] { program.Main(parameters); });
    system.Finish();
    // Output that nobody could read is not a completed run: said on the
    // error output, and a run that would have ended with 0 ends with 1.
    if (const int error = system.frontEnd->OutputError(); error != 0) {
      std::fprintf(stderr, "vorlix: cannot write to standard output: %s\n", std::strerror(error));
      if (status == 0) status = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorlix: %s\n", e.what());
    return 255;
  }
  return status;
}
