// FilePattern: mask splitting and the name pattern. Pattern and name are
// read as characters alike (a whole UTF-8 sequence, or one byte that is
// none), so that the matcher only ever stands between characters; it keeps
// the position after the last "*" and retries from one character further on
// a mismatch, which is then exact and never backtracks more than linearly
// per star.
#include "common/platform/FilePattern.h"

#include <cstddef>

namespace vorlix {
namespace {

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the character that starts at `at`: a whole UTF-8 sequence
// when the bytes form one, else a single byte.
std::size_t CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
  return length;
}

// Whether the characters at pattern[p] and name[n] are the same, letters in
// either case.
bool SameChar(std::string_view pattern, std::size_t p, std::string_view name, std::size_t n) {
  const std::size_t length = CharLength(pattern, p);
  if (CharLength(name, n) != length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (FoldCase(pattern[p + i]) != FoldCase(name[n + i])) return false;
  return true;
}

}  // namespace

std::vector<std::string_view> PathComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

MaskParts SplitMask(std::string_view mask) {
  const std::size_t slash = mask.rfind('/');
  if (slash == std::string_view::npos) return MaskParts{".", std::string(mask), {}};
  std::string_view directory = mask.substr(0, slash);
  while (!directory.empty() && directory.back() == '/') directory.remove_suffix(1);
  return MaskParts{directory.empty() ? "/" : std::string(directory), std::string(mask.substr(slash + 1)),
                   std::string(mask.substr(0, slash + 1))};
}

namespace {

// "*" and a tail of plain ASCII characters (the common "*.tmp"): the name
// ends with the tail. An ASCII byte never sits inside a UTF-8 sequence, so
// the general matcher's "*" reaches exactly that position too.
bool IsStarAndPlainTail(std::string_view pattern) {
  if (pattern.empty() || pattern[0] != '*') return false;
  for (char c : pattern.substr(1))
    if (c == '*' || c == '?' || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool GeneralMatch(std::string_view pattern, std::string_view name) {
  constexpr std::size_t NoStar = std::string_view::npos;
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starPattern = NoStar;  // the pattern position after the last "*"
  std::size_t starName = 0;           // where the run of that "*" ends now
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && SameChar(pattern, p, name, n)) {
      p += CharLength(pattern, p);
      n += CharLength(name, n);
    } else if (starPattern != NoStar) {
      // Let the last "*" take one more character and try again after it.
      starName += CharLength(name, starName);
      n = starName;
      p = starPattern;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

NamePattern::NamePattern(std::string_view pattern)
    : pattern_(pattern),
      kind_(pattern == "*.*"                  ? Kind::Every
            : IsStarAndPlainTail(pattern) ? Kind::StarAndTail
                                              : Kind::General) {
  if (kind_ == Kind::StarAndTail)
    for (char c : pattern.substr(1)) foldedTail_ += FoldCase(c);
}

bool NamePattern::Matches(std::string_view name) const {
  switch (kind_) {
    case Kind::Every:
      return true;
    case Kind::StarAndTail: {
      if (name.size() < foldedTail_.size()) return false;
      const char* end = name.data() + (name.size() - foldedTail_.size());
      for (std::size_t i = 0; i < foldedTail_.size(); ++i)
        if (FoldCase(end[i]) != foldedTail_[i]) return false;
      return true;
    }
    case Kind::General:
      break;
  }
  return GeneralMatch(pattern_, name);
}

ExcludedNames::ExcludedNames(const std::vector<std::string>& patterns) {
  for (std::string_view pattern : patterns) {
    while (pattern.substr(0, 2) == "./") pattern.remove_prefix(2);
    while (pattern.size() > 1 && pattern.back() == '/') pattern.remove_suffix(1);
    if (pattern.empty()) continue;
    (pattern.find('/') == std::string_view::npos ? names_ : paths_).emplace_back(pattern);
  }
}

bool ExcludedNames::Excludes(std::string_view path, std::string_view name) const {
  for (const NamePattern& pattern : names_)
    if (pattern.Matches(name)) return true;
  if (paths_.empty()) return false;
  std::string whole;
  if (!path.empty()) {
    whole.assign(path);
    whole += '/';
  }
  whole += name;
  for (const NamePattern& pattern : paths_)
    if (pattern.Matches(whole)) return true;
  return false;
}

bool NameMatches(std::string_view pattern, std::string_view name) { return NamePattern(pattern).Matches(name); }

bool IsHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

bool IsListedName(std::string_view pattern, std::string_view name) {
  return !IsHiddenName(name) && NameMatches(pattern, name);
}

}  // namespace vorlix
