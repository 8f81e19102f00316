// TempDirectory: a fresh directory under /tmp for one test, removed with all
// it holds when the test ends, and small helpers to make and inspect entries.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace vorlix {

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = "/tmp/vorlix-files-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);  // does not follow links
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, std::string_view content = "data") {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether anything (a dangling link included) has this path.
inline bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Changes the current directory for a test and goes back when it ends.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path) : previous_(::open(".", O_DIRECTORY | O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::chdir(path.c_str()), 0) << path;
  }
  ~CurrentDirectory() {
    if (previous_ >= 0) {
      EXPECT_EQ(::fchdir(previous_), 0);
      ::close(previous_);
    }
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  int previous_;
};

}  // namespace vorlix
