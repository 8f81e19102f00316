// EraseFile: delete, keep the code, and report a refusal with the name.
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
  if (code != 0) errors.ReportError(code, "Error erasing ", std::string(directory) + file.name);
  errors.ClearErrorCode();
}

}  // namespace

void EraseFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors, std::string_view directory) {
  ReportIfRefused(search.Delete(file), file, errors, directory);
}

void EraseJudgedFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors,
                     std::string_view directory, const std::function<void(bool deleted)>& afterAttempt) {
  const std::uint16_t code = search.DeleteJudged(file);
  if (afterAttempt) afterAttempt(code == 0);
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
