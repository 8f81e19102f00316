// The trees of the tree benchmark: their shapes (the full cases and the
// quick ones), how a fresh copy is built, and the check that exactly the
// old matching files are gone after a run.
#pragma once

#include <string>
#include <vector>

namespace treebench {

// How old a file must be to go, in days: every contender is told 30.
constexpr int AgeDays = 30;

// One directory of a tree: its path relative to the tree's top ("" for the
// top itself, parents listed before their children) and its old *.tmp files.
struct DirectoryShape {
  std::string path;
  int oldFiles = 0;
};

// One case: a tree, and how often each contender runs on it.
struct TreeCase {
  std::string name;
  std::vector<DirectoryShape> directories;
  int repetitions = 3;
  int depth = 0;  // the deepest directory's depth below the top (top: 0)
};

// One entry of a directory, the same for every copy.
struct TreeEntry {
  std::string name;
  int ageDays = 0;
  bool deleted = false;  // an old *.tmp file: every contender deletes it
  int size = 0;
};

// The cases of a full run, or the same shapes smaller for --quick.
std::vector<TreeCase> TreeCases(bool quick);

// The entries of one directory of a case: its old files, then the files that
// must stay (new.tmp, recent.tmp of 20 days, old.log of 100 days).
std::vector<TreeEntry> EntriesOf(const DirectoryShape& d);

// Builds a fresh copy of the case's tree at `top` (which must not exist),
// with `threads` threads over the directories; exits on a failure.
void BuildTree(const std::string& top, const TreeCase& c, int threads);

// The number of files every contender must delete from the case's tree.
long DeletedFiles(const TreeCase& c);

// What is wrong with the tree at `top` after a run, or "" when exactly the
// old *.tmp files are gone and every directory and other file is still there.
std::string CheckTree(const std::string& top, const TreeCase& c);

// Removes the tree at `top`, whatever is left of it.
void RemoveTree(const std::string& top);

}  // namespace treebench
