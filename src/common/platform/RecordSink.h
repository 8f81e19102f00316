// RecordSink: a channel of machine-readable records, one line each, apart
// from the screen (with --json, standard output carries only these lines
// and the console's text goes to standard error).
#pragma once

#include <string_view>

namespace vorlix {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Writes one record: `line` holds no line feed; the sink ends it.
  virtual void WriteRecord(std::string_view line) = 0;
};

}  // namespace vorlix
