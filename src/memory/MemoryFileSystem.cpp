// MemoryFileSystem: a search lists the matching names when it opens and
// looks at each file when it hands it out; deletion re-checks the file it
// names against the current contents, or trusts that look for the entry just
// handed out.
#include "memory/MemoryFileSystem.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/errors/ErrorCodes.h"
#include "common/platform/FilePattern.h"

namespace vorlix {

// Walks one directory of an in-memory store and deletes from it. Open copies the selected file
// names and child directory names out of the map, so files may come and go while a search is under
// way. Next turns each name into an entry through a fresh Look, and keeps both the entry and a
// copy of what it saw. Delete, DeleteJudged and CheckDelete measure the caller's entry against
// these two records, and both deletions end in DeleteFile, which changes the map. The search holds
// a reference to the store, never a pointer to a file between calls.
class MemoryDirectorySearch : public DirectorySearch {
 public:
  MemoryDirectorySearch(MemoryFileSystem& fileSystem, std::string directory, std::vector<std::string> names,
                        std::vector<std::string> directories)
      : fileSystem_(fileSystem),
        directory_(std::move(directory)),
        names_(std::move(names)),
        directories_(std::move(directories)) {}

  bool Next(FoundFile& entry) override {
    // Cleared even when no name is left, so after the last call no earlier look can stand in for a
    // check.
    judged_.reset();
    while (next_ < names_.size()) {
      const std::string& name = names_[next_++];
      const MemoryFileSystem::StoredFile* stored = fileSystem_.Look(directory_, name);
      // Gone, or no longer a regular file, since the names were listed.
      if (stored == nullptr || !stored->file.regular) continue;
      FoundFile found;
      found.name = name;
      found.size = stored->file.size;
      found.year = stored->file.year;
      found.month = stored->file.month;
      found.day = stored->file.day;
      found.device = MemoryFileSystem::Device;
      found.inode = stored->inode;
      // Recorded before judged_ is set: a set judged_ thus implies a non-empty handedOut_, which
      // lets DeleteJudged and CheckDelete dereference the last entry.
      handedOut_.push_back(found);
      // A copy, taken before OnLook runs, because the hook may remove or replace the file that
      // stored points to.
      judged_ = stored->file;
      if (fileSystem_.OnLook) fileSystem_.OnLook(found);
      entry = std::move(found);
      return true;
    }
    return false;
  }

  std::uint16_t Delete(const FoundFile& entry) override {
    // Any attempt uses up the look, even a refused one; a later DeleteJudged then takes the
    // checked path.
    judged_.reset();
    if (!HandedOut(entry) || entry.name.find('/') != std::string::npos) return error_code::FileNotFound;
    return fileSystem_.DeleteFile(directory_, entry, nullptr);
  }

  std::uint16_t DeleteJudged(const FoundFile& entry) override {
    const FoundFile* last = handedOut_.empty() ? nullptr : &handedOut_.back();
    if (!judged_ || last->name != entry.name || last->inode != entry.inode) return Delete(entry);
    // Moved out before the attempt, so one look serves one deletion: a second call for the same
    // entry goes through Delete and its inode check.
    const MemoryFile judged = *std::exchange(judged_, std::nullopt);
    return fileSystem_.DeleteFile(directory_, entry, &judged);
  }

  // Foretells what DeleteJudged would return without deleting, running BeforeDelete or using up
  // the look. The read-only mark is tested before DeleteFailures, the same order as in DeleteFile.
  std::uint16_t CheckDelete(const FoundFile& entry) override {
    const FoundFile* last = handedOut_.empty() ? nullptr : &handedOut_.back();
    if (!judged_ || last->name != entry.name || last->inode != entry.inode) return error_code::FileNotFound;
    if (judged_->readOnly) return error_code::AccessDenied;
    if (const auto failure = fileSystem_.DeleteFailures.find(entry.name); failure != fileSystem_.DeleteFailures.end())
      return failure->second;
    return error_code::None;
  }

  // Swapping with empty vectors gives the memory back, which clear() need not do. The directory
  // names stay, so NextDirectory and Enter still work, while Delete then refuses every entry.
  void ReleaseFiles() override {
    judged_.reset();
    next_ = 0;
    std::vector<std::string>().swap(names_);
    std::vector<FoundFile>().swap(handedOut_);
  }

  bool NextDirectory(FoundDirectory& found) override {
    while (nextDirectory_ < directories_.size()) {
      const std::string& name = directories_[nextDirectory_++];
      if (fileSystem_.directories_.count(fileSystem_.ChildKey(directory_, name)) == 0) continue;
      found.name = name;
      found.device = MemoryFileSystem::Device;
      found.inode = 0;
      return true;
    }
    return false;
  }

  std::unique_ptr<DirectorySearch> Enter(const FoundDirectory& found, const SearchRequest& request,
                                         SearchError& failure) override {
    return fileSystem_.Open(fileSystem_.ChildKey(directory_, found.name), request, failure);
  }

 private:
  bool HandedOut(const FoundFile& entry) const {
    return std::any_of(handedOut_.begin(), handedOut_.end(), [&](const FoundFile& file) {
      return file.name == entry.name && file.device == entry.device && file.inode == entry.inode;
    });
  }

  MemoryFileSystem& fileSystem_;
  std::string directory_;
  std::vector<std::string> names_;  // in byte order
  std::size_t next_ = 0;
  std::vector<std::string> directories_;  // in byte order
  std::size_t nextDirectory_ = 0;
  std::vector<FoundFile> handedOut_;
  // What the look at the entry handed out last saw, until a deletion is tried.
  std::optional<MemoryFile> judged_;
};

void MemoryFileSystem::AddDirectory(std::string_view directory) { directories_[std::string(directory)]; }

void MemoryFileSystem::AddFile(std::string_view directory, MemoryFile file) {
  // The name is copied first: the key and the StoredFile are arguments of one call, in no fixed
  // order, and moving file would empty file.name.
  std::string name = file.name;
  directories_[std::string(directory)].insert_or_assign(std::move(name), StoredFile{std::move(file), nextInode_++});
}

bool MemoryFileSystem::RemoveFile(std::string_view directory, std::string_view name) {
  const auto dir = directories_.find(std::string(directory));
  return dir != directories_.end() && dir->second.erase(std::string(name)) > 0;
}

bool MemoryFileSystem::Exists(std::string_view directory, std::string_view name) const {
  const auto dir = directories_.find(std::string(directory));
  return dir != directories_.end() && dir->second.count(std::string(name)) > 0;
}

std::unique_ptr<DirectorySearch> MemoryFileSystem::Open(std::string_view directory, const SearchRequest& request,
                                                        SearchError& failure) {
  if (FailSearch) {
    failure = SearchError{SearchFailure, SearchFailureCode};
    return nullptr;
  }
  const std::string key(directory);
  // Tested before the lookup, so a key can be made to fail without existing in directories_.
  if (const auto failing = FailingDirectories.find(key); failing != FailingDirectories.end()) {
    failure = failing->second;
    return nullptr;
  }
  const auto dir = directories_.find(key);
  if (dir == directories_.end()) {
    failure = SearchError{"No such file or directory", 3};
    return nullptr;
  }
  const NamePattern selects(request.pattern);
  auto excluded = [&](const std::string& name) {
    return request.excluded != nullptr && request.excluded->Excludes(request.path, name);
  };
  std::vector<std::string> names;
  for (const auto& [name, stored] : dir->second) {
    if (names.size() >= request.limit) break;  // names come in order: the rest are never needed
    if (!stored.file.regular || !selects.Lists(name) || excluded(name)) continue;
    names.push_back(name);
  }
  std::vector<std::string> subdirectories;
  // Neither the pattern nor the limit applies to subdirectories. Only existing keys count: with
  // "a" and "a/b/c" but no "a/b", a search of "a" finds none.
  if (request.subdirectories) {
    for (const auto& [other, files] : directories_) {
      const std::string name = ChildName(key, other);
      if (!name.empty() && !IsHiddenName(name) && !excluded(name)) subdirectories.push_back(name);
    }
  }
  return std::make_unique<MemoryDirectorySearch>(*this, key, std::move(names), std::move(subdirectories));
}

std::string MemoryFileSystem::ChildKey(const std::string& directory, const std::string& name) {
  return directory == "." ? name : directory + "/" + name;
}

std::string MemoryFileSystem::ChildName(const std::string& directory, const std::string& key) {
  std::string_view rest = key;
  if (directory != ".") {
    // The length test keeps key[directory.size()] in range and the remainder non-empty. Below "a",
    // "a/b" gives "b", "ab/c" fails at the slash, and "a/b/c" leaves "b/c", which the last line
    // turns into an empty name.
    if (key.size() <= directory.size() + 1 || key.compare(0, directory.size(), directory) != 0 ||
        key[directory.size()] != '/')
      return {};
    rest.remove_prefix(directory.size() + 1);
  } else if (key == "." || key.front() == '/' || key.compare(0, 3, "../") == 0) {
    return {};
  }
  return rest.find('/') == std::string_view::npos ? std::string(rest) : std::string();
}

// The pointer leads into the map and is valid only until that file is erased.
const MemoryFileSystem::StoredFile* MemoryFileSystem::Look(const std::string& directory,
                                                           const std::string& name) const {
  const auto dir = directories_.find(directory);
  if (dir == directories_.end()) return nullptr;
  const auto file = dir->second.find(name);
  return file == dir->second.end() ? nullptr : &file->second;
}

std::uint16_t MemoryFileSystem::DeleteFile(const std::string& directory, const FoundFile& entry,
                                           const MemoryFile* judged) {
  // Runs before the lookups, so no iterator is held while the hook changes the map.
  if (BeforeDelete) BeforeDelete(entry);
  const auto dir = directories_.find(directory);
  if (dir == directories_.end()) return error_code::FileNotFound;
  const auto file = dir->second.find(entry.name);
  if (file == dir->second.end()) return error_code::FileNotFound;
  // An example: a file listed with inode 1 and then added again has inode 2, so a plain Delete
  // returns FileNotFound. With judged set, neither inode nor kind is compared, and the new file
  // goes.
  if (judged == nullptr) {
    // Changed since the scan: counts as gone.
    if (!file->second.file.regular || file->second.inode != entry.inode) return error_code::FileNotFound;
    if (file->second.file.readOnly) return error_code::AccessDenied;
  } else if (judged->readOnly) {
    return error_code::AccessDenied;
  }
  // Comes after the read-only tests, so a read-only file gives AccessDenied whatever code is set
  // for its name.
  if (const auto failure = DeleteFailures.find(entry.name); failure != DeleteFailures.end()) return failure->second;
  dir->second.erase(file);
  Deleted.push_back(directory + "/" + entry.name);
  return error_code::None;
}

}  // namespace vorlix
