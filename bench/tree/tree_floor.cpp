// tree_floor: the least a parallel purge of a tree can cost when it looks at
// each file once, the floor that tree_bench measures the contenders against.
//
//   tree_floor DIR [WORKERS]
//
// It deletes the regular files named *.tmp (any case) whose modification
// time is 30 or more days back, in DIR and every directory below it. WORKERS
// threads (default: the machine's cores) take directories from one shared
// stack: each directory is opened relative to its parent's descriptor
// (openat, O_NOFOLLOW | O_DIRECTORY, so a link is never followed), read with
// getdents64, each candidate looked at once with fstatat (not followed) and
// deleted with unlinkat relative to its directory's descriptor. Names that
// begin with "." are neither entered nor deleted. No sorting, no output, no
// check of a directory's identity beyond the open itself: what is left is
// the kernel's share of the work.
//
// A directory's descriptor stays open while any of its subdirectories waits
// on the stack (they are opened relative to it), so descriptors grow with
// the depth of the tree, not with its width. Standalone on purpose: plain
// system calls and the standard library's threads, no vorlix library.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long AgeSeconds = 30L * 86400;
constexpr std::size_t BufferBytes = 64 * 1024;
// The kernel's record: d_ino (8 bytes), d_off (8), d_reclen (2), d_type (1),
// then the name, ended by a zero byte.
constexpr std::size_t RecordLengthAt = 16;
constexpr std::size_t TypeAt = 18;
constexpr std::size_t NameAt = 19;
constexpr unsigned char TypeUnknown = 0;   // DT_UNKNOWN
constexpr unsigned char TypeDirectory = 4;  // DT_DIR
constexpr unsigned char TypeRegular = 8;   // DT_REG

// An open directory, closed when the last directory waiting on it is done.
struct OpenDirectory {
  int fd = -1;
  explicit OpenDirectory(int f) : fd(f) {}
  ~OpenDirectory() {
    if (fd >= 0) ::close(fd);
  }
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
};

// A directory to purge: its name relative to its parent's open descriptor.
struct Pending {
  std::shared_ptr<OpenDirectory> parent;
  std::string name;
};

// Whether a name ends in ".tmp", any case.
bool IsCandidate(const char* name, std::size_t length) {
  if (length < 4 || name[0] == '.') return false;
  const char* end = name + length - 4;
  return end[0] == '.' && (end[1] | 0x20) == 't' && (end[2] | 0x20) == 'm' && (end[3] | 0x20) == 'p';
}

// The directories left to do, shared by the workers; done when the stack is
// empty and no worker is in a directory (which could still add more).
class WorkStack {
 public:
  // Adds a directory to purge.
  void Push(Pending p) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stack_.push_back(std::move(p));
    }
    ready_.notify_one();
  }
  // Takes a directory to purge; false once the whole tree is done.
  bool Pop(Pending& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return !stack_.empty() || busy_ == 0; });
    if (stack_.empty()) return false;
    out = std::move(stack_.back());
    stack_.pop_back();
    ++busy_;
    return true;
  }
  // Marks the worker's directory done.
  void Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0 && stack_.empty()) ready_.notify_all();
  }
  // Counts the first directory, before any worker starts.
  void Start(Pending first) {
    stack_.push_back(std::move(first));
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Pending> stack_;
  int busy_ = 0;
};

class Purge {
 public:
  explicit Purge(time_t cutoff) : cutoff_(cutoff) {}

  // One worker: directories from the stack until the tree is done.
  void Work() {
    std::vector<char> buffer(BufferBytes);
    Pending p;
    while (stack_.Pop(p)) {
      PurgeDirectory(p, buffer);
      p = Pending{};
      stack_.Done();
    }
  }

  WorkStack& Stack() { return stack_; }
  bool Failed() const { return failed_.load(); }

 private:
  void PurgeDirectory(const Pending& p, std::vector<char>& buffer) {
    const int fd = ::openat(p.parent ? p.parent->fd : AT_FDCWD, p.name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      std::perror(p.name.c_str());
      failed_ = true;
      return;
    }
    auto self = std::make_shared<OpenDirectory>(fd);
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
      if (n < 0) {
        std::perror("getdents64");
        failed_ = true;
        return;
      }
      if (n == 0) break;
      for (long at = 0; at < n;) {
        const char* record = buffer.data() + at;
        unsigned short length = 0;
        std::memcpy(&length, record + RecordLengthAt, sizeof length);
        at += length;
        const auto type = static_cast<unsigned char>(record[TypeAt]);
        const char* name = record + NameAt;
        if (name[0] == '.') continue;  // ".", ".." and hidden names
        const std::size_t nameLength = std::strlen(name);
        struct stat info{};
        bool looked = false;
        if (type == TypeUnknown) {
          // A file system without types in its directories: the look tells.
          if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
          looked = true;
          if (S_ISDIR(info.st_mode)) {
            stack_.Push(Pending{self, name});
            continue;
          }
        } else if (type == TypeDirectory) {
          stack_.Push(Pending{self, name});
          continue;
        } else if (type != TypeRegular) {
          continue;
        }
        if (!IsCandidate(name, nameLength)) continue;
        if (!looked && ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_mtime > cutoff_) continue;
        if (::unlinkat(fd, name, 0) != 0) {
          std::perror(name);
          failed_ = true;
        }
      }
    }
  }

  time_t cutoff_;
  WorkStack stack_;
  std::atomic<bool> failed_{false};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tree_floor DIR [WORKERS]\n");
    return 2;
  }
  int workers = static_cast<int>(std::thread::hardware_concurrency());
  if (argc == 3) workers = std::atoi(argv[2]);
  if (workers < 1) workers = 1;
  Purge purge(::time(nullptr) - AgeSeconds);
  purge.Stack().Start(Pending{nullptr, argv[1]});
  std::vector<std::thread> threads;
  for (int i = 1; i < workers; ++i) threads.emplace_back([&] { purge.Work(); });
  purge.Work();
  for (std::thread& t : threads) t.join();
  return purge.Failed() ? 1 : 0;
}
