// EraseFile: delete, keep the code, and report a refusal with the name.
#include "files/EraseFile.h"

#include <cstdint>
#include <string>

#include "common/text/Cp437.h"

namespace vorlix {

void EraseFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors, std::string_view directory) {
  const std::uint16_t code = search.Delete(file);
  errors.ErrorCode = code;
  // The name is bytes of the file system (UTF-8 as a rule); the report shows
  // code page 437, each character as its glyph. ReportError cuts the text to
  // 255 characters.
  if (code != 0) errors.ReportError(code, "Error erasing ", Utf8ToCp437(std::string(directory) + file.name));
}

}  // namespace vorlix
