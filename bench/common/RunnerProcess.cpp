// RunnerProcess: requests and results go through a socket pair, one at a
// time, each as its length and its bytes.
#include "common/RunnerProcess.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "common/Fatal.h"
#include "linux/system/WriteAll.h"

namespace vorlix::bench {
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

// Sends one message: its length, then its bytes; false when the other end is gone.
bool SendMessage(int fd, const std::string& bytes) {
  const std::size_t n = bytes.size();
  return WriteAll(fd, std::string_view(reinterpret_cast<const char*>(&n), sizeof n)) == 0 &&
         WriteAll(fd, bytes) == 0;
}

// Receives one message sent by SendMessage; false at the end of input.
bool ReceiveMessage(int fd, std::string& bytes) {
  std::size_t n = 0;
  if (!ReadAll(fd, &n, sizeof n)) return false;
  bytes.assign(n, '\0');
  return ReadAll(fd, bytes.data(), n);
}

}  // namespace

RunnerProcess::RunnerProcess(const Serve& serve) {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) Fatal("socketpair");
  pid_ = ::fork();
  if (pid_ < 0) Fatal("fork runner");
  if (pid_ == 0) {
    ::close(sv[0]);
    std::string request;
    while (ReceiveMessage(sv[1], request))
      if (!SendMessage(sv[1], serve(request))) break;
    _exit(0);
  }
  ::close(sv[1]);
  socket_ = sv[0];
}

RunnerProcess::~RunnerProcess() {
  ::close(socket_);
  ::waitpid(pid_, nullptr, 0);
}

std::string RunnerProcess::Ask(const std::string& request) {
  std::string result;
  if (!SendMessage(socket_, request) || !ReceiveMessage(socket_, result)) Fatal("runner process");
  return result;
}

}  // namespace vorlix::bench
