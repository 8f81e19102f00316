// Text helpers: trimming, whole-number conversions, upper case.
#include "common/text/TextHelpers.h"

#include <algorithm>

namespace vorlix {

std::string ShortStr(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, std::min(text.size(), capacity)));
}

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

std::string IntToText(std::int64_t value, std::uint8_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

std::int16_t TextToInt(std::string_view input, char decimalPoint) {
  std::string text(input.substr(0, std::min(input.size(), ShortStrMax)));
  if (text.empty()) return 0;
  text = TrimLeft(text);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  text = TrimLeft(text);
  const char thousands = decimalPoint == '.' ? ',' : '.';
  std::erase(text, thousands);
  if (auto dollar = text.find('$'); dollar != std::string::npos) text.erase(dollar, 1);
  if (auto blank = text.find(' '); blank != std::string::npos) text.resize(blank);
  std::size_t keep = 0;
  while (keep < text.size() && ((text[keep] >= '0' && text[keep] <= '9') || text[keep] == '-')) ++keep;
  text.resize(keep);
  if (text.empty()) return 0;
  std::size_t pos = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    pos = 1;
  }
  if (pos >= text.size()) return 0;
  std::int64_t magnitude = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 2147483647) return 0;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

std::uint8_t UpperCase(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 0x84: return 0x8E;  // a umlaut
    case 0x94: return 0x99;  // o umlaut
    case 0x81: return 0x9A;  // u umlaut
    case 0xA4: return 0xA5;  // n tilde
    case 0x82: return 0x90;  // e acute
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    default: return ch;
  }
}

}  // namespace vorlix
