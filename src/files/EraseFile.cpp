// EraseFile: delete, keep the code, and report a refusal with the name.
#include "files/EraseFile.h"

#include <cstdint>
#include <string>

#include "common/text/Cp437.h"

namespace vorlix {

namespace {

void ReportIfRefused(std::uint16_t code, const FoundFile& file, ErrorReporter& errors, std::string_view directory) {
  errors.ErrorCode = code;
  // The name is bytes of the file system (UTF-8 as a rule); the report shows
  // code page 437, each character as its glyph. ReportError cuts the text to
  // 255 characters.
  if (code != 0) errors.ReportError(code, "Error erasing ", Utf8ToCp437(std::string(directory) + file.name));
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
