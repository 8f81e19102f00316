// EntryCursor: the entries of one directory search as the scan takes them:
// numbered from 1, each tested once for a match, never further than the
// entry limit lets the scan go, and at the end the answer to whether that
// limit cut the search. The serial scan and the workers of a parallel walk
// take a directory's entries through it alike.
#pragma once

#include "common/platform/FileSystem.h"

namespace vorlix {

template <class MatchTest>
class EntryCursor {
 public:
  // `limit`: entries numbered this or above are never processed.
  EntryCursor(DirectorySearch& search, MatchTest matches, int limit)
      : search_(search), matches_(matches), limit_(limit) {}

  // Takes the next entry; false when the search is exhausted.
  bool Next() {
    have_ = search_.Next(current_);
    if (have_) ++number_;
    currentMatches_ = have_ && matches_(current_);
    return have_;
  }
  // Takes entries until one matches, the limit is passed or the search ends.
  void SkipToMatch() {
    while (have_ && !currentMatches_ && number_ <= limit_ && Next()) {
    }
  }
  // Whether the current entry is a match the scan may process.
  bool AtMatch() const { return have_ && currentMatches_ && number_ < limit_; }
  bool HaveCurrent() const { return have_; }
  bool CurrentMatches() const { return currentMatches_; }
  // The entry read last; one record, filled again for every entry.
  const FoundFile& Current() const { return current_; }
  // When the scan stops with an entry still current, the limit stopped it:
  // the entry is a match numbered at the limit or above, never processed,
  // or the entry after the limit, which did not match; in that case the
  // search was cut only if another entry follows it.
  bool Cut() {
    FoundFile following;
    return have_ && (currentMatches_ || search_.Next(following));
  }

 private:
  DirectorySearch& search_;
  MatchTest matches_;
  int limit_;
  FoundFile current_;
  bool have_ = false;
  bool currentMatches_ = false;
  int number_ = 0;
};

}  // namespace vorlix
