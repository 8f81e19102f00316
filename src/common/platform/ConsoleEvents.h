// ConsoleEvents: what the console tells its front-end beside the changes of
// the screen model: the teletype's line ends and wraps, the bell, and the
// output that a front-end may send elsewhere (error output, notices). The
// platform sets it up; the screen model knows none of it.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

class ConsoleEvents {
 public:
  virtual ~ConsoleEvents() = default;
  // The console ended a line (a line feed).
  virtual void LineEnded() {}
  // The console's line ran past the window's right edge and goes on at the
  // start of `nextRow` (the row it is on after any scroll).
  virtual void LineWrapped(int /*nextRow*/) {}
  // The console wrote the bell character.
  virtual void BellRung() {}
  // Error output is about to be drawn, from the top of the screen, until
  // ErrorOutputEnds; `lines` are its lines as UTF-8 text. A stream front-end
  // writes them to the error output instead of what is drawn meanwhile.
  virtual void ErrorOutputBegins(const std::vector<std::string>& /*lines*/) {}
  // The error output begun by ErrorOutputBegins is drawn.
  virtual void ErrorOutputEnds() {}
  // A notice, a line beside the program's regular output (such as a warning
  // for a log), is about to be written through the console; `line` is its
  // text as UTF-8, as it is shown. A stream front-end sends it to the error
  // output.
  virtual void NoticeBegins(const std::string& /*line*/) {}
  // The notice begun by NoticeBegins is written.
  virtual void NoticeEnds() {}
};

}  // namespace vorlix
