// FilePattern: how a file mask is read and which names it lists. Shared by
// the real and the in-memory file systems, so both list the same names.
//
// A mask is an optional directory part and a pattern, its last component
// ("/" separates). In a pattern "*" matches any run of characters, "?"
// exactly one character (one UTF-8 sequence, or one byte where the bytes are
// not UTF-8), every other character the same character, and letters match
// either case (ASCII folding; names are bytes).
// The whole pattern "*.*" matches every name, names without a dot included.
// Names that begin with "." are hidden and never listed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct MaskParts {
  std::string directory;  // "." when the mask has no directory part
  std::string pattern;    // the last component, possibly empty
  std::string prefix;     // the directory part as written, with its last "/"; empty without one
};

// Splits a mask at its last "/". A directory part that is only slashes is
// the root ("/"); trailing slashes of any other directory part are dropped.
MaskParts SplitMask(std::string_view mask);

// The components of a path in order, without the empty ones (of doubled or
// trailing slashes) and ".", which name no step; ".." stays.
std::vector<std::string_view> PathComponents(std::string_view path);

// Whether a name begins with ".".
bool IsHiddenName(std::string_view name);

// A pattern read once, to be matched against the many names of a directory:
// which of the matchers below it needs is decided when it is made.
class NamePattern {
 public:
  explicit NamePattern(std::string_view pattern);
  // Whether a name matches (hidden names included; see Lists).
  bool Matches(std::string_view name) const;
  // Whether a search for the pattern lists a file of that name: not hidden
  // and matching.
  bool Lists(std::string_view name) const { return !IsHiddenName(name) && Matches(name); }

 private:
  // Every name ("*.*"); "*" and a tail of plain ASCII characters (the common
  // "*.tmp"): the name ends with the tail; anything else.
  enum class Kind { Every, StarAndTail, General };
  std::string pattern_;
  Kind kind_;
  std::string foldedTail_;  // StarAndTail: the tail, letters in upper case
};

// Names left out of a search altogether (files and directories alike): the
// patterns are the mask's, each matched against the name, or, when it holds
// a "/", against the path below the top directory of the search ("a/b.tmp";
// there "*" runs across "/" too). A leading "./" and trailing "/" of a
// pattern are dropped.
class ExcludedNames {
 public:
  explicit ExcludedNames(const std::vector<std::string>& patterns);
  bool Empty() const { return names_.empty() && paths_.empty(); }
  // Whether the entry `name` of the directory at `path` below the top ("" for
  // the top itself) is left out.
  bool Excludes(std::string_view path, std::string_view name) const;

 private:
  std::vector<NamePattern> names_;
  std::vector<NamePattern> paths_;
};

// Whether a name matches a pattern (hidden names included; see IsListedName).
bool NameMatches(std::string_view pattern, std::string_view name);

// Whether a search for the pattern lists a file of that name: not hidden and
// matching.
bool IsListedName(std::string_view pattern, std::string_view name);

}  // namespace vorlix
