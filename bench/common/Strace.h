// Strace: counting a contender's system calls with strace -f -c.
#pragma once

#include <string>
#include <vector>

namespace vorlix::bench {

// `argv` run under strace -f -c writing its summary to `callsFile`; `argv`
// itself when `callsFile` is empty.
std::vector<std::string> WithStrace(const std::string& callsFile, std::vector<std::string> argv);
// The total of the "calls" column of an strace -c summary; -1 when unread.
long StraceCalls(const std::string& file);

}  // namespace vorlix::bench
