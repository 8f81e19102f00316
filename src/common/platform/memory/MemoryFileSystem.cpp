// MemoryFileSystem: a search takes a snapshot of the matching files when it
// opens; deletion re-checks the file it names against the current contents.
#include "common/platform/memory/MemoryFileSystem.h"

#include <algorithm>
#include <utility>

#include "common/errors/ErrorCodes.h"
#include "common/platform/FilePattern.h"

namespace vorlix {

// Serves directory searches and deletions from maps held in memory. Search copies the matching
// files into a MemoryDirectorySearch, whose Next walks that copy, so later additions and removals
// do not alter a running search. Delete goes back through DeleteFile, which works on the current
// contents and compares inode numbers. AddFile takes a new number for each file, so one replaced
// under the same name no longer matches an older entry. A search holds a reference to its file
// system, which must outlive it.
class MemoryDirectorySearch : public DirectorySearch {
 public:
  MemoryDirectorySearch(MemoryFileSystem& fileSystem, std::string directory, std::vector<FoundFile> files)
      : fileSystem_(fileSystem), directory_(std::move(directory)), files_(std::move(files)) {}

  bool Next(FoundFile& entry) override {
    if (next_ >= files_.size()) return false;
    entry = files_[next_++];
    return true;
  }

  // The entry must match the snapshot in name, device and inode, whether or not Next has handed it
  // out yet. A name with a slash is turned down, so a deletion stays inside the searched
  // directory.
  std::uint16_t Delete(const FoundFile& entry) override {
    const bool listed = std::any_of(files_.begin(), files_.end(), [&](const FoundFile& file) {
      return file.name == entry.name && file.device == entry.device && file.inode == entry.inode;
    });
    if (!listed || entry.name.find('/') != std::string::npos) return error_code::FileNotFound;
    return fileSystem_.DeleteFile(directory_, entry);
  }

 private:
  MemoryFileSystem& fileSystem_;
  std::string directory_;
  std::vector<FoundFile> files_;  // sorted by name
  std::size_t next_ = 0;
};

void MemoryFileSystem::AddDirectory(std::string_view directory) { directories_[std::string(directory)]; }

void MemoryFileSystem::AddFile(std::string_view directory, MemoryFile file) {
  // The name is copied first because the file that holds it is moved away in the next statement.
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

// Null means that FailSearch is set or the directory is unknown; a known directory without a match
// gives a search whose first Next returns false.
std::unique_ptr<DirectorySearch> MemoryFileSystem::Search(std::string_view mask, std::size_t limit) {
  if (FailSearch) return nullptr;
  MaskParts parts = SplitMask(mask);
  const auto dir = directories_.find(parts.directory);
  if (dir == directories_.end()) return nullptr;
  std::vector<FoundFile> files;
  for (const auto& [name, stored] : dir->second) {
    if (files.size() >= limit) break;  // names come in order: the rest are never needed
    if (!stored.file.regular || !IsListedName(parts.pattern, name)) continue;
    FoundFile found;
    found.name = name;
    found.size = stored.file.size;
    found.year = stored.file.year;
    found.month = stored.file.month;
    found.day = stored.file.day;
    found.device = Device;
    found.inode = stored.inode;
    files.push_back(std::move(found));
  }
  return std::make_unique<MemoryDirectorySearch>(*this, std::move(parts.directory), std::move(files));
}

std::uint16_t MemoryFileSystem::DeleteFile(const std::string& directory, const FoundFile& entry) {
  // The hook runs before the lookups, so a file it replaces or removes is noticed below and no
  // iterator is held across its changes.
  if (BeforeDelete) BeforeDelete(entry);
  const auto dir = directories_.find(directory);
  if (dir == directories_.end()) return error_code::FileNotFound;
  const auto file = dir->second.find(entry.name);
  if (file == dir->second.end()) return error_code::FileNotFound;
  // Changed since the scan: counts as gone.
  if (!file->second.file.regular || file->second.inode != entry.inode) return error_code::FileNotFound;
  if (file->second.file.readOnly) return error_code::AccessDenied;
  // Failures are looked up by bare name, whatever the directory; a hit leaves the file in place
  // and out of Deleted.
  if (const auto failure = DeleteFailures.find(entry.name); failure != DeleteFailures.end()) return failure->second;
  dir->second.erase(file);
  Deleted.push_back(directory + "/" + entry.name);
  return error_code::None;
}

}  // namespace vorlix
