// ExcludedPaths: --exclude patterns that name a path from the root. Next to
// an absolute mask an absolute pattern is what a user writes: one that
// begins with the mask's directory (as the mask gives it, or as that
// directory's canonical path) is the rest of it, a pattern below that
// directory as any other. Any other absolute pattern, and any pattern with a
// ".." component, can never match what the run searches: refused, so that
// files meant to be kept are never deleted because of a pattern taken
// silently.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct PlacedExclusions {
  std::vector<std::string> patterns;  // every pattern relative to the mask's directory, in the order given
  // Empty, or the first refused pattern's error:
  // "vorlix: --exclude=PATTERN: not below the mask's directory DIR".
  std::string error;
};

// The patterns placed below `maskDirectory` (SplitMask's directory: "." for a
// mask without a directory part), whose canonical path is
// `canonicalDirectory` when it could be told.
PlacedExclusions PlaceExclusions(const std::vector<std::string>& patterns, std::string_view maskDirectory,
                                 const std::optional<std::string>& canonicalDirectory);

}  // namespace vorlix
