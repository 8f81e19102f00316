// The scan's options on real directories, run through the program's own
// code: each tree of a table run with and without -n (the dry run must list
// exactly what the run erases, the stop at a refused file included), -r's
// safety rules (links, hidden directories, a directory swapped for a link
// while a question waits, the depth limit), --exclude, -k over a read-only
// file, and one --json run that a JSON parser reads line by line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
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

struct RecordedLines : RecordSink {
  void WriteRecord(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The in-memory screen, keys and clock over the real file system.
struct TreeRig {
  MemoryPlatform memory{25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}};
  LinuxFileSystem files;
  Platform services{memory.screen, memory.clock, memory.speaker, memory.environment, memory.heap, memory.keys, files};
  RecordedLines records;
  std::vector<std::string> notices;

  int Run(const RunOptions& options, const std::vector<std::string>& params, bool withRecords = false) {
    Runtime rt(services);
    PurgeProgram program(rt);
    program.Options = options;
    if (withRecords || options.json) program.Records = &records;
    return rt.Run([&] { program.Main(params); });
  }
  // The screen's rows as text, blanks at their ends cut.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= memory.screen.Rows(); ++row) {
      std::string text = memory.screen.RowText(row);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      rows.push_back(text);
    }
    return rows;
  }
};

void Old(TempDir& dir, const std::string& name, std::size_t size = 10) {
  dir.AddFile(name, size, 0);
  dir.SetDate(name, 1993, 3, 7);
}

// The paths of the file records with an action.
Paths Recorded(const std::vector<std::string>& lines, std::string_view action) {
  Paths paths;
  for (const std::string& line : lines) {
    if (line.find("\"action\":\"" + std::string(action) + "\"") == std::string::npos) continue;
    const std::size_t start = line.find("\"path\":\"") + 8;
    std::string path;
    for (std::size_t i = start; line[i] != '"'; ++i) {
      if (line.compare(i, 6, "\\u000a") == 0) {
        path += '\n';
        i += 5;
      } else {
        path += line[i];
      }
    }
    paths.insert(path);
  }
  return paths;
}

TEST(TreeRun, TheDryRunListsExactlyWhatTheRunErases) {
  struct Case {
    const char* what;
    std::function<void(TempDir&)> make;  // the tree, under "top"
    std::vector<std::string> excludes;
    std::string flag;
    std::function<void(TempDir&)> swap;  // at the real run's first question, before the dry run
    Paths erased;                        // below "top"
    int status;
  };
  std::vector<Case> cases;
  cases.push_back(Case{"nested directories",
                       [](TempDir& d) {
                         d.MakeDir("top/sub");
                         d.MakeDir("top/sub/deep");
                         Old(d, "top/a.tmp");
                         d.AddFile("top/new.tmp", 1, 0);
                         Old(d, "top/sub/c.tmp");
                         Old(d, "top/sub/deep/d.tmp");
                         Old(d, "top/sub/deep/e.txt");
                       },
                       {},
                       "A",
                       nullptr,
                       Paths{"a.tmp", "sub/c.tmp", "sub/deep/d.tmp"},
                       0});
  cases.push_back(Case{"a link to a directory outside, a hidden directory",
                       [](TempDir& d) {
                         d.MakeDir("outside");
                         Old(d, "outside/o.tmp");
                         d.MakeDir("top/.cache");
                         Old(d, "top/.cache/h.tmp");
                         Old(d, "top/a.tmp");
                         ASSERT_EQ(symlink((d / "outside").c_str(), (d / "top/link").c_str()), 0);
                       },
                       {},
                       "A",
                       nullptr,
                       Paths{"a.tmp"},
                       0});
  cases.push_back(Case{"a read-only file halts the run",
                       [](TempDir& d) {
                         d.MakeDir("top/sub");
                         Old(d, "top/a.tmp");
                         Old(d, "top/m.tmp");
                         Old(d, "top/z.tmp");
                         Old(d, "top/sub/s.tmp");
                         ASSERT_EQ(chmod((d / "top/m.tmp").c_str(), 0444), 0);
                       },
                       {},
                       "A",
                       nullptr,
                       Paths{"a.tmp"},
                       5});
  cases.push_back(Case{"excluded names, paths and directories",
                       [](TempDir& d) {
                         d.MakeDir("top/sub");
                         d.MakeDir("top/skipdir");
                         Old(d, "top/keep.tmp");
                         Old(d, "top/a.tmp");
                         Old(d, "top/sub/keep.tmp");
                         Old(d, "top/sub/x.tmp");
                         Old(d, "top/sub/y.tmp");
                         Old(d, "top/skipdir/s.tmp");
                       },
                       std::vector<std::string>{"KEEP.tmp", "sub/x*", "skipdir/"}, "A", nullptr,
                       Paths{"a.tmp", "sub/y.tmp"}, 0});
  cases.push_back(Case{"a name with a line feed",
                       [](TempDir& d) {
                         Old(d, "top/new\nline.tmp");
                         Old(d, "top/plain.tmp");
                       },
                       {},
                       "A",
                       nullptr,
                       Paths{"new\nline.tmp", "plain.tmp"},
                       0});
  cases.push_back(Case{"a directory swapped for a link while a question waits",
                       [](TempDir& d) {
                         d.MakeDir("outside");
                         Old(d, "outside/o.tmp");
                         d.MakeDir("top/sub");
                         Old(d, "top/a.tmp");
                         Old(d, "top/sub/s.tmp");
                       },
                       {},
                       "M",
                       [](TempDir& d) {
                         ASSERT_EQ(rename((d / "top/sub").c_str(), (d / "moved").c_str()), 0);
                         ASSERT_EQ(symlink((d / "outside").c_str(), (d / "top/sub").c_str()), 0);
                       },
                       Paths{"a.tmp"},
                       0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paths listed;
    Paths erased;
    int statuses[2] = {-1, -1};
    Paths outside[2];
    for (const bool dry : {true, false}) {
      TempDir d;
      d.MakeDir("top");
      c.make(d);
      TreeRig rig;
      RunOptions options;
      options.dryRun = dry;
      options.recursive = true;
      options.excludes = c.excludes;
      if (c.swap && dry) c.swap(d);
      bool swapped = false;
      rig.memory.keys.onRead = [&] {
        if (c.swap && !swapped && !dry) {
          swapped = true;
          c.swap(d);
        }
      };
      rig.memory.keys.Type("YYYYYYYYYY");
      // The files of the tree; a directory moved away behind the run's back
      // still holds its own.
      auto tree = [&] {
        Paths files = FilesBelow(d / "top");
        if (std::filesystem::exists(d / "moved"))
          for (const std::string& path : FilesBelow(d / "moved")) files.insert("sub/" + path);
        return files;
      };
      const Paths before = tree();
      statuses[dry] = rig.Run(options, {d / "top/*.tmp", "12/31/2000", c.flag}, dry);
      const Paths after = tree();
      if (dry) {
        EXPECT_EQ(after, before) << "a dry run deleted";
        listed = Recorded(rig.records.lines, "would-erase");
      } else {
        for (const std::string& path : before)
          if (after.count(path) == 0) erased.insert(path);
      }
      // What lies outside the tree, or behind a link, is never touched.
      if (std::filesystem::exists(d / "outside")) {
        EXPECT_EQ(FilesBelow(d / "outside"), Paths{"o.tmp"});
      }
      if (std::filesystem::exists(d / "moved")) {
        EXPECT_EQ(FilesBelow(d / "moved"), Paths{"s.tmp"});
      }
    }
    EXPECT_EQ(erased, c.erased);
    EXPECT_EQ(listed, c.erased);
    EXPECT_EQ(statuses[0], c.status);
    EXPECT_EQ(statuses[1], c.status);
  }
}

// Every line of a --json run is read by a JSON parser (python3's), the
// records come file by file with the notices among them and the summary
// last, and a name that is not UTF-8 carries its exact bytes.
TEST(TreeRun, EveryLineOfAJsonRunIsJson) {
  TempDir d;
  d.MakeDir("top/sub");
  Old(d, "top/a \"quoted\" \\ name.tmp", 11);
  Old(d, "top/new\nline\x01.tmp", 22);
  Old(d, "top/not-utf8-\xFF\xFE.tmp", 33);
  Old(d, "top/ro.tmp", 44);
  ASSERT_EQ(chmod((d / "top/ro.tmp").c_str(), 0444), 0);
  Old(d, "top/sub/\xD0\x9F\xD1\x80\xD0\xB8.tmp", 55);
  TreeRig rig;
  rig.memory.keys.Type("Y");
  RunOptions options;
  options.recursive = true;
  options.keepGoing = true;
  options.json = true;
  EXPECT_EQ(rig.Run(options, {d / "top/*.tmp", "12/31/2000", "A"}), 5);
  {
    std::ofstream out(d / "records.jsonl", std::ios::binary);
    for (const std::string& line : rig.records.lines) out << line << '\n';
  }
  const std::string check = R"(
import base64, json, sys
records = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
files = [r for r in records if r["type"] == "file"]
assert [r["type"] for r in records][-1] == "summary", records
assert records[-1] == {"type": "summary", "matches": 5, "erased": 4, "bytes": 121, "status": 5}, records[-1]
assert [r["path"] for r in files] == ['a "quoted" \\ name.tmp', "new\nline\x01.tmp", "not-utf8-\ufffd\ufffd.tmp",
                                      "ro.tmp", "sub/\u041f\u0440\u0438.tmp"], files
assert [r["action"] for r in files] == ["erased", "erased", "erased", "refused", "erased"], files
assert files[3]["code"] == 5 and all("code" not in r for r in files if r["action"] != "refused")
assert base64.b64decode(files[2]["path_bytes"]) == b"not-utf8-\xff\xfe.tmp"
assert all("path_bytes" not in r for i, r in enumerate(files) if i != 2)
assert all(r["date"] == "1993-03-07" for r in files) and [r["size"] for r in files] == [11, 22, 33, 44, 55]
notices = [r["text"] for r in records if r["type"] == "notice"]
assert notices == ["vorlix: not erased: ro.tmp: error 5, File access denied"], notices
)";
  {
    std::ofstream out(d / "check.py");
    out << check;
  }
  const std::string command = "python3 " + (d / "check.py") + " " + (d / "records.jsonl") + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << output;
}

// A chain deeper than the limit is searched to the limit, says where it
// stopped, and the run goes on; no descriptor is left open.
TEST(TreeRun, AChainDeeperThanTheLimitStopsThereWithANotice) {
  TempDir d;
  std::string path = "top";
  d.MakeDir(path);
  for (int level = 1; level <= PurgeProgram::MaxDepth + 2; ++level) {
    path += "/d";
    d.MakeDir(path);
    Old(d, path + "/f.tmp");
  }
  d.MakeDir("top/e");
  Old(d, "top/e/g.tmp");
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  const auto before = openDescriptors();
  TreeRig rig;
  rig.memory.keys.Type("Y");
  RunOptions options;
  options.recursive = true;
  options.json = true;  // the notices, as records
  // The directories left unsearched end the run with "path not found".
  EXPECT_EQ(rig.Run(options, {d / "top/*.tmp", "12/31/2000", "A"}), 3);
  EXPECT_EQ(openDescriptors(), before);
  const Paths left = FilesBelow(d / "top");
  std::string deepest = "d";
  for (int level = 2; level < PurgeProgram::MaxDepth; ++level) deepest += "/d";
  // Levels 1 to MaxDepth - 1 below the top are searched; the next is not.
  EXPECT_EQ(left, (Paths{deepest + "/d/f.tmp", deepest + "/d/d/f.tmp", deepest + "/d/d/d/f.tmp"}));
  std::vector<std::string> notices;
  for (const std::string& line : rig.records.lines)
    if (line.find("\"type\":\"notice\"") != std::string::npos) notices.push_back(line);
  EXPECT_EQ(notices,
            std::vector<std::string>{"{\"type\":\"notice\",\"text\":\"vorlix: not searched, more than " +
                                     std::to_string(PurgeProgram::MaxDepth) + " levels deep: " + deepest + "/d\"}"});
}

// What a cron mail shows of -v and -k: through the stream front-end, each
// erased file a line of standard output, each refusal a line of the error
// output, the report after them.
TEST(TreeRun, VerboseAndKeepGoingInAPipe) {
  TempDir d;
  Old(d, "a.tmp", 10);
  Old(d, "m.tmp", 20);
  Old(d, "z.tmp", 30);
  ASSERT_EQ(chmod((d / "m.tmp").c_str(), 0444), 0);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  auto text = [](std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string all;
    for (int c; (c = std::fgetc(file)) != EOF;) all += static_cast<char>(c);
    return all;
  };
  {
    TreeRig rig;
    StreamFrontEnd stream(fileno(out), fileno(err));
    stream.Attach(rig.memory.screen);
    rig.services.consoleEvents = &stream;
    rig.memory.keys.Type("Y");
    RunOptions options;
    options.verbose = true;
    options.keepGoing = true;
    EXPECT_EQ(rig.Run(options, {d / "*.tmp", "12/31/2000", "A"}), 5);
    stream.Finish();
  }
  const std::string shown = text(out);
  const std::size_t first = shown.find("Erased ");
  ASSERT_NE(first, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(first),
            "Erased a.tmp [03/07/1993] (10)\n"
            "Erased z.tmp [03/07/1993] (30)\n"
            "Total Matches Found: 3   Total Files Erased: 2\n"
            "Total Space Freed: 40 Bytes\n");
  EXPECT_EQ(text(err), "vorlix: not erased: m.tmp: error 5, File access denied\n");
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace vorlix
