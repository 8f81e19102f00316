// ErrorReporter: the error being reported (ErrorCode, ErrorText) and the halt
// report that ends the program on any reported failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/Console.h"

namespace vorlix {

class ErrorReporter {
 public:
  explicit ErrorReporter(Console& console) : console_(console) {}

  std::uint16_t ErrorCode = 0;
  std::string ErrorText;

  // Stores the pair (the text cut to 255 characters); with a code other than
  // 0 shows the halt report and ends the program (throws ProgramEnd).
  void ReportError(std::uint16_t code, std::string_view text);
  // The same for a text that ends in a file name or mask ("Error erasing "
  // and the name, UTF-8): ErrorText holds the name in code page 437 ("?" for
  // what the code page lacks); the report shows every character of it as
  // itself (Console::WriteName), never obeyed as a bell, carriage return or
  // line feed.
  void ReportError(std::uint16_t code, std::string_view text, std::string_view name);
  // Shows the halt report for ErrorCode and ErrorText and ends the program;
  // does nothing when ErrorCode is 0.
  void ShowErrorAndHalt();

 private:
  Console& console_;
  // Where the name begins in ErrorText, for the text it was reported with
  // (ErrorText may be assigned anew before the report is shown).
  std::string namedText_;
  std::size_t nameStart_ = 0;
  // The name as it was reported (UTF-8), cut where ErrorText cut it.
  std::string shownName_;
};

}  // namespace vorlix
