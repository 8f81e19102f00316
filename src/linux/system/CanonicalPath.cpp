// LinuxFileSystem::CanonicalPath: realpath(3), which resolves every symbolic
// link and "." and ".." of the path as the system sees it now.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "linux/system/LinuxFileSystem.h"

namespace vorlix {

std::optional<std::string> LinuxFileSystem::CanonicalPath(std::string_view directory) const {
  const std::string path(directory);
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

}  // namespace vorlix
