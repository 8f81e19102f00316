// Programs: finding a contender's program and handing its arguments to
// posix_spawnp and execvp.
#pragma once

#include <string>
#include <vector>

namespace vorlix::bench {

// The full path of a program on PATH (or in /usr/sbin, /sbin), or "". A name
// with a slash is taken as it stands.
std::string Locate(const std::string& program);
// The arguments as the exec calls take them, ending in a null pointer; they
// point into `argv`, which must outlive them.
std::vector<char*> CArgs(std::vector<std::string>& argv);

}  // namespace vorlix::bench
