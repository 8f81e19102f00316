// EraseFile: delete, keep the code, and report a refusal with the name; a
// file that vanished first is passed over.
#include "files/EraseFile.h"

#include <cstdint>
#include <string>

#include "common/text/Cp437.h"

namespace vorlix {

namespace {

void ReportIfRefused(std::uint16_t code, const FoundFile& file, ErrorReporter& errors, std::string_view directory) {
  // The name is bytes of the file system (UTF-8 as a rule): ErrorText holds
  // it in code page 437, the report shows each character as itself.
  // ReportError cuts the text to 255 characters.
  if (IsRefusal(code)) errors.ReportError(code, "Error erasing ", std::string(directory) + file.name);
  errors.ClearErrorCode();
}

}  // namespace

std::uint16_t EraseFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors,
                        std::string_view directory) {
  const std::uint16_t code = search.Delete(file);
  ReportIfRefused(code, file, errors, directory);
  return code;
}

void EraseJudgedFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors,
                     std::string_view directory, const std::function<void(std::uint16_t code)>& afterAttempt) {
  const std::uint16_t code = search.DeleteJudged(file);
  if (afterAttempt) afterAttempt(code);
  ReportIfRefused(code, file, errors, directory);
}

}  // namespace vorlix

namespace vorlix {

std::uint16_t AttemptErase(DirectorySearch& search, const FoundFile& file, bool judged) {
  return judged ? search.DeleteJudged(file) : search.Delete(file);
}

void ReportRefusedErase(std::uint16_t code, const FoundFile& file, ErrorReporter& errors, std::string_view directory) {
  ReportIfRefused(code, file, errors, directory);
}

}  // namespace vorlix
