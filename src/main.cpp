// vorlix: the entry point. Reads the command line's options, builds the
// Linux platform, runs the program and returns its exit status after the
// exit steps and the terminal's restore; a run that a signal stopped ends by
// that signal.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "linux/LinuxSystem.h"
#include "linux/system/DefaultAction.h"
#include "linux/system/LinuxFileSystem.h"
#include "purge/Options.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

int main(int argc, char** argv) {
  using namespace vorlix;
  int status = 0;
  try {
    Invocation call = ReadCommandLine(Parameters(argv + 1, argv + argc));
    // --exclude patterns that name paths: below the mask's directory, or an option error.
    PlaceExclusions(call, LinuxFileSystem());
    // A wrong option: said before anything of the program starts (no
    // screen, no keyboard), and nothing is deleted.
    if (call.kind == Invocation::Kind::Error) {
      std::fputs(call.error.c_str(), stderr);
      return 1;
    }
    // --help and --version: plain text on standard output, even on a terminal.
    if (call.kind == Invocation::Kind::Help || call.kind == Invocation::Kind::Version) {
      const std::string text = call.kind == Invocation::Kind::Help ? HelpText() : VersionText();
      if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vorlix: cannot write to standard output\n");
        return 1;
      }
      return 0;
    }
    // The entry form is a whole screen: on a pipe, a file or a terminal that
    // cannot place its cursor it would be a heap of its pieces. Said before
    // anything is drawn, as a wrong option is.
    if (call.kind == Invocation::Kind::Run && call.operands.empty() && !LinuxSystem::DrawsScreens(STDOUT_FILENO)) {
      std::fputs("vorlix: the entry form needs a terminal with cursor addressing; give MASK DATE-OR-DAYS FLAG\n",
                 stderr);
      return 1;
    }
    // With --json, standard output carries the records alone; the console
    // is shown on standard error: in the terminal when it is one (where the
    // user reads the warning and answers it), as plain text otherwise.
    const bool json = call.options.json;
    // A dry run asks nothing, and neither does an automatic run answered by
    // --yes: such a run leaves the terminal's modes alone (so it also runs
    // in the background of a shell).
    const bool readsKeys = !(call.kind == Invocation::Kind::Run && call.operands.size() == 3 &&
                             (call.options.dryRun || (call.options.yes && call.operands[2] == "A")));
    LinuxSystem system(STDIN_FILENO, json ? STDERR_FILENO : STDOUT_FILENO, STDERR_FILENO,
                       json ? STDOUT_FILENO : -1, readsKeys);
    Runtime runtime(system.Services());
    PurgeProgram program(runtime);
    program.Options = call.options;
    program.Records = system.records.get();
    const bool usage = call.kind == Invocation::Kind::Usage;
    // The entry form and the usage screen are whole screens from the top.
    if (usage || call.operands.size() != 3) system.ShowTopRows();
    status = runtime.Run([&] {
      // --help or --version among other words: the usage screen, as for a
      // wrong count of parameters.
      if (usage) {
        program.SetDefaults();
        program.UsageScreen();
      }
      program.Main(call.operands);
    });
    system.Finish();
    // Output that nobody could read is not a completed run: said on the
    // error output, and a run that would have ended with 0 ends with 1.
    const char* const consoleName = json ? "standard error" : "standard output";
    if (const int error = system.frontEnd->OutputError(); error != 0) {
      std::fprintf(stderr, "vorlix: cannot write to %s: %s\n", consoleName, std::strerror(error));
      if (status == 0) status = 1;
    }
    if (const int error = system.records ? system.records->OutputError() : 0; error != 0) {
      std::fprintf(stderr, "vorlix: cannot write to standard output: %s\n", std::strerror(error));
      if (status == 0) status = 1;
    }
    // A signal asked the program to stop: the run has written what it did,
    // the terminal is as it was, and the process now ends by that signal,
    // so that the caller (a shell, systemd) sees so.
    if (const int sig = system.runControl.StopSignal(); sig != 0) {
      RaiseWithDefaultAction(sig);
      return 128 + sig;
    }
  } catch (const std::bad_alloc&) {
    // The program's own code for a lack of memory, as its halt reports give it.
    std::fputs("vorlix: not enough memory\n", stderr);
    return 217;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorlix: %s\n", e.what());
    return 255;
  }
  return status;
}
