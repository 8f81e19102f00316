// Cases: the shapes of directory the purge benchmark measures, the entries
// of each (the same every time), and the directory made, listed, checked
// and removed around each run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorlix::purgebench {

// Every contender deletes the *.tmp files this many days old or older.
constexpr int Days = 30;
constexpr int Survivors = 3;  // new.tmp, recent.tmp, old.log

struct Case {
  std::string name;
  int oldFiles;      // old *.tmp files, all deleted
  int entries;       // entries in the directory
  bool synced;       // the directory written to disk before the run
  bool manual;       // M mode, every file answered Y
  int repetitions;
  bool countCalls;   // an strace run of each contender
};

// The full run's cases.
std::vector<Case> FullCases();
// The same shapes, smaller, in about two minutes; the first case is the one
// the goals are set for and stays whole.
std::vector<Case> QuickCases();

struct Entry {
  std::string name;
  int ageDays;
  bool old;  // an old *.tmp file: every contender deletes it
  std::size_t size;
  int earlierSeconds = 0;  // further back than the whole days
};

// The i-th entry of a case's directory, i from 0; the same every time.
Entry EntryOf(const Case& c, int i);
// Makes the directory `dir` with every entry of the case, dated as the entry says.
void MakeDirectory(const std::string& dir, const Case& c);
// The names in `dir`, sorted, without "." and "..".
std::vector<std::string> ListDirectory(const std::string& dir);
// Removes `dir` and the files in it.
void RemoveDirectory(const std::string& dir);
// Exactly the old *.tmp files gone, every other entry still there, nothing
// new: empty, or what went wrong.
std::string CheckDirectory(const std::string& dir, const Case& c);

}  // namespace vorlix::purgebench
