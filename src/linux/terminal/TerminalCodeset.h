// TerminalCodeset: writes the renderer's UTF-8 cell text in the locale's
// codeset when that is not UTF-8. Frame characters (box drawing and block
// elements) go in the terminal's line-drawing set (terminfo acsc, smacs,
// rmacs), or as `+`, `-`, `|` and `#` where the entry has none; every other
// character is converted with iconv, `?` where the codeset has none. No
// byte 0x80-0x9F is ever sent (an 8-bit terminal reads them as controls).
// Each character keeps the columns it takes in UTF-8.
#pragma once

#include <iconv.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class TerminalCodeset {
 public:
  // The codeset's name (nl_langinfo(CODESET)) and the terminal type.
  TerminalCodeset(const std::string& codeset, const std::optional<std::string>& term);
  ~TerminalCodeset();
  TerminalCodeset(const TerminalCodeset&) = delete;
  TerminalCodeset& operator=(const TerminalCodeset&) = delete;

  // The codeset of the environment's locale (LC_ALL, LC_CTYPE, LANG), as
  // setlocale(LC_CTYPE, "") would make it.
  static std::string LocaleCodeset();
  static bool IsUtf8(std::string_view codeset);

  // Appends one character (UTF-8) that takes `columns` columns.
  void Append(std::string& out, std::string_view utf8, int columns);
  // Leaves the line-drawing set, when it is on.
  void EndLineDrawing(std::string& out);
  // The sequence that leaves the line-drawing set, for an end.
  const std::string& LineDrawingOff() const { return rmacs_; }
  // The sequence that makes the line-drawing set ready for use (terminfo's
  // enacs: on screen and the like, smacs only shifts to a set that enacs
  // designates); written once at the start, empty where the entry has none.
  const std::string& LineDrawingReady() const { return enacs_; }

 private:
  iconv_t convert_ = reinterpret_cast<iconv_t>(-1);
  std::string enacs_;
  std::string smacs_;
  std::string rmacs_;
  // The terminal's character for each line-drawing character (0: none).
  std::array<char, 128> acs_{};
  bool lineDrawing_ = false;
};

}  // namespace vorlix
