// ExcludedPaths: a pattern's path compared with the directory's a component
// at a time, so that doubled slashes and "." components do not count.
#include "purge/ExcludedPaths.h"

#include "common/platform/FilePattern.h"

namespace vorlix {
namespace {

bool HasParentComponent(std::string_view pattern) {
  for (const std::string_view part : PathComponents(pattern))
    if (part == "..") return true;
  return false;
}

// The rest of an absolute pattern below an absolute directory, or nothing
// when the pattern does not lie below it (the directory itself included:
// it is the run's whole search, which no pattern leaves out).
std::optional<std::string> Below(std::string_view pattern, std::string_view directory) {
  if (directory.empty() || directory.front() != '/') return std::nullopt;
  const std::vector<std::string_view> base = PathComponents(directory);
  const std::vector<std::string_view> parts = PathComponents(pattern);
  if (parts.size() <= base.size()) return std::nullopt;
  for (std::size_t i = 0; i < base.size(); ++i)
    if (parts[i] != base[i]) return std::nullopt;
  std::string rest(parts[base.size()]);
  for (std::size_t i = base.size() + 1; i < parts.size(); ++i) {
    rest += '/';
    rest += parts[i];
  }
  return rest;
}

}  // namespace

PlacedExclusions PlaceExclusions(const std::vector<std::string>& patterns, std::string_view maskDirectory,
                                 const std::optional<std::string>& canonicalDirectory) {
  PlacedExclusions placed;
  for (const std::string& pattern : patterns) {
    const bool absolute = !pattern.empty() && pattern.front() == '/';
    std::optional<std::string> rest;
    if (!HasParentComponent(pattern)) {
      if (!absolute) {
        rest = pattern;
      } else {
        rest = Below(pattern, maskDirectory);
        if (!rest && canonicalDirectory) rest = Below(pattern, *canonicalDirectory);
      }
    }
    if (!rest) {
      placed.error = "vorlix: --exclude=" + pattern + ": not below the mask's directory " + std::string(maskDirectory);
      return placed;
    }
    placed.patterns.push_back(std::move(*rest));
  }
  return placed;
}

}  // namespace vorlix
