// CutoffLine: the warning's line that says which files the cut-off selects,
// the same for the command line and the entry form but for one word.
#pragma once

#include <string>
#include <string_view>

namespace vorlix {

// The word between "created" and "last modified" in the line for a number of
// days. The command line's text has always read "created of last modified"
// and the entry form's "created or last modified"; both are kept as they
// stand, and the line for a date reads "or" in both.
namespace cutoff_wording {
inline constexpr std::string_view CommandLine = "of";
inline constexpr std::string_view EntryForm = "or";
}  // namespace cutoff_wording

// "Which were created or last modified ON or BEFORE <shown>!" for a date;
// "Which were created <wording> last modified <shown> or more days ago!" for
// a number of days. `shown` is the date or number as the user gave it.
std::string CutoffLine(bool isDate, std::string_view shown, std::string_view wording);

}  // namespace vorlix
