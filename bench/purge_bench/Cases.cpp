// Cases: the full and the quick run's shapes, and the directories of real
// files made for each run (not timed) and checked after it.
#include "purge_bench/Cases.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "common/Fatal.h"

namespace vorlix::purgebench {

using bench::Fatal;

// Builds and checks directories from one rule: EntryOf computes an entry from the case and its
// index alone, so no list has to be kept between making a directory and checking it. The old files
// take the first indexes, then come the three named survivors, then the fillers. MakeDirectory
// creates the whole range before a run; CheckDirectory afterwards recomputes the names from
// oldFiles on and compares them with what is left.
std::vector<Case> FullCases() {
  return {
      {"9,999 old of 10,002, page cache", 9999, 10002, false, false, 15, true},
      {"9,999 old of 100,003, synced", 9999, 100003, true, false, 5, true},
      {"100 old of 100,003", 100, 100003, false, false, 5, true},
      {"100 old of 1,000,003", 100, 1000003, false, false, 3, false},
      {"M mode, 2,000 files all answered Y", 2000, 2003, false, true, 5, true},
  };
}

std::vector<Case> QuickCases() {
  return {
      {"9,999 old of 10,002, page cache", 9999, 10002, false, false, 3, true},
      {"2,000 old of 10,003, synced", 2000, 10003, true, false, 3, true},
      {"100 old of 20,003", 100, 20003, false, false, 3, true},
      {"100 old of 50,003", 100, 50003, false, false, 3, false},
      {"M mode, 200 files all answered Y", 200, 203, false, true, 3, true},
  };
}

Entry EntryOf(const Case& c, int i) {
  char name[32];
  if (i < c.oldFiles) {
    // 100 days old and more, a hundred files a day, each at its own time of day.
    std::snprintf(name, sizeof name, "f%07d.tmp", i + 1);
    // i = 250 gives f0000251.tmp, 102 days and 9,250 seconds old, with 66 bytes.
    return {name, 100 + i / 100, true, 16 + static_cast<std::size_t>(i % 200), (i * 37) % 86400};
  }
  i -= c.oldFiles;
  if (i == 0) return {"new.tmp", 0, false, 11};
  // Matches the mask but is younger than Days, so it shows whether a contender respects the age.
  if (i == 1) return {"recent.tmp", 20, false, 17};
  if (i == 2) return {"old.log", 100, false, 29};
  i -= Survivors;
  // The fillers alternate k0000001.log, n0000001.tmp, k0000002.log: the first kind is old enough
  // but has the wrong suffix, the second has the right suffix but is too new.
  if (i % 2 == 0) {
    std::snprintf(name, sizeof name, "k%07d.log", i / 2 + 1);
    return {name, 100, false, 0};
  }
  std::snprintf(name, sizeof name, "n%07d.tmp", i / 2 + 1);
  return {name, 5, false, 0};
}

void MakeDirectory(const std::string& dir, const Case& c) {
  if (::mkdir(dir.c_str(), 0755) != 0) Fatal("mkdir " + dir);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) Fatal("open " + dir);
  // Read once, so that the ages count from the same moment however long the making takes.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Must hold the largest entry, 16 + 199 = 215 bytes.
  std::string contents(256, 'x');
  for (int i = 0; i < c.entries; ++i) {
    const Entry e = EntryOf(c, i);
    // O_EXCL makes a name that occurs twice fail here instead of leaving the directory one entry
    // short.
    const int fd = ::openat(dirFd, e.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Fatal("create " + e.name);
    if (e.size > 0 && ::write(fd, contents.data(), e.size) != static_cast<ssize_t>(e.size)) Fatal("write " + e.name);
    timespec t = now;
    t.tv_sec -= static_cast<time_t>(e.ageDays) * 86400 + e.earlierSeconds;
    const timespec times[2] = {t, t};
    // Has to follow the write, which would set the modification time back to now.
    if (::futimens(fd, times) != 0) Fatal("futimens " + e.name);
    ::close(fd);
  }
  ::close(dirFd);
}

std::vector<std::string> ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) Fatal("opendir " + dir);
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  // readdir gives no fixed order; CheckDirectory's comparison and set_difference need both lists
  // sorted.
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveDirectory(const std::string& dir) {
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  // The names are read in full before the first unlinkat, so the directory does not change under
  // readdir.
  for (const std::string& name : ListDirectory(dir)) ::unlinkat(dirFd, name.c_str(), 0);
  ::close(dirFd);
  ::rmdir(dir.c_str());
}

// Exactly the old *.tmp files gone, every other entry still there, nothing new.
std::string CheckDirectory(const std::string& dir, const Case& c) {
  std::vector<std::string> expected;
  expected.reserve(static_cast<std::size_t>(c.entries - c.oldFiles));
  for (int i = c.oldFiles; i < c.entries; ++i) expected.push_back(EntryOf(c, i).name);
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> left = ListDirectory(dir);
  if (left == expected) return {};
  std::vector<std::string> kept, lost;
  // What is left but not expected: old files a contender missed, and also any entry it added.
  std::set_difference(left.begin(), left.end(), expected.begin(), expected.end(), std::back_inserter(kept));
  std::set_difference(expected.begin(), expected.end(), left.begin(), left.end(), std::back_inserter(lost));
  std::string msg = std::to_string(kept.size()) + " entr(ies) left that should be gone, " +
                    std::to_string(lost.size()) + " that must stay were deleted";
  if (!kept.empty()) msg += "; first left: " + kept.front();
  if (!lost.empty()) msg += "; first deleted: " + lost.front();
  return msg;
}

}  // namespace vorlix::purgebench
