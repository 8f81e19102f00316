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

class MemoryDirectorySearch : public DirectorySearch {
 public:
  MemoryDirectorySearch(MemoryFileSystem& fileSystem, std::string directory, std::vector<std::string> names)
      : fileSystem_(fileSystem), directory_(std::move(directory)), names_(std::move(names)) {}

  bool Next(FoundFile& entry) override {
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
      handedOut_.push_back(found);
      judged_ = stored->file;
      if (fileSystem_.OnLook) fileSystem_.OnLook(found);
      entry = std::move(found);
      return true;
    }
    return false;
  }

  std::uint16_t Delete(const FoundFile& entry) override {
    judged_.reset();
    if (!HandedOut(entry) || entry.name.find('/') != std::string::npos) return error_code::FileNotFound;
    return fileSystem_.DeleteFile(directory_, entry, nullptr);
  }

  std::uint16_t DeleteJudged(const FoundFile& entry) override {
    const FoundFile* last = handedOut_.empty() ? nullptr : &handedOut_.back();
    if (!judged_ || last->name != entry.name || last->inode != entry.inode) return Delete(entry);
    const MemoryFile judged = *std::exchange(judged_, std::nullopt);
    return fileSystem_.DeleteFile(directory_, entry, &judged);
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
  std::vector<FoundFile> handedOut_;
  // What the look at the entry handed out last saw, until a deletion is tried.
  std::optional<MemoryFile> judged_;
};

void MemoryFileSystem::AddDirectory(std::string_view directory) { directories_[std::string(directory)]; }

void MemoryFileSystem::AddFile(std::string_view directory, MemoryFile file) {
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
                                                        std::string& failure) {
  if (FailSearch) {
    failure = SearchFailure;
    return nullptr;
  }
  const auto dir = directories_.find(std::string(directory));
  if (dir == directories_.end()) {
    failure = "No such file or directory";
    return nullptr;
  }
  const NamePattern selects(request.pattern);
  std::vector<std::string> names;
  for (const auto& [name, stored] : dir->second) {
    if (names.size() >= request.limit) break;  // names come in order: the rest are never needed
    if (!stored.file.regular || !selects.Lists(name)) continue;
    names.push_back(name);
  }
  return std::make_unique<MemoryDirectorySearch>(*this, std::string(directory), std::move(names));
}

const MemoryFileSystem::StoredFile* MemoryFileSystem::Look(const std::string& directory,
                                                           const std::string& name) const {
  const auto dir = directories_.find(directory);
  if (dir == directories_.end()) return nullptr;
  const auto file = dir->second.find(name);
  return file == dir->second.end() ? nullptr : &file->second;
}

std::uint16_t MemoryFileSystem::DeleteFile(const std::string& directory, const FoundFile& entry,
                                           const MemoryFile* judged) {
  if (BeforeDelete) BeforeDelete(entry);
  const auto dir = directories_.find(directory);
  if (dir == directories_.end()) return error_code::FileNotFound;
  const auto file = dir->second.find(entry.name);
  if (file == dir->second.end()) return error_code::FileNotFound;
  if (judged == nullptr) {
    // Changed since the scan: counts as gone.
    if (!file->second.file.regular || file->second.inode != entry.inode) return error_code::FileNotFound;
    if (file->second.file.readOnly) return error_code::AccessDenied;
  } else if (judged->readOnly) {
    return error_code::AccessDenied;
  }
  if (const auto failure = DeleteFailures.find(entry.name); failure != DeleteFailures.end()) return failure->second;
  dir->second.erase(file);
  Deleted.push_back(directory + "/" + entry.name);
  return error_code::None;
}

}  // namespace vorlix
