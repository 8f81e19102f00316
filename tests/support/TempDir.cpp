// TempDir: scratch directories with files dated relative to today, and the
// helpers that make and read entries.
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vorlix::testsupport {
namespace {

// Makes real files with controlled dates in a scratch directory and reads directories back for
// comparison. AddFile and LocalDateText share LocalNoon, so a file made with daysAgo 3 carries the
// date LocalDateText(-3), provided midnight does not pass between the calls. AddFile and SetDate
// both end in SetTime, which writes the date to the file.
std::tm LocalNoon(int daysFromToday) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The day may leave the month; mktime carries it over. 3 March moved by -5 gives day -2, which
  // is 26 February in a common year.
  tm.tm_mday += daysFromToday;
  tm.tm_hour = 12;
  tm.tm_min = 0;
  tm.tm_sec = 0;
  // With -1, mktime works out whether summer time holds on the target day; today's flag could
  // shift the hour.
  tm.tm_isdst = -1;
  std::time_t t = mktime(&tm);
  localtime_r(&t, &tm);
  return tm;
}

void SetTime(const std::string& path, std::tm tm) {
  tm.tm_isdst = -1;
  const std::time_t t = mktime(&tm);
  timespec times[2] = {{t, 0}, {t, 0}};
  // The flag dates a symbolic link itself and leaves its target alone.
  if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("utimensat " + path);
}

}  // namespace

TempDir::TempDir() {
  char pattern[] = "/tmp/vorlix-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code the file system calls report failure without throwing, which a destructor
  // must not do.
  std::error_code ec;
  // Read-only files and directories must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // chmod follows links, so they are skipped lest a file outside the directory change its mode.
    // A directory gets its permissions before the increment that descends into it.
    if (!it->is_symlink()) chmod(it->path().c_str(), it->is_directory() ? 0700 : 0600);
  }
  std::filesystem::remove_all(path_, ec);
}

void TempDir::AddFile(const std::string& name, std::size_t size, int daysAgo) {
  const std::string path = PathOf(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("create " + path);
  const std::string content(size, 'x');
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  SetTime(path, LocalNoon(-daysAgo));
}

void TempDir::SetDate(const std::string& name, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  SetTime(PathOf(name), tm);
}

void TempDir::MakeDir(const std::string& name) { std::filesystem::create_directories(PathOf(name)); }

bool TempDir::Exists(const std::string& name) const {
  struct stat st{};
  // lstat looks at the entry itself, so a dangling link exists too.
  return lstat(PathOf(name).c_str(), &st) == 0;
}

std::vector<std::string> TempDir::Names(const std::string& sub) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? path_ : PathOf(sub))) {
    // is_directory follows links; the second test leaves a link to a directory without the slash.
    names.push_back(entry.path().filename().string() + (entry.is_directory() && !entry.is_symlink() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string LocalDateText(int days) {
  const std::tm tm = LocalNoon(days);
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return text;
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // A failed ASSERT leaves only this function; the calling test runs on, marked as failed.
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Keeps the old directory as an open descriptor, so the way back works even if its path changes
// meanwhile. Nested objects must be destroyed in reverse order, as scopes do.
CurrentDirectory::CurrentDirectory(const std::string& path)
    : previous_(::open(".", O_DIRECTORY | O_RDONLY | O_CLOEXEC)) {
  EXPECT_EQ(::chdir(path.c_str()), 0) << path;
}

CurrentDirectory::~CurrentDirectory() {
  if (previous_ >= 0) {
    EXPECT_EQ(::fchdir(previous_), 0);
    ::close(previous_);
  }
}

std::set<std::string> FilesBelow(const std::string& top) {
  std::set<std::string> found;
  for (auto it = std::filesystem::recursive_directory_iterator(top);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    // is_regular_file follows links, so without this test a link to a file would be listed.
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) found.insert(std::filesystem::relative(it->path(), top).string());
  }
  return found;
}

}  // namespace vorlix::testsupport
