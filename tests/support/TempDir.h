// TempDir: a scratch directory of real files for a test, removed with
// everything in it when the object goes, and small helpers to make and
// inspect entries and to run a test in another current directory.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(std::string_view name) const { return path_ + "/" + std::string(name); }
  std::string operator/(std::string_view name) const { return PathOf(name); }

  // Writes a file of `size` bytes whose modification time is local noon of
  // the day `daysAgo` days before today (negative: in the future).
  void AddFile(const std::string& name, std::size_t size, int daysAgo);
  // Sets a file's modification time to local noon of the given date.
  void SetDate(const std::string& name, int year, int month, int day);
  void MakeDir(const std::string& name);
  bool Exists(const std::string& name) const;
  // The names in the directory (sorted), subdirectories shown with a "/".
  std::vector<std::string> Names(const std::string& sub = {}) const;

 private:
  std::string path_;
};

// Today's local date as MM/DD/YYYY, moved by `days`.
std::string LocalDateText(int days = 0);

// Writes a file with the content (the test fails when it cannot).
void WriteFile(const std::string& path, std::string_view content = "data");
std::string ReadFile(const std::string& path);
// Whether anything (a dangling link included) has this path.
bool EntryExists(const std::string& path);

// The regular files below a directory, as paths relative to it, never
// through a symbolic link.
std::set<std::string> FilesBelow(const std::string& top);

// Changes the current directory for a test and goes back when it ends.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  int previous_;
};

}  // namespace vorlix::testsupport
