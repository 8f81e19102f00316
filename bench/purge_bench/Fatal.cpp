// Fatal: the message with errno's text, and exit status 2.
#include "purge_bench/Fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorlix::purgebench {

[[noreturn]] void Fatal(const std::string& what) {
  std::fprintf(stderr, "purge_bench: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(2);
}

}  // namespace vorlix::purgebench
