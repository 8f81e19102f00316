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
  // Shows the halt report for ErrorCode and ErrorText and ends the program;
  // does nothing when ErrorCode is 0.
  void ShowErrorAndHalt();

 private:
  Console& console_;
};

}  // namespace vorlix
