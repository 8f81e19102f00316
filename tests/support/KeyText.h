// KeyText: the characters that a row of keys types, written with the named
// keys: KeyText("12", Key::Enter) is "12" and a carriage return.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/keyboard/KeyCodes.h"

namespace vorlix::testsupport {

inline void AppendKeys(std::string& text, std::string_view characters) { text += characters; }
inline void AppendKeys(std::string& text, std::uint8_t key) { text += static_cast<char>(key); }

template <typename... Parts>
std::string KeyText(const Parts&... parts) {
  std::string text;
  (AppendKeys(text, parts), ...);
  return text;
}

}  // namespace vorlix::testsupport
