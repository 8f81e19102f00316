// WriteAll: every byte of a text written to a file descriptor, through
// partial and interrupted writes and the waits of a non-blocking output.
#pragma once

#include <string_view>

namespace vorlix {

// Writes all of `bytes` to `fd`. Returns 0, or the error number of the write
// that failed: the output is gone (a closed pipe, a full disk, a terminal
// hung up) and nothing written to it from then on is seen.
int WriteAll(int fd, std::string_view bytes);

}  // namespace vorlix
