// A small program for the front-end tests: starts the terminal front-end on
// its standard input and output, draws a line at the start row, and then
//   wait   shows "READY" with the overwrite (underline) cursor and waits
//          for a signal, which is to end it;
//   key    shows "PRESS" with the insert (block) cursor, reads one byte in
//          raw mode, shows "key N" and ends normally.
// The first line tells its process id, the start row and whether the
// terminal answered the cursor position query.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalFrontEnd.h"

using namespace vorlix;

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "wait";
  TerminalFacts facts;
  if (const char* term = std::getenv("TERM")) facts.term = term;
  if (const char* noColor = std::getenv("NO_COLOR")) facts.noColor = *noColor != '\0';

  TerminalFrontEnd frontEnd(STDIN_FILENO, STDOUT_FILENO, facts);
  frontEnd.Start();
  TextScreen screen(frontEnd.ScreenRows(), frontEnd.Monochrome());
  frontEnd.Attach(screen);
  Console console(screen, &frontEnd);
  screen.SetCursor(frontEnd.StartRow(), 1);

  console.SetAttribute(0x1E);
  console.Write("pid " + std::to_string(::getpid()) + " start " + std::to_string(frontEnd.StartRow()) +
                " answered " + (frontEnd.CursorAnswered() ? "yes" : "no"));
  console.SetAttribute(0x07);
  console.Write("\r\n");

  if (mode == "wait") {
    console.Write("READY");
    frontEnd.Flush();
    for (;;) ::pause();
  }

  console.Write("PRESS");
  screen.SetCursorShape(TextScreen::ColourInsertCursor);
  frontEnd.Flush();
  unsigned char key = 0;
  if (::read(STDIN_FILENO, &key, 1) != 1) key = 0;
  console.Write("\r\nkey " + std::to_string(key) + "\r\n");
  frontEnd.Restore();
  return 0;
}
