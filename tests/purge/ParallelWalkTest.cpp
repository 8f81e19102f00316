// The recursive walk with several jobs, on real directories: every job count
// writes what one job writes (the -v listing, the JSON records, the notices,
// the report and the exit status) and leaves the same files, on a table of
// trees that holds a read-only file under -k, an excluded name, a link, the
// depth limit and a directory swapped for a link between its look and its
// opening; and a refused file early in the walk stops every job before its
// next deletion, with every file that went counted and listed, and the halt
// report naming that file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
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

// The real file system, with a hook run once before the first opening of a
// directory of a given name: the moment between the walk's look at it and
// its opening, where a swap must be caught.
class HookedFileSystem : public FileSystem {
 public:
  std::string hookedName;
  std::function<void()> hook;

  std::unique_ptr<DirectorySearch> Open(std::string_view directory, const SearchRequest& request,
                                        SearchError& failure) override {
    std::unique_ptr<DirectorySearch> search = real_.Open(directory, request, failure);
    return search ? std::make_unique<Hooked>(std::move(search), *this) : nullptr;
  }
  bool SearchesRunConcurrently() const override { return true; }

 private:
  class Hooked : public DirectorySearch {
   public:
    Hooked(std::unique_ptr<DirectorySearch> real, HookedFileSystem& owner) : real_(std::move(real)), owner_(owner) {}
    bool Next(FoundFile& entry) override { return real_->Next(entry); }
    std::uint16_t Delete(const FoundFile& entry) override { return real_->Delete(entry); }
    std::uint16_t DeleteJudged(const FoundFile& entry) override { return real_->DeleteJudged(entry); }
    std::uint16_t CheckDelete(const FoundFile& entry) override { return real_->CheckDelete(entry); }
    void ReleaseFiles() override { real_->ReleaseFiles(); }
    bool NextDirectory(FoundDirectory& directory) override { return real_->NextDirectory(directory); }
    std::unique_ptr<DirectorySearch> Enter(const FoundDirectory& directory, const SearchRequest& request,
                                           SearchError& failure) override {
      if (directory.name == owner_.hookedName && owner_.hook && !owner_.fired_.exchange(true)) owner_.hook();
      std::unique_ptr<DirectorySearch> search = real_->Enter(directory, request, failure);
      return search ? std::make_unique<Hooked>(std::move(search), owner_) : nullptr;
    }

   private:
    std::unique_ptr<DirectorySearch> real_;
    HookedFileSystem& owner_;
  };
  LinuxFileSystem real_;
  std::atomic<bool> fired_{false};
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
// keys and clock, the real files, and a stream front-end writing to files.
Outcome RunOn(TempDir& dir, RunOptions options, const std::function<void(HookedFileSystem&, TempDir&)>& arrange = {}) {
  MemoryPlatform memory{25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}};
  HookedFileSystem files;
  if (arrange) arrange(files, dir);
  Platform services{memory.screen, memory.clock, memory.speaker, memory.environment, memory.heap, memory.keys, files};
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
      const Outcome got = RunOn(many, parallel, c.arrange);
      EXPECT_EQ(got.status, expected.status);
      EXPECT_EQ(got.out, expected.out);
      EXPECT_EQ(got.err, expected.err);
      EXPECT_EQ(got.records, expected.records);
      EXPECT_EQ(got.left, expected.left);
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

}  // namespace
}  // namespace vorlix
