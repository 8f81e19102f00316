// JsonRecords: the JSON Lines records of a run (--json): one object for each
// matched file, one for each notice, and the summary last. Text is written
// exactly: every control character as \u00XX, and a path that is not valid
// UTF-8 with U+FFFD for each byte that is not, and its bytes in base64 too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// What the run did with a matched file.
// Vanished: gone, or replaced by another file, before its deletion (another
// process took it); not erased by this run, and no failure.
enum class FileAction { Erased, WouldErase, Kept, Refused, Vanished };

// Appends `text` as a JSON string (with its quotes); a byte that is not part
// of valid UTF-8 is written as U+FFFD. Returns whether the text was valid.
bool AppendJsonString(std::string& out, std::string_view text);

// The bytes in base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

// {"type":"file","path":…,"size":…,"date":"YYYY-MM-DD","action":…}, with
// "code" for a refused file and "path_bytes" for a path that is not UTF-8.
std::string FileRecord(std::string_view path, std::uint64_t size, int year, int month, int day, FileAction action,
                       std::uint16_t code);

// {"type":"notice","text":…}
std::string NoticeRecord(std::string_view text);

// {"type":"summary","matches":…,"erased":…,"bytes":…,"status":…}
std::string SummaryRecord(std::int64_t matches, std::int64_t erased, std::int64_t bytes, int status);

}  // namespace vorlix
