// The walk below the mask's directory (-r): depth first, each directory a
// unit of its own (entered through its parent's open directory, listed and
// sorted, its files judged and handled, then its subdirectories in byte
// order). Only the open directories of the path being walked are held, each
// with no more than its subdirectories' names once its files are done, so
// descriptors and memory stay bounded by the depth limit and the largest
// directory, never by the tree's size.
#include <memory>
#include <string>
#include <vector>

#include "purge/PurgeProgram.h"

namespace vorlix {

bool PurgeProgram::WalkBelow(DirectorySearch& top, const SearchRequest& request, const std::string& prefix,
                             bool askEachFile) {
  struct Level {
    std::unique_ptr<DirectorySearch> owned;  // empty for the top, which the scan holds
    DirectorySearch* search;
    std::string path;
  };
  std::vector<Level> levels;
  top.ReleaseFiles();
  levels.push_back(Level{nullptr, &top, {}});
  FoundDirectory directory;
  SearchError failure;
  while (!levels.empty()) {
    // A stop asked for ends the walk before another directory is entered.
    if (StopAsked()) EndStopped();
    if (!levels.back().search->NextDirectory(directory)) {
      levels.pop_back();
      continue;
    }
    const std::string& parent = levels.back().path;
    std::string path = parent.empty() ? directory.name : parent + "/" + directory.name;
    if (static_cast<int>(levels.size()) >= MaxDepth) {
      NoteTooDeep(path);
      continue;
    }
    SearchRequest below = request;
    below.path = path;
    std::unique_ptr<DirectorySearch> search = levels.back().search->Enter(directory, below, failure);
    // One that cannot be searched is one notice, and the walk goes on.
    if (!search) {
      NoteUnsearched(path, failure);
      continue;
    }
    const ScanUnit unit{*search, path, path + "/", prefix + path + "/", path};
    if (!ScanDirectory(unit, false, askEachFile)) return false;
    // Only its subdirectories are still needed while the walk is below it.
    search->ReleaseFiles();
    DirectorySearch* held = search.get();
    levels.push_back(Level{std::move(search), held, std::move(path)});
  }
  return true;
}

}  // namespace vorlix
