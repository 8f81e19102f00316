// TempDir: a scratch directory of real files for end-to-end tests, removed
// with everything in it when the object goes.
#pragma once

#include <string>
#include <vector>

namespace vorlix::testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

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

}  // namespace vorlix::testsupport
