// SafeDirectoryWalk: the mask's directory opened one path component at a
// time, so that a link or a directory that another user controls cannot
// send the search somewhere the user never named.
//
// The walk starts at "/" (an absolute path) or the working directory (a
// relative one) and opens each component with openat(O_PATH | O_NOFOLLOW) on
// the descriptor of the one before. A symbolic link is read (readlinkat on
// the link's own descriptor, never by its name again) and its target walked
// in its place: an absolute target from "/", a relative one from the link's
// directory; at most 40 links, then "too many levels". A component that does
// not exist or is no directory ends the walk with the system's message.
//
// Every step is checked: from a directory to its child (a directory or a
// link), and from a link to what its whole target resolved to. A step is
// unsafe when its source is owned by a user other than root and its
// destination by someone else: that user could point the name at another
// user's files. So a link of root's, and a user's own link to the same
// user's directory, are followed; a user's link to a directory of root's or
// of another user, in a sticky directory or in the user's own, is not; nor
// is a directory of one user held in a directory of another.
//
// ".." is what the kernel makes of it: the parent of the directory the walk
// has reached (after a link, the target's parent, not the link's), checked
// as a step from that directory to its parent like any other. Leaving a
// user's directory for its parent of another owner is therefore refused:
// the user could have moved the directory anywhere the user may write.
//
// The walk ends with the directory opened for reading from the descriptor
// it reached, so the search never resolves the path again.
#pragma once

#include <string_view>

#include "common/platform/FileSystem.h"

namespace vorlix {

// Opens the directory `path` names (O_RDONLY | O_DIRECTORY | O_CLOEXEC) by
// the walk above: the descriptor, which the caller closes, or -1 with the
// reason in `failure`. An unsafe step gives code 5 and the reason "unsafe
// link PATH (owned by USER)", or "unsafe directory ..." when the source of
// the step is a directory: PATH that source as the path spells it up to
// there, USER its owner's name (the number when the user has none). A
// missing component, one that is no directory and a loop of links give
// code 3.
int OpenDirectorySafely(std::string_view path, SearchError& failure);

}  // namespace vorlix
