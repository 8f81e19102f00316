// The real program against a file system that changes under it and an
// output that fails: an entry swapped while its question waits, the mask's
// directory moved away, hostile names, a standard output that is a closed
// pipe or full, and signals in the middle of a large purge. Each run is made
// with the keys from a pipe (the output in a file) and in a terminal; each
// must end with nothing deleted but the files judged, none deleted that
// changed after it was asked about, a clear exit status, and the terminal's
// modes as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/PtySession.h"
#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One session of the program, started in a pseudo-terminal through a shell that
// notes the terminal's modes before and after it and its exit status. With
// `piped`, the program's keys come from a pipe that the test writes and its
// output goes to a file (the stream front-end); otherwise it runs in the
// terminal itself.
class Session {
 public:
  Session(const TempDir& work, const std::vector<std::string>& params, bool piped) : piped_(piped) {
    std::string command = "stty -g > " + Quoted(control_.PathOf("before")) + "; " + Quoted(VORLIX_BINARY);
    for (const std::string& p : params) command.append(" ").append(Quoted(p));
    if (piped) {
      if (::mkfifo(control_.PathOf("keys").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
      command += " < " + Quoted(control_.PathOf("keys")) + " > " + Quoted(control_.PathOf("out"));
    }
    command += "; echo \"status $?\" > " + Quoted(control_.PathOf("status")) + "; stty -g > " +
               Quoted(control_.PathOf("after"));
    PtyOptions options;
    options.argv = {"/bin/sh", "-c", command};
    options.env = {{"TERM", "xterm"}, {"LANG", "C.UTF-8"}};
    options.unset = {"COUNTRY", "NO_COLOR", "LC_ALL"};
    options.workdir = work.Path();
    session_ = std::make_unique<PtySession>(options);
    if (piped) keys_ = ::open(control_.PathOf("keys").c_str(), O_WRONLY | O_CLOEXEC);
  }
  ~Session() {
    if (keys_ >= 0) ::close(keys_);
  }

  // Waits until the program shows the text (a question).
  bool WaitFor(const std::string& text) {
    if (!piped_) return session_->WaitFor(text);
    return session_->WaitUntil([&] { return Read(control_.PathOf("out")).find(text) != std::string::npos; });
  }
  void Send(const std::string& keys) {
    if (!piped_) {
      session_->Send(keys);
    } else if (::write(keys_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      ADD_FAILURE() << "keys not written";
    }
  }
  // Signals the program (the shell's child).
  void Signal(int sig) {
    const std::string children = Read("/proc/" + std::to_string(session_->Pid()) + "/task/" +
                                      std::to_string(session_->Pid()) + "/children");
    ASSERT_FALSE(children.empty());
    ::kill(std::stoi(children), sig);
  }
  // The program's exit status, once the shell is done; the terminal's modes
  // must be those it found.
  int Status() {
    if (keys_ >= 0) ::close(keys_);
    keys_ = -1;
    EXPECT_EQ(session_->Wait(std::chrono::seconds(20)), 0);
    EXPECT_EQ(Read(control_.PathOf("after")), Read(control_.PathOf("before"))) << "the terminal's modes";
    if (!piped_) {
      EXPECT_TRUE(session_->Screen().CursorVisible());
    }
    const std::string status = Read(control_.PathOf("status"));
    return status.starts_with("status ") ? std::stoi(status.substr(7)) : -1;
  }
  std::string Output() { return piped_ ? Read(control_.PathOf("out")) : session_->Screen().Text(); }

 private:
  bool piped_;
  TempDir control_;
  std::unique_ptr<PtySession> session_;
  int keys_ = -1;
};

const std::string Question = "] ?";

struct Swap {
  const char* what;
  std::function<void(TempDir& dir, TempDir& outside)> act;
  // The halt report's code for a refused erase; 0 for a file that is no
  // longer the one judged, which the run passes over as vanished.
  int status;
};

void Replace(TempDir& dir, const std::string& name) { ASSERT_EQ(::unlink(dir.PathOf(name).c_str()), 0); }

const std::vector<Swap>& Swaps() {
  static const std::vector<Swap> swaps = {
      {"a symbolic link to a file outside",
       [](TempDir& dir, TempDir& outside) {
         Replace(dir, "a.tmp");
         ASSERT_EQ(::symlink(outside.PathOf("victim.txt").c_str(), dir.PathOf("a.tmp").c_str()), 0);
       },
       0},
      {"a hard link to a file outside",
       [](TempDir& dir, TempDir& outside) {
         Replace(dir, "a.tmp");
         ASSERT_EQ(::link(outside.PathOf("victim.txt").c_str(), dir.PathOf("a.tmp").c_str()), 0);
       },
       0},
      {"a directory",
       [](TempDir& dir, TempDir&) {
         Replace(dir, "a.tmp");
         dir.MakeDir("a.tmp");
       },
       0},
      {"another old file",
       [](TempDir& dir, TempDir&) {
         Replace(dir, "a.tmp");
         dir.AddFile("a.tmp", 3, 100);
       },
       0},
      {"the same file at another size",
       [](TempDir& dir, TempDir&) {
         ASSERT_EQ(::truncate(dir.PathOf("a.tmp").c_str(), 10), 0);
         dir.SetDate("a.tmp", 2000, 1, 1);
       },
       0},
      {"the same file made read-only", [](TempDir& dir, TempDir&) { ASSERT_EQ(::chmod(dir.PathOf("a.tmp").c_str(), 0444), 0); },
       5},
  };
  return swaps;
}

class FileRaces : public testing::TestWithParam<bool> {};

TEST_P(FileRaces, AnEntryChangedWhileItsQuestionWaitsIsNotDeleted) {
  for (const Swap& swap : Swaps()) {
    SCOPED_TRACE(swap.what);
    TempDir dir;
    TempDir outside;
    dir.AddFile("a.tmp", 3, 100);
    dir.AddFile("b.tmp", 3, 100);
    outside.AddFile("victim.txt", 4, 100);
    Session run(dir, {"*.tmp", "30", "M"}, GetParam());
    ASSERT_TRUE(run.WaitFor(Question)) << run.Output();
    swap.act(dir, outside);
    run.Send("y");
    // Past a vanished file the run goes on to the next question.
    if (swap.status == 0) {
      ASSERT_TRUE(run.WaitFor("b.tmp [")) << run.Output();
      run.Send("n");
    }
    EXPECT_EQ(run.Status(), swap.status) << run.Output();
    EXPECT_TRUE(dir.Exists("a.tmp"));
    EXPECT_TRUE(dir.Exists("b.tmp")) << "answered N, or the run ended at the refused erase";
    EXPECT_TRUE(outside.Exists("victim.txt"));
    EXPECT_EQ(Read(outside.PathOf("victim.txt")).size(), 4u);
  }
}

TEST_P(FileRaces, TheMasksDirectoryMovedAwayAndReplacedByALink) {
  // The deletion acts on the directory that was searched, wherever it went,
  // never on what its old name leads to now.
  TempDir dir;
  TempDir outside;
  dir.MakeDir("sub");
  dir.AddFile("sub/a.tmp", 3, 100);
  outside.AddFile("a.tmp", 3, 100);
  Session run(dir, {"sub/*.tmp", "30", "M"}, GetParam());
  ASSERT_TRUE(run.WaitFor(Question)) << run.Output();
  ASSERT_EQ(::rename(dir.PathOf("sub").c_str(), dir.PathOf("moved").c_str()), 0);
  ASSERT_EQ(::symlink(outside.Path().c_str(), dir.PathOf("sub").c_str()), 0);
  run.Send("y");
  EXPECT_EQ(run.Status(), 0) << run.Output();
  EXPECT_FALSE(dir.Exists("moved/a.tmp")) << "the file that was judged is the one deleted";
  EXPECT_TRUE(outside.Exists("a.tmp"));
}

TEST_P(FileRaces, HostileNamesAreDeletedAndNothingElse) {
  TempDir dir;
  const std::vector<std::string> names = {"line\nfeed.tmp", "esc\x1b[2J\x1b]0;x\a.tmp", "bad\xff\xfe\x9b.tmp",
                                          std::string(251, 'n') + ".tmp", "-rf.tmp", "--.tmp"};
  for (const std::string& name : names) dir.AddFile(name, 3, 100);
  dir.AddFile("keep.txt", 3, 100);
  dir.AddFile(".hidden.tmp", 3, 100);
  dir.AddFile("new.tmp", 3, 0);
  Session run(dir, {"*.tmp", "30", "A"}, GetParam());
  ASSERT_TRUE(run.WaitFor("(Y or N)")) << run.Output();
  run.Send("y");
  EXPECT_EQ(run.Status(), 0) << run.Output();
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".hidden.tmp", "keep.txt", "new.tmp"}));
}

TEST_P(FileRaces, ASignalDuringALargePurgeEndsItCleanly) {
  // 100,000 files, all of them old enough for a cut-off far ahead; the run
  // reads only the first 10,001 names. A signal comes while it deletes.
  TempDir dir;
  const int fd = ::open(dir.Path().c_str(), O_DIRECTORY | O_RDONLY);
  ASSERT_GE(fd, 0);
  auto create = [&](int i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.tmp", i);
    const int f = ::openat(fd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (f >= 0) ::close(f);
  };
  for (int i = 0; i < 100000; ++i) create(i);
  const int other = ::openat(fd, "keep.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ::close(other);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    for (int i = 0; i < 10001; ++i) create(i);  // what the last run deleted
    Session run(dir, {"*.tmp", "12/31/2099", "A"}, GetParam());
    ASSERT_TRUE(run.WaitFor("(Y or N)")) << run.Output();
    run.Send("y");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    run.Signal(sig);
    const int status = run.Status();
    EXPECT_TRUE(status == 128 + sig || status == 0) << status;
    const std::vector<std::string> left = dir.Names();
    EXPECT_GE(left.size(), 100001u - 9999u);
    EXPECT_TRUE(std::binary_search(left.begin(), left.end(), "keep.txt"));
    // Only the first names in order can have gone.
    for (int i = 10000; i < 100000; i += 997) {
      char name[32];
      std::snprintf(name, sizeof name, "f%06d.tmp", i);
      EXPECT_TRUE(std::binary_search(left.begin(), left.end(), name)) << name;
    }
  }
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Input, FileRaces, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Piped" : "Terminal"; });

// Runs the program with the keys on a pipe and standard output on `outFd`;
// its exit status, or 128 + the signal that ended it.
int RunWithOutput(const TempDir& dir, const std::vector<std::string>& params, const std::string& keys, int outFd) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // /dev/null is opened before standard output is closed, so that it
    // does not take its place.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(in[0], 0);
    if (outFd >= 0) ::dup2(outFd, 1); else ::close(1);
    ::dup2(null, 2);
    ::close(in[1]);
    if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
    ::signal(SIGPIPE, SIG_DFL);
    std::vector<char*> argv{const_cast<char*>(VORLIX_BINARY)};
    for (const std::string& p : params) argv.push_back(const_cast<char*>(p.c_str()));
    argv.push_back(nullptr);
    ::execv(VORLIX_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  // A program whose output fails may end before it reads a key: its closed
  // input is then no failure of the test, and must not end it by SIGPIPE.
  void (*const previous)(int) = ::signal(SIGPIPE, SIG_IGN);
  if (::write(in[1], keys.data(), keys.size()) < 0 && errno != EPIPE) ADD_FAILURE() << "keys not written";
  ::signal(SIGPIPE, previous);
  ::close(in[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FileRacesOutput, AClosedPipeEndsTheRunBeforeTheAnswerIsTaken) {
  TempDir dir;
  dir.AddFile("a.tmp", 3, 100);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);  // nobody reads
  EXPECT_EQ(RunWithOutput(dir, {"*.tmp", "30", "A"}, "y", out[1]), 128 + SIGPIPE);
  ::close(out[1]);
  EXPECT_TRUE(dir.Exists("a.tmp")) << "the question was never seen";
}

TEST(FileRacesOutput, AFullOrClosedOutputDeletesNothing) {
  // Neither the warning nor a question can be seen: the answer counts as
  // Esc, nothing is deleted, and the run does not end as a completed one.
  for (const bool full : {true, false}) {
    for (const char* flag : {"A", "M"}) {
      SCOPED_TRACE(std::string(full ? "/dev/full " : "closed ") + flag);
      TempDir dir;
      dir.AddFile("a.tmp", 3, 100);
      dir.AddFile("new.tmp", 3, 0);
      dir.AddFile("keep.txt", 3, 100);
      const int fd = full ? ::open("/dev/full", O_WRONLY) : -1;
      EXPECT_EQ(RunWithOutput(dir, {"*.tmp", "30", flag}, "yy", fd), 1);
      if (fd >= 0) ::close(fd);
      EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.tmp", "keep.txt", "new.tmp"}));
    }
  }
}

}  // namespace
}  // namespace vorlix::testsupport
