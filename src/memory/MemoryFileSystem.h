// MemoryFileSystem: directories of files held in memory, for tests of the
// layers above the platform. It lists and deletes by the same rules as the
// real file system (the same pattern, hidden names, byte order of names,
// regular files only, each file looked at when its turn comes, the same
// codes) and has hooks for tests: a search that fails, a file removed or
// replaced behind the scan's back, deletions that fail with a given code, and
// the record of every deletion.
//
// Directories are keyed by the directory part of the mask as written ("."
// for a mask without one); a key's subdirectories are the keys one component
// below it ("a" and "a/b" below "."; "a/b" below "a"). A search refers to its
// file system, which must outlive it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/FileSystem.h"

namespace vorlix {

struct MemoryFile {
  std::string name;
  std::uint64_t size = 0;
  int year = 1994;
  int month = 1;
  int day = 1;
  bool readOnly = false;  // never deleted: code 5
  bool regular = true;    // false: a directory, link, pipe or device, never listed
};

class MemoryFileSystem : public FileSystem {
 public:
  static constexpr std::uint64_t Device = 1;

  // Adds a directory (nothing when it exists).
  void AddDirectory(std::string_view directory);
  // Adds a file to a directory (created when missing). A file of the same
  // name is replaced by this one, which is a different file (new inode).
  void AddFile(std::string_view directory, MemoryFile file);
  // Removes a file, as another process would; false when there was none.
  bool RemoveFile(std::string_view directory, std::string_view name);
  bool Exists(std::string_view directory, std::string_view name) const;

  std::unique_ptr<DirectorySearch> Open(std::string_view directory, const SearchRequest& request,
                                        SearchError& failure) override;
  // A directory's key is its canonical path.
  std::optional<std::string> CanonicalPath(std::string_view directory) const override {
    return std::string(directory);
  }

  // Every search gives nothing, as for a directory that cannot be read, with
  // this reason and code.
  bool FailSearch = false;
  std::string SearchFailure = "Permission denied";
  std::uint16_t SearchFailureCode = 5;
  // A search of one of these directories (by key) cannot open, with the reason.
  std::map<std::string, SearchError> FailingDirectories;
  // A deletion of a file of this name returns the code instead (not deleted).
  std::map<std::string, std::uint16_t> DeleteFailures;
  // Runs at the start of every deletion: a test removes or replaces the file
  // here to act behind the scan's back. Delete checks again after it;
  // DeleteJudged of the entry just handed out does not, and like unlinkat
  // removes whatever then stands at the name.
  std::function<void(const FoundFile&)> BeforeDelete;
  // Runs when a search looks at a file to hand it out.
  std::function<void(const FoundFile&)> OnLook;
  // "directory/name" of every deleted file, in order.
  std::vector<std::string> Deleted;

 private:
  friend class MemoryDirectorySearch;
  struct StoredFile {
    MemoryFile file;
    std::uint64_t inode;
  };
  using Directory = std::map<std::string, StoredFile>;  // byte order of names

  // Deletes the file at the name; with `judged`, the caller's earlier look at
  // it (identity, read-only mark) stands in for the check.
  std::uint16_t DeleteFile(const std::string& directory, const FoundFile& entry, const MemoryFile* judged);
  const StoredFile* Look(const std::string& directory, const std::string& name) const;
  // The key of a subdirectory, and the name of a key one component below a
  // directory (empty for any other key).
  static std::string ChildKey(const std::string& directory, const std::string& name);
  static std::string ChildName(const std::string& directory, const std::string& key);

  std::map<std::string, Directory> directories_;
  std::uint64_t nextInode_ = 1;
};

}  // namespace vorlix
