// Fuzz target: file-pattern matching against a simple reference matcher that
// tries every way a "*" can take its run (a table of what matches from each
// pattern and name position), and the splitting of a mask into directory
// and pattern.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform/FilePattern.h"

namespace {

using namespace vorlix;

void Fail(const char* what, const std::string& pattern, const std::string& name) {
  std::fprintf(stderr, "file patterns: %s for pattern \"%s\" and name \"%s\"\n", what, pattern.c_str(), name.c_str());
  std::abort();
}

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// One character of a name: a whole UTF-8 sequence (lead C2-F4 and its
// continuation bytes), otherwise one byte.
std::size_t CharLength(const std::string& s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
  if (at + length > s.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
  return length;
}

// "*" takes any run of characters, "?" one character, every other pattern
// character matches the same character, letters in either case.
bool ReferenceMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  const std::size_t P = pattern.size(), N = name.size();
  // matches[p][n]: pattern from p matches name from n.
  std::vector<std::vector<char>> matches(P + 1, std::vector<char>(N + 1, 0));
  matches[P][N] = 1;
  for (std::size_t p = P; p-- > 0;) {
    for (std::size_t n = N + 1; n-- > 0;) {
      bool m = false;
      if (pattern[p] == '*') {
        for (std::size_t k = n;; k += CharLength(name, k)) {
          if (matches[p + 1][k]) {
            m = true;
            break;
          }
          if (k >= N) break;
        }
      } else if (n < N && pattern[p] == '?') {
        m = matches[p + 1][n + CharLength(name, n)];
      } else if (n < N) {
        const std::size_t length = CharLength(pattern, p);
        bool same = CharLength(name, n) == length;
        for (std::size_t i = 0; same && i < length; ++i) same = Fold(pattern[p + i]) == Fold(name[n + i]);
        // (a pattern position inside a character is never reached: such
        // entries stay false and are never read)
        if (same) m = matches[p + length][n + length];
      }
      matches[p][n] = m;
    }
  }
  return matches[0][0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  // Patterns and names from a small alphabet meet each other more often.
  auto text = [&](std::size_t max) {
    std::string s = data.ConsumeRandomLengthString(max);
    if (data.ConsumeBool()) {
      static const char alphabet[] = {'*', '?', 'a', 'A', '.', '\xc3', '\xa4', '\x84', 'b'};
      for (char& c : s) c = alphabet[static_cast<unsigned char>(c) % sizeof alphabet];
    }
    return s;
  };
  const std::string pattern = text(24);
  const std::string name = text(64);

  const bool matches = NameMatches(pattern, name);
  if (matches != ReferenceMatch(pattern, name)) Fail(matches ? "matches, reference does not" : "reference matches", pattern, name);
  if (IsListedName(pattern, name) != (matches && !(name.size() > 0 && name[0] == '.'))) Fail("IsListedName", pattern, name);

  // The mask splits at its last "/"; the directory loses trailing slashes.
  const std::string mask = name + (data.ConsumeBool() ? "/" + pattern : "");
  const MaskParts parts = SplitMask(mask);
  const std::size_t slash = mask.rfind('/');
  if (slash == std::string::npos) {
    if (parts.directory != "." || parts.pattern != mask) Fail("SplitMask without a directory", mask, "");
  } else {
    std::string directory = mask.substr(0, slash);
    while (!directory.empty() && directory.back() == '/') directory.pop_back();
    if (parts.pattern != mask.substr(slash + 1) || parts.directory != (directory.empty() ? "/" : directory))
      Fail("SplitMask", mask, "");
  }
  return 0;
}
