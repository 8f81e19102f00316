// ErrorReporter: the error being reported (ErrorCode, ErrorText) and the halt
// report that ends the program on any reported failure. Every part sets the
// pair through the reporter; everyone may read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/Console.h"

namespace vorlix {

class ErrorReporter {
 public:
  explicit ErrorReporter(Console& console) : console_(console) {}
  // The two names below refer to this reporter's own pair: not copied.
  ErrorReporter(const ErrorReporter&) = delete;
  ErrorReporter& operator=(const ErrorReporter&) = delete;

  // The error being reported, 0 for none, and the text that goes with it.
  const std::uint16_t& ErrorCode = code_;
  const std::string& ErrorText = text_;

  // Stores the pair (the text cut to 255 characters) and shows nothing.
  void SetError(std::uint16_t code, std::string_view text);
  // Sets ErrorCode to 0, as a routine does whose arguments were good;
  // ErrorText keeps the last text.
  void ClearErrorCode() { code_ = 0; }
  // Stores the pair (the text cut to 255 characters), shows the halt report
  // and ends the program (throws ProgramEnd). `code` is never 0: a call with
  // 0 is a fault of the caller and throws std::logic_error.
  [[noreturn]] void ReportError(std::uint16_t code, std::string_view text);
  // The same for a text that ends in a file name or mask ("Error erasing "
  // and the name, UTF-8): ErrorText holds the name in code page 437 ("?" for
  // what the code page lacks); the report shows every character of it as
  // itself (Console::WriteName), never obeyed as a bell, carriage return or
  // line feed.
  [[noreturn]] void ReportError(std::uint16_t code, std::string_view text, std::string_view name);
  // Shows the halt report for ErrorCode and ErrorText and ends the program;
  // does nothing when ErrorCode is 0.
  void ShowErrorAndHalt();

 private:
  // Ends the program with the report of the pair just stored.
  [[noreturn]] void Halt();

  Console& console_;
  std::uint16_t code_ = 0;
  std::string text_;
  // Where the name begins in ErrorText, for the text it was reported with
  // (ErrorText may be assigned anew before the report is shown).
  std::string namedText_;
  std::size_t nameStart_ = 0;
  // The name as it was reported (UTF-8), cut where ErrorText cut it.
  std::string shownName_;
};

}  // namespace vorlix
