// Code page 437: the way back from Unicode and UTF-8, whole texts to UTF-8,
// and the characters of names as they are shown.
#include "common/text/Cp437.h"

#include <unordered_map>

#include "common/text/CharacterWidth.h"

namespace vorlix {
namespace {

const std::unordered_map<char32_t, std::uint8_t>& ReverseMap() {
  static const std::unordered_map<char32_t, std::uint8_t> map = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    for (int code = 128; code < 256; ++code) m.emplace(cp437::CodePoints[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code));
    for (int code = 1; code < 32; ++code) m.emplace(cp437::CodePoints[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code));
    m.emplace(cp437::CodePoints[127], 127);
    return m;
  }();
  return map;
}

}  // namespace

int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  const auto& map = ReverseMap();
  auto it = map.find(cp);
  return it == map.end() ? -1 : it->second;
}

namespace {

// The UTF-8 sequence at s[i]: its code point in `cp` and its length; false
// for an invalid sequence, whose `used` bytes (the lead byte and the
// continuation bytes that were valid so far) are one invalid character.
bool DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp, std::size_t& used) {
  const auto b = static_cast<unsigned char>(s[i]);
  used = 1;
  if (b < 0x80) {
    cp = b;
    return true;
  }
  // The length of the sequence and the range of its second byte, which
  // rules out overlong forms, surrogates and code points past U+10FFFF.
  std::size_t len = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  }
  if (len == 0) return false;
  for (std::size_t k = 1; k < len; ++k) {
    if (i + k >= s.size()) return false;
    const auto c = static_cast<unsigned char>(s[i + k]);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (c < lo || c > hi) return false;
    cp = (cp << 6) | (c & 0x3F);
    ++used;
  }
  return true;
}

}  // namespace

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    std::size_t used = 1;
    if (!DecodeUtf8(s, i, cp, used)) {
      out.push_back('?');
      i += used;
      continue;
    }
    const int code = UnicodeToCp437(cp);
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
    i += used;
  }
  return out;
}

NameCharacter NextNameCharacter(std::string_view utf8, std::size_t& pos) {
  NameCharacter shown;
  char32_t cp = 0;
  std::size_t used = 1;
  const bool valid = DecodeUtf8(utf8, pos, cp, used);
  pos += used;
  if (!valid) return shown;
  const int code = UnicodeToCp437(cp);
  if (code >= 0) {
    shown.code = static_cast<std::uint8_t>(code);
    return shown;
  }
  const bool noncharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
  const int width = CharacterWidth(cp);
  if (cp < 0xA0 || noncharacter || width == 0) return shown;
  shown.codepoint = cp;
  shown.width = width;
  return shown;
}

std::string NameAsUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const NameCharacter c = NextNameCharacter(utf8, pos);
    if (c.codepoint != 0) {
      AppendUtf8(out, c.codepoint);
    } else {
      out += Cp437Glyph(c.code);
    }
  }
  return out;
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += Cp437Glyph(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace vorlix
