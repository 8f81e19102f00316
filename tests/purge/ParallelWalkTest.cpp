// The recursive walk with several jobs, on real directories: every job count
// writes what one job writes (the -v listing, the JSON records, the notices,
// the report and the exit status) and leaves the same files, on a table of
// trees that holds a read-only file under -k and after a large directory, an
// excluded name, a link, the depth limit and a directory swapped for a link
// between its look and its opening, and when the system starts fewer threads
// or has fewer descriptors than the jobs would use; a refused file stops every
// job after it in the walk's order before its next deletion, one under way
// included; and a signal, a failed output or a failed job stops every job,
// with every file that went counted, listed and recorded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/platform/RecordSink.h"
#include "linux/system/LinuxFileSystem.h"
#include "linux/terminal/StreamFrontEnd.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"
#include "support/TempDir.h"

namespace vorlix {
namespace {

using testsupport::FilesBelow;
using testsupport::TempDir;
using Paths = std::set<std::string>;

// The real file system with hooks at the moments a walk's races are about:
// once before the first opening of a directory of a given name (between the
// walk's look at it and its opening), before every opening and deletion,
// when a directory closes; and a cap on the directories open below the top,
// past which an opening fails as the system's does for want of a descriptor.
// Paths are below the top ("d01", "d01/f0.tmp").
class HookedFileSystem : public FileSystem {
 public:
  std::string hookedName;
  std::function<void()> hook;
  std::function<void(const std::string&)> onEnter;
  std::function<void(const std::string&)> beforeDelete;
  std::function<void(const std::string&)> onClose;
  std::size_t openLimit = SIZE_MAX;
  std::size_t budget = SIZE_MAX;  // what DescriptorBudget tells
  std::atomic<std::size_t> mostOpen{0};

  std::unique_ptr<DirectorySearch> Open(std::string_view directory, const SearchRequest& request,
                                        SearchError& failure) override {
    std::unique_ptr<DirectorySearch> search = real_.Open(directory, request, failure);
    return search ? std::make_unique<Hooked>(std::move(search), *this, std::string()) : nullptr;
  }
  bool SearchesRunConcurrently() const override { return true; }
  std::size_t DescriptorBudget() const override { return budget; }

 private:
  class Hooked : public DirectorySearch {
   public:
    Hooked(std::unique_ptr<DirectorySearch> real, HookedFileSystem& owner, std::string path)
        : real_(std::move(real)), owner_(owner), path_(std::move(path)) {}
    ~Hooked() override {
      if (path_.empty()) return;
      --owner_.open_;
      if (owner_.onClose) owner_.onClose(path_);
    }
    bool Next(FoundFile& entry) override { return real_->Next(entry); }
    std::uint16_t Delete(const FoundFile& entry) override {
      Deleting(entry);
      return real_->Delete(entry);
    }
    std::uint16_t DeleteJudged(const FoundFile& entry) override {
      Deleting(entry);
      return real_->DeleteJudged(entry);
    }
    std::uint16_t CheckDelete(const FoundFile& entry) override { return real_->CheckDelete(entry); }
    void ReleaseFiles() override { real_->ReleaseFiles(); }
    bool NextDirectory(FoundDirectory& directory) override { return real_->NextDirectory(directory); }
    std::unique_ptr<DirectorySearch> Enter(const FoundDirectory& directory, const SearchRequest& request,
                                           SearchError& failure) override {
      if (directory.name == owner_.hookedName && owner_.hook && !owner_.fired_.exchange(true)) owner_.hook();
      const std::string path = path_.empty() ? directory.name : path_ + "/" + directory.name;
      if (owner_.onEnter) owner_.onEnter(path);
      const std::size_t open = ++owner_.open_;
      if (open > owner_.openLimit) {
        --owner_.open_;
        failure = SearchError{"Too many open files", 4};
        return nullptr;
      }
      std::size_t most = owner_.mostOpen.load();
      while (open > most && !owner_.mostOpen.compare_exchange_weak(most, open)) {
      }
      std::unique_ptr<DirectorySearch> search = real_->Enter(directory, request, failure);
      if (!search) {
        --owner_.open_;
        return nullptr;
      }
      return std::make_unique<Hooked>(std::move(search), owner_, path);
    }

   private:
    void Deleting(const FoundFile& entry) {
      if (owner_.beforeDelete) owner_.beforeDelete(path_.empty() ? entry.name : path_ + "/" + entry.name);
    }
    std::unique_ptr<DirectorySearch> real_;
    HookedFileSystem& owner_;
    const std::string path_;
  };
  LinuxFileSystem real_;
  std::atomic<bool> fired_{false};
  std::atomic<std::size_t> open_{0};
};

struct RecordedLines : RecordSink {
  void WriteRecord(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// What a run showed: its standard output and error as a pipe gets them,
// its records, its status, and the files left below the top.
struct Outcome {
  std::string out;
  std::string err;
  std::vector<std::string> records;
  int status = 0;
  Paths left;
};

std::string TextOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string all;
  for (int c; (c = std::fgetc(file)) != EOF;) all += static_cast<char>(c);
  std::fclose(file);
  return all;
}

// Runs the program in-process on `dir`'s "top" with the in-memory screen,
// keys, clock and run control, the real files, and a stream front-end
// writing to files; `prepare` sets up the program and its run control.
Outcome RunOn(TempDir& dir, RunOptions options, const std::function<void(HookedFileSystem&, TempDir&)>& arrange = {},
              const std::function<void(PurgeProgram&, MemoryRunControl&)>& prepare = {}) {
  MemoryPlatform memory{25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}};
  HookedFileSystem files;
  if (arrange) arrange(files, dir);
  Platform services{memory.screen, memory.clock, memory.speaker, memory.environment, memory.heap, memory.keys, files};
  services.run = &memory.run;
  RecordedLines records;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome outcome;
  {
    StreamFrontEnd stream(fileno(out), fileno(err));
    stream.Attach(memory.screen);
    services.consoleEvents = &stream;
    memory.keys.Type("Y");
    Runtime rt(services);
    PurgeProgram program(rt);
    options.recursive = true;
    program.Options = options;
    if (options.json) program.Records = &records;
    if (prepare) prepare(program, memory.run);
    outcome.status = rt.Run([&] { program.Main({dir / "top/*.tmp", "30", "A"}); });
    stream.Finish();
  }
  // The temporary directory's own name is left out, so that runs on two
  // copies of a tree compare.
  auto unnamed = [&dir](std::string text) {
    for (std::size_t at; (at = text.find(dir.Path())) != std::string::npos;) text.replace(at, dir.Path().size(), "DIR");
    return text;
  };
  outcome.out = unnamed(TextOf(out));
  outcome.err = unnamed(TextOf(err));
  outcome.records = records.lines;
  outcome.left = FilesBelow(dir / "top");
  return outcome;
}

void ExpectSameOutcome(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(got.status, expected.status);
  EXPECT_EQ(got.out, expected.out);
  EXPECT_EQ(got.err, expected.err);
  EXPECT_EQ(got.records, expected.records);
  EXPECT_EQ(got.left, expected.left);
}

// The paths of the records of erased files.
Paths ErasedInRecords(const std::vector<std::string>& records) {
  Paths erased;
  for (const std::string& record : records) {
    if (record.find("\"action\":\"erased\"") == std::string::npos) continue;
    const std::size_t start = record.find("\"path\":\"") + 8;
    erased.insert(record.substr(start, record.find('"', start) - start));
  }
  return erased;
}

// The files of `before` that are no longer there.
Paths Gone(const Paths& before, const Paths& left) {
  Paths gone;
  std::set_difference(before.begin(), before.end(), left.begin(), left.end(), std::inserter(gone, gone.end()));
  return gone;
}

// A flag one thread raises and another waits for, a while at most: a walk
// that never raises it fails the test rather than hanging it.
class Flag {
 public:
  void Raise() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      up_ = true;
    }
    raised_.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    return raised_.wait_for(hold, std::chrono::seconds(30), [this] { return up_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable raised_;
  bool up_ = false;
};

void Old(TempDir& dir, const std::string& name) {
  dir.AddFile(name, name.size(), 0);
  dir.SetDate(name, 1993, 3, 7);
}

// A tree of many small directories, so that several jobs have work at once:
// top/dNN/ with old and new files, and every third one a subdirectory.
void ManyDirectories(TempDir& d) {
  for (int i = 0; i < 24; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "top/d%02d", i);
    const std::string dir = name;
    d.MakeDir(dir);
    for (const char* file : {"/a.tmp", "/b.tmp", "/c.tmp"}) Old(d, dir + file);
    d.AddFile(dir + "/new.tmp", 1, 0);
    if (i % 3 == 0) {
      d.MakeDir(dir + "/sub");
      Old(d, dir + "/sub/s.tmp");
    }
  }
}

TEST(ParallelWalk, EveryJobCountWritesAndLeavesWhatOneJobDoes) {
  struct Case {
    const char* what;
    std::function<void(TempDir&)> make;
    RunOptions options;
    std::function<void(HookedFileSystem&, TempDir&)> arrange;
  };
  RunOptions verbose;
  verbose.verbose = true;
  RunOptions json;
  json.json = true;
  RunOptions dry;
  dry.dryRun = true;
  RunOptions keepGoing;
  keepGoing.keepGoing = true;
  keepGoing.verbose = true;
  RunOptions excluding = verbose;
  excluding.excludes = {"b.tmp", "d07/", "d1?/sub/"};
  const std::vector<Case> cases = {
      {"many directories, plain", ManyDirectories, RunOptions{}, nullptr},
      {"many directories, -v", ManyDirectories, verbose, nullptr},
      {"many directories, --json", ManyDirectories, json, nullptr},
      {"many directories, -n", ManyDirectories, dry, nullptr},
      {"excluded names and directories", ManyDirectories, excluding, nullptr},
      {"read-only files under -k",
       [](TempDir& d) {
         ManyDirectories(d);
         ASSERT_EQ(chmod((d / "top/d03/b.tmp").c_str(), 0444), 0);
         ASSERT_EQ(chmod((d / "top/d20/a.tmp").c_str(), 0444), 0);
       },
       keepGoing, nullptr},
      {"a read-only file after a large directory: every file before it goes, as with one job",
       [](TempDir& d) {
         d.MakeDir("top/a");
         for (int i = 0; i < 3000; ++i) {
           char name[32];
           std::snprintf(name, sizeof name, "top/a/f%04d.tmp", i);
           Old(d, name);
         }
         d.MakeDir("top/b");
         Old(d, "top/b/ro.tmp");
         ASSERT_EQ(chmod((d / "top/b/ro.tmp").c_str(), 0444), 0);
       },
       json, nullptr},
      {"a read-only file in a dry run, which stops where one job stops",
       [](TempDir& d) {
         ManyDirectories(d);
         ASSERT_EQ(chmod((d / "top/d05/b.tmp").c_str(), 0444), 0);
       },
       dry, nullptr},
      {"a link to a directory outside, a hidden directory, chains past the depth limit",
       [](TempDir& d) {
         ManyDirectories(d);
         d.MakeDir("outside");
         Old(d, "outside/o.tmp");
         ASSERT_EQ(symlink((d / "outside").c_str(), (d / "top/d04/link").c_str()), 0);
         d.MakeDir("top/.hidden");
         Old(d, "top/.hidden/h.tmp");
         for (const std::string chain : {"top/d01", "top/d02"}) {
           std::string path = chain;
           for (int level = 1; level <= PurgeProgram::MaxDepth + 2; ++level) {
             path += "/n";
             d.MakeDir(path);
             if (level % 40 == 0) Old(d, path + "/deep.tmp");
           }
         }
       },
       json, nullptr},
      {"a directory swapped for a link between its look and its opening", ManyDirectories, verbose,
       [](HookedFileSystem& files, TempDir& d) {
         d.MakeDir("outside");
         Old(d, "outside/o.tmp");
         files.hookedName = "d09";
         files.hook = [&d] {
           ASSERT_EQ(rename((d / "top/d09").c_str(), (d / "moved").c_str()), 0);
           ASSERT_EQ(symlink((d / "outside").c_str(), (d / "top/d09").c_str()), 0);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir one;
    c.make(one);
    RunOptions serial = c.options;
    serial.jobs = 1;
    const Paths before = FilesBelow(one / "top");
    const Outcome expected = RunOn(one, serial, c.arrange);
    if (!c.options.dryRun) {
      EXPECT_NE(expected.left, before);
    }
    for (const int jobs : {2, 8}) {
      SCOPED_TRACE(jobs);
      TempDir many;
      c.make(many);
      RunOptions parallel = c.options;
      parallel.jobs = jobs;
      ExpectSameOutcome(RunOn(many, parallel, c.arrange), expected);
    }
    // The swap happened, and the walk neither followed the link nor counted
    // the directory that went from under it as a failure.
    if (c.arrange) {
      EXPECT_TRUE(std::filesystem::is_symlink(one / "top/d09"));
      EXPECT_TRUE(one.Exists("outside/o.tmp"));
      EXPECT_EQ(expected.err.find("d09"), std::string::npos) << expected.err;
    }
  }
}

TEST(ParallelWalk, ARefusedFileEarlyInTheWalkStopsEveryJobAndEveryFileThatWentIsCounted) {
  // More directories than the jobs may take ahead of the one that waits for
  // the refused file: the last of them are never begun.
  TempDir d;
  d.MakeDir("top/a00");
  Old(d, "top/a00/ro.tmp");
  ASSERT_EQ(chmod((d / "top/a00/ro.tmp").c_str(), 0444), 0);
  constexpr int Directories = 160;
  constexpr int FilesEach = 10;
  Paths all{"a00/ro.tmp"};
  for (int i = 1; i <= Directories; ++i) {
    char dir[16];
    std::snprintf(dir, sizeof dir, "a%03d", i);
    d.MakeDir(std::string("top/") + dir);
    for (int f = 0; f < FilesEach; ++f) {
      const std::string name = std::string(dir) + "/f" + std::to_string(f) + ".tmp";
      Old(d, "top/" + name);
      all.insert(name);
    }
  }
  RunOptions options;
  options.json = true;
  options.verbose = true;
  options.jobs = 4;
  const Outcome got = RunOn(d, options);
  EXPECT_EQ(got.status, 5);
  EXPECT_NE((got.out + got.err).find("Error erasing DIR/top/a00/ro.tmp"), std::string::npos)
      << got.out << got.err;

  Paths gone;
  for (const std::string& path : all)
    if (got.left.count(path) == 0) gone.insert(path);
  // Every file that went is listed by -v and recorded as erased, and none else.
  Paths listed, recorded;
  for (const std::string& path : all) {
    if (got.out.find("Erased " + path + " [") != std::string::npos) listed.insert(path);
    if (std::find(got.records.begin(), got.records.end(),
                  "{\"type\":\"file\",\"path\":\"" + path +
                      "\",\"size\":" + std::to_string(path.size() + 4) +
                      ",\"date\":\"1993-03-07\",\"action\":\"erased\"}") != got.records.end())
      recorded.insert(path);
  }
  EXPECT_EQ(listed, gone);
  EXPECT_EQ(recorded, gone);
  ASSERT_FALSE(got.records.empty());
  EXPECT_EQ(got.records.back(), "{\"type\":\"summary\",\"matches\":" + std::to_string(gone.size() + 1) +
                                    ",\"erased\":" + std::to_string(gone.size()) + ",\"bytes\":" +
                                    std::to_string(gone.size() * 15) + ",\"status\":5}");
  // The refused file is the first in order: whatever went came after it, so
  // the notice counts them all.
  if (!gone.empty()) {
    EXPECT_NE((got.out + got.err).find("vorlix: " + std::to_string(gone.size()) + (gone.size() == 1 ? " file" : " files") +
                           " after the halt"),
              std::string::npos)
        << got.out << got.err;
  }
  // No job began a directory beyond its window: the last ones are whole.
  for (int f = 0; f < FilesEach; ++f)
    EXPECT_EQ(got.left.count("a" + std::to_string(Directories) + "/f" + std::to_string(f) + ".tmp"), 1u);
}

TEST(ParallelWalk, AJobUnderWayBeginsNoDeletionAfterARefusalBeforeItInTheWalksOrder) {
  // top/a holds the refused file, top/b twenty old files. The refusal is made
  // while b's job is inside its first deletion, and that job goes on only
  // once a's directory closed, its job done and the stop made: b then loses
  // that one file and no other. A job that no longer looked at the stop
  // before each deletion would erase all of b.
  TempDir d;
  d.MakeDir("top/a");
  Old(d, "top/a/ro.tmp");
  ASSERT_EQ(chmod((d / "top/a/ro.tmp").c_str(), 0444), 0);
  d.MakeDir("top/b");
  Paths inB;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "b/f" + std::to_string(i) + ".tmp";
    Old(d, "top/" + name);
    inB.insert(name);
  }
  Flag bDeleting;
  Flag aClosed;
  std::atomic<bool> bBegan{false};
  std::atomic<bool> waitedInVain{false};
  RunOptions options;
  options.json = true;
  options.jobs = 2;
  const Outcome got = RunOn(d, options, [&](HookedFileSystem& files, TempDir&) {
    files.beforeDelete = [&](const std::string& path) {
      if (path == "a/ro.tmp" && !bDeleting.Wait()) waitedInVain = true;
      if (path.rfind("b/", 0) == 0 && !bBegan.exchange(true)) {
        bDeleting.Raise();
        if (!aClosed.Wait()) waitedInVain = true;
      }
    };
    files.onClose = [&](const std::string& path) {
      if (path == "a") aClosed.Raise();
    };
  });
  EXPECT_FALSE(waitedInVain);
  EXPECT_EQ(got.status, 5);
  const Paths gone = Gone(inB, got.left);
  EXPECT_EQ(gone.size(), 1u);
  EXPECT_EQ(ErasedInRecords(got.records), gone);
  EXPECT_NE((got.out + got.err).find("vorlix: 1 file after the halt in the walk's order erased by other jobs"),
            std::string::npos)
      << got.out << got.err;
}

TEST(ParallelWalk, ThreadsTheSystemWillNotStartLeaveTheWalkToThoseThatDid) {
  // Of eight jobs none, one or three start: the run is the one of one job.
  RunOptions options;
  options.verbose = true;
  options.jobs = 1;
  TempDir one;
  ManyDirectories(one);
  const Outcome expected = RunOn(one, options);
  options.jobs = 8;
  for (const int starting : {0, 1, 3}) {
    SCOPED_TRACE(starting);
    TempDir many;
    ManyDirectories(many);
    int started = 0;
    const Outcome got = RunOn(many, options, {}, [&](PurgeProgram& program, MemoryRunControl&) {
      program.StartWalkThread = [&started, starting](std::function<void()> body) {
        if (started == starting) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(body));
      };
    });
    EXPECT_EQ(started, starting);
    ExpectSameOutcome(got, expected);
  }
}

TEST(ParallelWalk, JobsWaitForADescriptorRatherThanFailWhenFewAreLeft) {
  // Forty directories: eight jobs going ahead would hold far more open
  // directories than the four the system allows here. When it tells the
  // walk so, the jobs keep to it, also where each directory stays open until
  // its subdirectory is entered; when it only refuses the fifth, a directory
  // refused waits for one to close.
  struct Case {
    const char* what;
    bool subdirectories;
    std::size_t budget;  // what the file system tells
  };
  constexpr std::size_t Limit = 4;
  const std::vector<Case> cases = {
      {"each with a subdirectory, the limit told", true, Limit},
      {"each with files only, the limit not told", false, SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto make = [&c](TempDir& d) {
      for (int i = 0; i < 40; ++i) {
        const std::string dir = "top/d" + std::to_string(i);
        d.MakeDir(dir);
        for (const char* file : {"/a.tmp", "/b.tmp", "/c.tmp"}) Old(d, dir + file);
        if (c.subdirectories) {
          d.MakeDir(dir + "/sub");
          Old(d, dir + "/sub/s.tmp");
        }
      }
    };
    auto limited = [&c](HookedFileSystem& files, TempDir&) {
      files.openLimit = Limit;
      files.budget = c.budget;
    };
    RunOptions options;
    options.verbose = true;
    options.jobs = 1;
    TempDir one;
    make(one);
    const Outcome expected = RunOn(one, options, limited);
    EXPECT_TRUE(expected.left.empty());
    EXPECT_EQ(expected.err.find("Too many open files"), std::string::npos) << expected.err;
    options.jobs = 8;
    TempDir many;
    make(many);
    ExpectSameOutcome(RunOn(many, options, limited), expected);
  }
}

TEST(ParallelWalk, ASignalAFailedOutputOrAFailedJobStopsEveryJobAndEveryFileThatWentIsCounted) {
  // Eighty directories of five old files and two jobs, whose window lets
  // them begin no more than 32 directories ahead of the one being written:
  // the stop comes at one of the first four, so the last forty are whole
  // unless a job went on after it.
  auto make = [](TempDir& d) {
    for (int i = 0; i < 80; ++i) {
      char dir[16];
      std::snprintf(dir, sizeof dir, "top/d%02d", i);
      d.MakeDir(dir);
      for (int f = 0; f < 5; ++f) Old(d, std::string(dir) + "/f" + std::to_string(f) + ".tmp");
    }
  };
  struct Case {
    const char* what;
    std::function<void(HookedFileSystem&, MemoryRunControl&)> arm;
    int status;          // -1: the run's end decides (after the walk)
    const char* report;  // in the output, when set
  };
  const std::vector<Case> cases = {
      {"a signal during a deletion",
       [](HookedFileSystem& files, MemoryRunControl& run) {
         files.beforeDelete = [&run](const std::string& path) {
           if (path == "d01/f0.tmp") run.stopSignal = 15;
         };
       },
       -1, nullptr},
      {"an output that failed at the first directory's end",
       [](HookedFileSystem&, MemoryRunControl& run) { run.onFlush = [&run] { run.outputFailed = true; }; }, -1,
       nullptr},
      {"no memory for a directory's names",
       [](HookedFileSystem& files, MemoryRunControl&) {
         files.onEnter = [](const std::string& path) {
           if (path == "d03") throw std::bad_alloc();
         };
       },
       217, "Error # 217 (Insufficient memory)"},
      {"another failure in a job",
       [](HookedFileSystem& files, MemoryRunControl&) {
         files.onEnter = [](const std::string& path) {
           if (path == "d03") throw std::runtime_error("disk on fire");
         };
       },
       31, "[ParallelWalk] disk on fire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    make(d);
    const Paths before = FilesBelow(d / "top");
    // Each job may be inside one deletion when a signal comes, no more.
    std::mutex lock;
    std::map<std::thread::id, int> afterSignal;
    MemoryRunControl* control = nullptr;
    RunOptions options;
    options.json = true;
    options.jobs = 2;
    HookedFileSystem* hooked = nullptr;
    const Outcome got = RunOn(
        d, options, [&](HookedFileSystem& files, TempDir&) { hooked = &files; },
        [&](PurgeProgram&, MemoryRunControl& run) {
          control = &run;
          c.arm(*hooked, run);
          std::function<void(const std::string&)> armed = hooked->beforeDelete;
          hooked->beforeDelete = [&, armed](const std::string& path) {
            if (control->stopSignal != 0) {
              const std::lock_guard<std::mutex> hold(lock);
              ++afterSignal[std::this_thread::get_id()];
            }
            if (armed) armed(path);
          };
        });
    if (c.status >= 0) {
      EXPECT_EQ(got.status, c.status);
    }
    if (c.report != nullptr) {
      EXPECT_NE((got.out + got.err).find(c.report), std::string::npos) << got.out << got.err;
    }
    for (const auto& [thread, deletions] : afterSignal) EXPECT_LE(deletions, 1);
    const Paths gone = Gone(before, got.left);
    EXPECT_EQ(ErasedInRecords(got.records), gone);
    ASSERT_FALSE(got.records.empty());
    EXPECT_NE(got.records.back().find("\"erased\":" + std::to_string(gone.size()) + ","), std::string::npos)
        << got.records.back();
    for (int i = 40; i < 80; ++i) {
      for (int f = 0; f < 5; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "d%02d/f%d.tmp", i, f);
        EXPECT_EQ(got.left.count(name), 1u) << name;
      }
    }
  }
}

}  // namespace
}  // namespace vorlix
