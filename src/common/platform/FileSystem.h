// FileSystem: the directory search and the deletion of a found file.
//
// A search is opened for a directory and a name pattern (a mask's two
// parts, split once by SplitMask). It yields the regular, non-hidden files
// of that directory whose names match the pattern, in byte order of their
// names. Each file is looked at when the search hands it out. A found file is
// deleted through the search that found it, relative to the directory opened
// for the search, and only while it is still the same regular file. A search
// that cannot be opened says why, in the system's own words.
//
// A search may also list the directory's subdirectories (not hidden, never a
// symbolic link), and opens a search in one of them relative to its own
// directory, only while it is still the directory that was listed and on the
// same mount as the directory the first search opened: a tree is walked one
// directory at a time, each through its own open directory, and no path is
// resolved twice.
//
// Threads: a search is used by one thread at a time. A file system whose
// SearchesRunConcurrently is true lets different searches be used from
// different threads at once, and a search whose NextDirectory is done be
// entered (Enter) from other threads at once, while its own thread goes on
// with its files; a walk may then work on several directories side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/FilePattern.h"

namespace vorlix {

// What a search lists.
struct SearchRequest {
  std::string_view pattern;      // the name pattern of the files
  std::size_t limit = SIZE_MAX;  // only the first `limit` files in byte order are kept
  bool subdirectories = false;   // also list the subdirectories, for NextDirectory
  const ExcludedNames* excluded = nullptr;  // names left out, files and subdirectories alike
  std::string_view path;         // the directory's path below the top ("" for the top), for `excluded`
  // A preview (a dry run): each file's look also reads what would bar its
  // deletion, so that CheckDelete needs no second look.
  bool preview = false;
};

// Why a directory could not be searched: the system's message (such as "No
// such file or directory") and the error-table code that the run ends with
// (3 a path that does not exist or is not a directory, 4 no descriptor left,
// 5 access refused or an unsafe link). Both empty for a directory on another
// mount, which is left out without a word.
struct SearchError {
  std::string reason;
  std::uint16_t code = 0;
};

// A subdirectory a search listed, as the look at it saw it.
struct FoundDirectory {
  std::string name;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

struct FoundFile {
  std::string name;        // the whole name, as the file system keeps it (bytes)
  std::uint64_t size = 0;  // in bytes
  int year = 0;            // local calendar date of the last modification
  int month = 0;
  int day = 0;
  std::uint64_t device = 0;  // identity of the file the search saw
  std::uint64_t inode = 0;
};

class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;
  // The next entry, with every field of `entry` set (so the same record may
  // be handed in for every entry); false when the search is exhausted, and
  // what `entry` then holds means nothing.
  virtual bool Next(FoundFile& entry) = 0;
  // Deletes a file this search returned. Returns 0, or the error code of the
  // error table (2 gone or changed since the scan, 3 path, 5 refused or
  // read-only, 19 read-only file system, 31 I/O error, 32 busy).
  virtual std::uint16_t Delete(const FoundFile& entry) = 0;
  // Deletes the entry that Next handed out last, taking the look Next took at
  // it as the re-check, so the file costs one look instead of two. Only for a
  // caller that deletes the entry straight after judging it, with nothing in
  // between that could wait (no question, no output): the time from that look
  // to the deletion is then as short as Delete's own. The same codes as
  // Delete; any other entry, or one already deleted, is checked again as
  // Delete does it.
  virtual std::uint16_t DeleteJudged(const FoundFile& entry) = 0;
  // The code Delete would return for the entry Next handed out last, as far
  // as it can be told without deleting (the read-only mark, a directory the
  // caller may not change or on a read-only mount, an immutable or
  // append-only file or directory, a file that is a mount point); nothing is
  // deleted. For a preview of a run.
  virtual std::uint16_t CheckDelete(const FoundFile& entry) = 0;

  // Lets go of what the search holds of its files, once none of them will be
  // handed out or deleted any more: a walk then holds, for each directory
  // above the one it is in, only its subdirectories. Next then ends the
  // search, and a deletion finds nothing (code 2).
  virtual void ReleaseFiles() = 0;

  // The next subdirectory (with request.subdirectories), in byte order of
  // the names, looked at now without following a link: false when there is
  // none left. One that went or is no longer a directory is not listed.
  virtual bool NextDirectory(FoundDirectory& directory) = 0;
  // Opens a search of a subdirectory NextDirectory gave, relative to this
  // search's directory, never through a symbolic link, and only while it is
  // the directory that look saw. Nothing when it cannot be, with the reason
  // in `failure`; nothing with an empty `failure` for a directory on another
  // mount, which is never entered.
  virtual std::unique_ptr<DirectorySearch> Enter(const FoundDirectory& directory, const SearchRequest& request,
                                                 SearchError& failure) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens a search of `directory`; nothing when the directory cannot be
  // opened, searched or read, and then `failure` holds the reason (the
  // system's message, such as "No such file or directory"). With a limit,
  // only the first `limit` names in order are kept: a caller that never looks
  // further needs no memory for the rest of a huge directory.
  virtual std::unique_ptr<DirectorySearch> Open(std::string_view directory, const SearchRequest& request,
                                                SearchError& failure) = 0;
  // Whether searches may be used from several threads at once (see above).
  virtual bool SearchesRunConcurrently() const { return false; }
  // The canonical path of a directory (absolute, through no symbolic link,
  // without "." or ".." components), as the system resolves it now; nothing
  // when it cannot be told. For what a user writes about the directory, never
  // for reaching it: a search opens the directory as the mask names it.
  virtual std::optional<std::string> CanonicalPath(std::string_view directory) const {
    static_cast<void>(directory);
    return std::nullopt;
  }
  // How many searches may be open at once (each holds a descriptor), beyond
  // what the program already holds; SIZE_MAX when there is no such limit.
  virtual std::size_t DescriptorBudget() const { return SIZE_MAX; }
  // The same for a whole mask, its reason dropped.
  std::unique_ptr<DirectorySearch> Search(std::string_view mask, std::size_t limit = SIZE_MAX) {
    const MaskParts parts = SplitMask(mask);
    SearchError failure;
    SearchRequest request;
    request.pattern = parts.pattern;
    request.limit = limit;
    return Open(parts.directory, request, failure);
  }
};

}  // namespace vorlix
