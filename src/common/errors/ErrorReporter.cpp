// ErrorReporter: stores the error and ends the program. The halt report is
// drawn by ShowErrorAndHalt.
#include "common/errors/ErrorReporter.h"

#include "common/ProgramEnd.h"
#include "common/text/TextHelpers.h"

namespace vorlix {

void ErrorReporter::ReportError(std::uint16_t code, std::string_view text) {
  ErrorCode = code;
  ErrorText = ShortStr(text);
  ShowErrorAndHalt();
}

void ErrorReporter::ShowErrorAndHalt() {
  if (ErrorCode == 0) return;
  throw ProgramEnd{ErrorCode & 0xFF};
}

}  // namespace vorlix
