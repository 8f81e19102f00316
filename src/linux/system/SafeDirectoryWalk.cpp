// SafeDirectoryWalk: a stack of the components still to walk, with a mark
// after each link's target where the link's own step is checked, and one
// O_PATH descriptor for the place reached.
#include "linux/system/SafeDirectoryWalk.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "common/platform/FilePattern.h"
#include "linux/system/SearchErrors.h"

namespace vorlix {
namespace {

constexpr int MostLinks = 40;  // as the kernel's own lookup allows

// A step from something owned by `source` to something owned by
// `destination` is unsafe when the source is not root's and the owners
// differ.
bool UnsafeStep(unsigned source, unsigned destination) { return source != 0 && source != destination; }

// A descriptor closed when it goes.
class Held {
 public:
  explicit Held(int fd = -1) : fd_(fd) {}
  ~Held() {
    if (fd_ >= 0) ::close(fd_);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// What is left to walk, the last entry first: a component, or the mark that
// a link's target has been walked in full.
struct Pending {
  std::string name;        // the component; empty for a mark
  std::string linkPath;    // a mark's link, as the path spells it
  unsigned linkOwner = 0;  // and its owner
};

// Puts the components of `path` on the stack, so that the first comes off
// first; empty components and "." take no step.
void PushComponents(std::string_view path, std::vector<Pending>& todo) {
  const std::vector<std::string_view> parts = PathComponents(path);
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) todo.push_back(Pending{std::string(*part), {}, 0});
}

std::string Join(const std::string& base, std::string_view name) {
  if (base.empty()) return std::string(name);
  return base.back() == '/' ? base + std::string(name) : base + "/" + std::string(name);
}

// The user's name, or the number when the user has none.
std::string OwnerName(unsigned uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  return std::to_string(uid);
}

SearchError Unsafe(const char* what, const std::string& path, unsigned owner) {
  return SearchError{std::string("unsafe ") + what + " " + (path.empty() ? "." : path) + " (owned by " +
                         OwnerName(owner) + ")",
                     error_code::AccessDenied};
}

// The target of the link `link` refers to; false with errno set when it
// cannot be read.
bool ReadLink(int link, std::string& target) {
  char buffer[PATH_MAX + 1];
  const ssize_t got = ::readlinkat(link, "", buffer, sizeof buffer);
  if (got < 0) return false;
  if (static_cast<std::size_t>(got) >= sizeof buffer) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (got == 0) {  // an empty target names nothing
    errno = ENOENT;
    return false;
  }
  target.assign(buffer, static_cast<std::size_t>(got));
  return true;
}

// Opens a starting point of the walk and tells its owner.
bool Start(const char* where, Held& here, unsigned& owner) {
  here.Reset(::open(where, O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat info {};
  if (here.Get() < 0 || ::fstat(here.Get(), &info) != 0) return false;
  owner = static_cast<unsigned>(info.st_uid);
  return true;
}

}  // namespace

int OpenDirectorySafely(std::string_view path, SearchError& failure) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    failure = SearchErrorOf(ENOENT);
    return -1;
  }
  std::vector<Pending> todo;
  PushComponents(path, todo);
  Held here;
  unsigned hereOwner = 0;
  const bool absolute = path.front() == '/';
  std::string spelled = absolute ? "/" : "";  // the place reached, as the path spells it
  if (!Start(absolute ? "/" : ".", here, hereOwner)) {
    failure = SearchErrorOf(errno);
    return -1;
  }
  int links = 0;
  while (!todo.empty()) {
    Pending step = std::move(todo.back());
    todo.pop_back();
    if (step.name.empty()) {
      // A link's whole target has been walked: the step from the link to
      // what it resolved to.
      if (UnsafeStep(step.linkOwner, hereOwner)) {
        failure = Unsafe("link", step.linkPath, step.linkOwner);
        return -1;
      }
      spelled = std::move(step.linkPath);
      continue;
    }
    Held child(::openat(here.Get(), step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (child.Get() < 0 || ::fstat(child.Get(), &info) != 0) {
      failure = SearchErrorOf(errno);
      return -1;
    }
    const auto childOwner = static_cast<unsigned>(info.st_uid);
    if (!S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) {
      failure = SearchErrorOf(ENOTDIR);
      return -1;
    }
    if (UnsafeStep(hereOwner, childOwner)) {
      failure = Unsafe("directory", spelled, hereOwner);
      return -1;
    }
    std::string childSpelled = Join(spelled, step.name);
    if (S_ISDIR(info.st_mode)) {
      here.Reset(child.Release());
      hereOwner = childOwner;
      spelled = std::move(childSpelled);
      continue;
    }
    std::string target;
    if (++links > MostLinks) errno = ELOOP;
    if (links > MostLinks || !ReadLink(child.Get(), target)) {
      failure = SearchErrorOf(errno);
      return -1;
    }
    todo.push_back(Pending{{}, std::move(childSpelled), childOwner});
    PushComponents(target, todo);
    if (target.front() == '/') {
      if (!Start("/", here, hereOwner)) {
        failure = SearchErrorOf(errno);
        return -1;
      }
      spelled.assign(1, '/');  // not = "/": GCC 12 warns of an overlap there that is none
    }
  }
  const int directory = ::openat(here.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) failure = SearchErrorOf(errno);
  return directory;
}

}  // namespace vorlix
