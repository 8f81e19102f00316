// Runner: requests and results go through a socket pair as plain bytes, one
// request at a time.
#include "purge_bench/Runner.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "linux/system/WriteAll.h"
#include "purge_bench/Fatal.h"

namespace vorlix::purgebench {
namespace {

// Reads exactly `n` bytes; false at the end of input or on an error.
bool ReadAll(int fd, void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Writes the bytes of a plain struct whole; false when the other end is gone.
template <typename Data>
bool WriteWhole(int fd, const Data& data) {
  return WriteAll(fd, std::string_view(reinterpret_cast<const char*>(&data), sizeof data)) == 0;
}

}  // namespace

Runner::Runner(const Options& opt) {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) Fatal("socketpair");
  pid_ = ::fork();
  if (pid_ < 0) Fatal("fork runner");
  if (pid_ == 0) {
    ::close(sv[0]);
    Request req{};
    while (ReadAll(sv[1], &req, sizeof req)) {
      const RunResult r = RunContender(opt, req);
      if (!WriteWhole(sv[1], r)) break;
    }
    _exit(0);
  }
  ::close(sv[1]);
  sock_ = sv[0];
}

Runner::~Runner() {
  ::close(sock_);
  ::waitpid(pid_, nullptr, 0);
}

RunResult Runner::Run(const Request& req) {
  RunResult r;
  if (!WriteWhole(sock_, req) || !ReadAll(sock_, &r, sizeof r)) Fatal("runner process");
  r.problem[sizeof r.problem - 1] = 0;
  return r;
}

}  // namespace vorlix::purgebench
