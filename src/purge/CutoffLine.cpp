// CutoffLine: the two forms of the warning's cut-off line.
#include "purge/CutoffLine.h"

namespace vorlix {

std::string CutoffLine(bool isDate, std::string_view shown, std::string_view wording) {
  if (isDate) return "Which were created or last modified ON or BEFORE " + std::string(shown) + "!";
  return "Which were created " + std::string(wording) + " last modified " + std::string(shown) + " or more days ago!";
}

}  // namespace vorlix
