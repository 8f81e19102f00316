// EraseFile: the one routine through which the program deletes a file.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/errors/ErrorCodes.h"
#include "common/errors/ErrorReporter.h"
#include "common/platform/FileSystem.h"

namespace vorlix {

// Whether a deletion's code is a refusal. A file that was gone at its
// deletion, or replaced by another under its name (code 2), is in the state
// the run asked for: another process took it first. That is no refusal; the
// run passes over it, and the file is not erased by this run.
inline bool IsRefusal(std::uint16_t code) { return code != 0 && code != error_code::FileNotFound; }

// Deletes a file that `search` found, through that search (so it acts on the
// file in the searched directory), and returns the code: 0 when deleted, 2
// when it had vanished. A refused deletion is reported as "Error erasing "
// and the name (shown in code page 437), which ends the program. `directory`
// (the mask's directory part, with its "/") goes before the name in the
// report, so the user sees which file. errors.ErrorCode is clear on return.
std::uint16_t EraseFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors,
                        std::string_view directory = {});

// The same for the entry that `search` handed out last, judged since with
// nothing written or waited for: the look that judged it serves as the
// re-check, so the file goes at once (DirectorySearch::DeleteJudged).
// `afterAttempt` runs between the deletion and the report of a refusal, told
// the deletion's code: the caller shows its progress there, after the file
// went, rather than between the check and the deletion.
void EraseJudgedFile(DirectorySearch& search, const FoundFile& file, ErrorReporter& errors,
                     std::string_view directory, const std::function<void(std::uint16_t code)>& afterAttempt);

}  // namespace vorlix

namespace vorlix {

// Deletes a file that `search` found, through that search, and returns the
// code (0 when deleted) without reporting a refusal: for a run that goes on
// past a file it may not delete. With `judged`, the file is the entry the
// search handed out last, judged since with nothing in between, as for
// EraseJudgedFile.
std::uint16_t AttemptErase(DirectorySearch& search, const FoundFile& file, bool judged);

// Reports a refused deletion (a code for which IsRefusal holds) exactly as
// EraseFile does, which ends the program.
void ReportRefusedErase(std::uint16_t code, const FoundFile& file, ErrorReporter& errors, std::string_view directory);

}  // namespace vorlix
