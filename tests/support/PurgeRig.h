// PurgeRig: the purge program on the in-memory platform, for the tests of a
// run's outcomes: a run with options on a fixed day (12/22/2026), the JSON
// records it wrote, and the screen's rows as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/RecordSink.h"
#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix::testsupport {

// The records a run wrote, one line each.
struct RecordedLines : RecordSink {
  void WriteRecord(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

struct PurgeRig : MemoryPlatform {
  PurgeRig() : MemoryPlatform(25, LocalDateTime{2026, 12, 22, 9, 30, 0, 0}) {}

  // Runs the program with the options and parameters; with --json its
  // records go to `records`. Returns the exit status.
  int Run(const RunOptions& options, const std::vector<std::string>& params) {
    Runtime rt(Services());
    PurgeProgram program(rt);
    program.Options = options;
    if (options.json) program.Records = &records;
    return rt.Run([&] { program.Main(params); });
  }
  // Every row with text, blanks at the ends cut.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.Rows(); ++row) {
      std::string text = screen.RowText(row);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!text.empty()) rows.push_back(text);
    }
    return rows;
  }
  // A file dated 03/07/1993, old for every cut-off the tests give.
  void Old(const std::string& directory, const std::string& name, std::uint64_t size = 1, bool readOnly = false) {
    files.AddFile(directory, MemoryFile{name, size, 1993, 3, 7, readOnly});
  }

  RecordedLines records;
};

}  // namespace vorlix::testsupport
