// The trees of the tree benchmark: shapes, fresh copies, the check after a run.
#include "TreeCases.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>

#include "common/Fatal.h"

namespace treebench {

namespace {

using vorlix::bench::Fatal;

std::string Numbered(const char* prefix, int n, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%0*d", prefix, digits, n);
  return buf;
}

std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Directories side by side under the top, each with the same old files.
TreeCase Wide(const std::string& name, int directories, int oldFiles, int repetitions) {
  TreeCase c{name, {{"", 0}}, repetitions, 1};
  for (int i = 1; i <= directories; ++i) c.directories.push_back({Numbered("d", i, 4), oldFiles});
  return c;
}

// One chain of directories, each below the last, each with the same old files.
TreeCase Narrow(const std::string& name, int levels, int oldFiles, int repetitions) {
  TreeCase c{name, {{"", 0}}, repetitions, levels};
  std::string path;
  for (int i = 1; i <= levels; ++i) {
    path = Join(path, Numbered("l", i, 2));
    c.directories.push_back({path, oldFiles});
  }
  return c;
}

// Top directories of many subdirectories each; only the first subdirectory of
// each top holds old files, every other directory only files that stay.
TreeCase MostlyKept(const std::string& name, int tops, int subdirectories, int oldFiles, int repetitions) {
  TreeCase c{name, {{"", 0}}, repetitions, 2};
  for (int t = 1; t <= tops; ++t) {
    const std::string top = Numbered("t", t, 3);
    c.directories.push_back({top, 0});
    for (int s = 1; s <= subdirectories; ++s)
      c.directories.push_back({Join(top, Numbered("s", s, 3)), s == 1 ? oldFiles : 0});
  }
  return c;
}

void MakeDirectory(const std::string& top, const DirectoryShape& d, const timespec& now) {
  const std::string dir = Join(top, d.path);
  if (!d.path.empty() && ::mkdir(dir.c_str(), 0755) != 0) Fatal("mkdir " + dir);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) Fatal("open " + dir);
  static const std::string contents(256, 'x');
  for (const TreeEntry& e : EntriesOf(d)) {
    const int fd = ::openat(dirFd, e.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Fatal("create " + dir + "/" + e.name);
    if (e.size > 0 && ::write(fd, contents.data(), static_cast<std::size_t>(e.size)) != e.size)
      Fatal("write " + e.name);
    timespec t = now;
    t.tv_sec -= static_cast<time_t>(e.ageDays) * 86400;
    const timespec times[2] = {t, t};
    if (::futimens(fd, times) != 0) Fatal("futimens " + e.name);
    ::close(fd);
  }
  ::close(dirFd);
}

// Every path below `top` (directories with a trailing "/"), sorted.
void ListTree(const std::string& top, const std::string& relative, std::vector<std::string>& out) {
  DIR* d = ::opendir(Join(top, relative).c_str());
  if (!d) Fatal("opendir " + Join(top, relative));
  std::vector<std::string> subdirectories;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    const std::string path = Join(relative, e->d_name);
    struct stat info{};
    if (::fstatat(dirfd(d), e->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
      out.push_back(path + "/");
      subdirectories.push_back(path);
    } else {
      out.push_back(path);
    }
  }
  ::closedir(d);
  for (const std::string& s : subdirectories) ListTree(top, s, out);
}

}  // namespace

std::vector<TreeCase> TreeCases(bool quick) {
  if (quick)
    return {
        Wide("20 directories of 200 old files", 20, 200, 3),
        Wide("200 directories of 20 old files", 200, 20, 3),
        Narrow("20 levels deep, 50 old files a level", 20, 50, 3),
        MostlyKept("1,020 directories, 20 of them with 10 old files", 20, 50, 10, 3),
    };
  return {
      Wide("100 directories of 1,000 old files", 100, 1000, 5),
      Wide("1,000 directories of 100 old files", 1000, 100, 5),
      Narrow("50 levels deep, 200 old files a level", 50, 200, 5),
      MostlyKept("10,100 directories, 100 of them with 10 old files", 100, 100, 10, 5),
  };
}

std::vector<TreeEntry> EntriesOf(const DirectoryShape& d) {
  std::vector<TreeEntry> entries;
  entries.reserve(static_cast<std::size_t>(d.oldFiles + 3));
  // 100 days old and more; every tenth name in capitals, which the mask's
  // letters match as well.
  for (int i = 1; i <= d.oldFiles; ++i)
    entries.push_back({Numbered(i % 10 == 0 ? "F" : "f", i, 7) + (i % 10 == 0 ? ".TMP" : ".tmp"), 100 + i % 50, true,
                       16 + i % 200});
  entries.push_back({"new.tmp", 0, false, 11});
  entries.push_back({"recent.tmp", 20, false, 17});
  entries.push_back({"old.log", 100, false, 29});
  return entries;
}

void BuildTree(const std::string& top, const TreeCase& c, int threads) {
  if (::mkdir(top.c_str(), 0755) != 0) Fatal("mkdir " + top);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Parents come before their children in the list, and each level is made
  // before the next, so a thread never makes a directory in one not yet made.
  int deepest = 0;
  auto depthOf = [](const std::string& p) {
    return p.empty() ? 0 : 1 + static_cast<int>(std::count(p.begin(), p.end(), '/'));
  };
  for (const DirectoryShape& d : c.directories) deepest = std::max(deepest, depthOf(d.path));
  for (int level = 0; level <= deepest; ++level) {
    std::vector<const DirectoryShape*> todo;
    for (const DirectoryShape& d : c.directories)
      if (depthOf(d.path) == level) todo.push_back(&d);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i; (i = next++) < todo.size();) MakeDirectory(top, *todo[i], now);
    };
    std::vector<std::thread> pool;
    const int n = std::max(1, std::min(threads, static_cast<int>(todo.size())));
    for (int i = 1; i < n; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  }
  // The directories are new (their times are those of the build), so no
  // contender that also ages directories may take one.
}

long DeletedFiles(const TreeCase& c) {
  long n = 0;
  for (const DirectoryShape& d : c.directories) n += d.oldFiles;
  return n;
}

std::string CheckTree(const std::string& top, const TreeCase& c) {
  std::vector<std::string> expected;
  for (const DirectoryShape& d : c.directories) {
    if (!d.path.empty()) expected.push_back(d.path + "/");
    for (const TreeEntry& e : EntriesOf(d))
      if (!e.deleted) expected.push_back(Join(d.path, e.name));
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> left;
  ListTree(top, "", left);
  std::sort(left.begin(), left.end());
  if (left == expected) return {};
  std::vector<std::string> kept, lost;
  std::set_difference(left.begin(), left.end(), expected.begin(), expected.end(), std::back_inserter(kept));
  std::set_difference(expected.begin(), expected.end(), left.begin(), left.end(), std::back_inserter(lost));
  std::string msg = std::to_string(kept.size()) + " left that should be gone, " + std::to_string(lost.size()) +
                    " that must stay deleted";
  if (!kept.empty()) msg += "; first left: " + kept.front();
  if (!lost.empty()) msg += "; first deleted: " + lost.front();
  return msg;
}

void RemoveTree(const std::string& top) {
  std::vector<std::string> paths;
  struct stat info{};
  if (::lstat(top.c_str(), &info) != 0) return;
  ListTree(top, "", paths);
  // Deepest first: a directory after everything in it.
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) { return a > b; });
  for (const std::string& p : paths) {
    const std::string full = Join(top, p);
    if (p.back() == '/') ::rmdir(full.c_str());
    else ::unlink(full.c_str());
  }
  ::rmdir(top.c_str());
}

}  // namespace treebench
