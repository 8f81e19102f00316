// JsonRecords: the records built as text, the UTF-8 check made byte by byte
// while the string is escaped.
#include "purge/JsonRecords.h"

#include <cstddef>

#include "common/text/TextHelpers.h"

namespace vorlix {
namespace {

// The length of the valid UTF-8 sequence at `at` (shortest form, no
// surrogates, at most U+10FFFF), or 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  // Where char is signed, a continuation byte such as 0xA9 would compare as negative, below `low`,
  // and every longer sequence would be refused. `at` must lie inside the text.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall through to 0, as does a
  // stray continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Must precede the reads below: a sequence cut off by the end of the text counts as invalid.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  // The lead narrows only the second byte; later ones may be anything from 0x80 to 0xBF.
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return length;
}

const char* ActionName(FileAction action) {
  switch (action) {
    case FileAction::Erased:
      return "erased";
    case FileAction::WouldErase:
      return "would-erase";
    case FileAction::Kept:
      return "kept";
    case FileAction::Vanished:
      return "vanished";
    case FileAction::Refused:
      break;
  }
  return "refused";
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  bool valid = true;
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = Utf8Length(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      valid = false;
      // Only one byte is skipped, so the next is judged afresh: E2 82 41 gives U+FFFD twice, then
      // "A".
      ++at;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++at;
    } else if (c < 0x20) {
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 0x0F];
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  out += '"';
  return valid;
}

std::string Base64(std::string_view bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    // Missing bytes stay zero bits: "M" (0x4D) alone gives the digits 19 and 16, hence "TQ==".
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[at + 2]);
    out += Digits[(group >> 18) & 0x3F];
    out += Digits[(group >> 12) & 0x3F];
    out += left > 1 ? Digits[(group >> 6) & 0x3F] : '=';
    out += left > 2 ? Digits[group & 0x3F] : '=';
  }
  return out;
}

std::string FileRecord(std::string_view path, std::uint64_t size, int year, int month, int day, FileAction action,
                       std::uint16_t code) {
  std::string out = "{\"type\":\"file\",\"path\":";
  const bool valid = AppendJsonString(out, path);
  // Different invalid paths can yield the same replaced text; the base64 still tells them apart,
  // and its alphabet needs no escaping.
  if (!valid) out += ",\"path_bytes\":\"" + Base64(path) + "\"";
  out += ",\"size\":" + std::to_string(size);
  out += ",\"date\":\"" + ZeroPadded(year, 4) + "-" + ZeroPadded(month, 2) + "-" + ZeroPadded(day, 2) + "\"";
  out += ",\"action\":\"";
  out += ActionName(action);
  out += '"';
  // `code` is ignored for every other action.
  if (action == FileAction::Refused) out += ",\"code\":" + std::to_string(code);
  out += '}';
  return out;
}

std::string NoticeRecord(std::string_view text) {
  std::string out = "{\"type\":\"notice\",\"text\":";
  // The validity result is dropped: a notice keeps no copy of replaced bytes.
  AppendJsonString(out, text);
  out += '}';
  return out;
}

// Holds only numbers and fixed keys, so nothing is escaped; like the other records, it is returned
// without a line feed.
std::string SummaryRecord(std::int64_t matches, std::int64_t erased, std::int64_t bytes, int status) {
  return "{\"type\":\"summary\",\"matches\":" + std::to_string(matches) + ",\"erased\":" + std::to_string(erased) +
         ",\"bytes\":" + std::to_string(bytes) + ",\"status\":" + std::to_string(status) + "}";
}

}  // namespace vorlix
