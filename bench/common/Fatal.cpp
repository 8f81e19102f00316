// Fatal: the message with errno's text, and exit status 2. The program is
// named as it was started (purge_bench, tree_bench).
#include "common/Fatal.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorlix::bench {

[[noreturn]] void Fatal(const std::string& what) {
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, what.c_str(), std::strerror(errno));
  std::exit(2);
}

}  // namespace vorlix::bench
