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

namespace vorlix {

struct MaskParts {
  std::string directory;  // "." when the mask has no directory part
  std::string pattern;    // the last component, possibly empty
};

// Splits a mask at its last "/". A directory part that is only slashes is
// the root ("/"); trailing slashes of any other directory part are dropped.
MaskParts SplitMask(std::string_view mask);

// Whether a name matches a pattern (hidden names included; see IsListedName).
bool NameMatches(std::string_view pattern, std::string_view name);

// Whether a name begins with ".".
bool IsHiddenName(std::string_view name);

// Whether a search for the pattern lists a file of that name: not hidden and
// matching.
bool IsListedName(std::string_view pattern, std::string_view name);

}  // namespace vorlix
