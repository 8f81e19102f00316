// The records' output on a pipe: each record a line, held until a flush (the
// end, a key read, a full buffer), and an output that fails ending the keys.
#include "linux/system/StdoutRecords.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "common/keyboard/KeyCodes.h"

namespace vorlix {
namespace {

// Both ends of a pipe, the reading one non-blocking; room for a full
// buffer of records and more, so that a write never waits for the reader.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read = fds[0];
    write = fds[1];
    ::fcntl(read, F_SETFL, O_NONBLOCK);
    EXPECT_GE(::fcntl(write, F_SETPIPE_SZ, 4 * static_cast<int>(StdoutRecords::BufferLimit)),
              2 * static_cast<int>(StdoutRecords::BufferLimit));
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  // What has been written so far.
  std::string Drain() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(read, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

// Keys from a list; counts the reads.
class ListedKeys : public KeySource {
 public:
  explicit ListedKeys(std::deque<KeyPress> keys) : keys_(std::move(keys)) {}
  bool KeyWaiting() override { return !keys_.empty(); }
  KeyPress ReadKey() override {
    ++reads;
    const KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
  }
  int reads = 0;

 private:
  std::deque<KeyPress> keys_;
};

// The interval's clock, standing still.
StdoutRecords::SteadyClock::time_point Frozen() { return {}; }

TEST(StdoutRecords, RecordsAreLinesHeldUntilAKeyIsReadOrTheEnd) {
  Pipe pipe;
  ListedKeys keys({{'y', 0}});
  {
    StdoutRecords records(pipe.write);
    records.Now = Frozen;
    records.Flush();
    RecordsBeforeKeys keyboard(keys, records);
    records.WriteRecord(R"({"type":"file"})");
    EXPECT_EQ(pipe.Drain(), "");
    EXPECT_EQ(keyboard.ReadKey().ch, 'y');
    EXPECT_EQ(pipe.Drain(), "{\"type\":\"file\"}\n");
    records.WriteRecord(R"({"type":"summary"})");
    EXPECT_EQ(pipe.Drain(), "");
  }
  EXPECT_EQ(pipe.Drain(), "{\"type\":\"summary\"}\n");
  // A full buffer is written without waiting for the end.
  StdoutRecords records(pipe.write);
  records.Now = Frozen;
  records.Flush();
  const std::string record(1000, 'x');
  for (std::size_t written = 0; written < StdoutRecords::BufferLimit; written += record.size() + 1)
    records.WriteRecord(record);
  EXPECT_GE(pipe.Drain().size(), StdoutRecords::BufferLimit);
  EXPECT_EQ(records.OutputError(), 0);
}

// A reader of a slow run is never more than a tenth of a second behind.
TEST(StdoutRecords, ARecordGoesOutWhenATenthOfASecondPassedSinceTheLastWrite) {
  using namespace std::chrono_literals;
  Pipe pipe;
  StdoutRecords::SteadyClock::time_point now{};
  StdoutRecords records(pipe.write);
  records.Now = [&] { return now; };
  records.Flush();
  records.WriteRecord("{1}");
  now += 99ms;
  records.WriteRecord("{2}");
  EXPECT_EQ(pipe.Drain(), "");
  now += 1ms;
  records.WriteRecord("{3}");
  EXPECT_EQ(pipe.Drain(), "{1}\n{2}\n{3}\n");
  now += 60ms;
  records.WriteRecord("{4}");
  EXPECT_EQ(pipe.Drain(), "") << "the interval counts from the last write";
  now += 40ms;
  records.WriteRecord("{5}");
  EXPECT_EQ(pipe.Drain(), "{4}\n{5}\n");
}

TEST(StdoutRecords, AnOutputThatCannotBeWrittenIsAnErrorAndEveryKeyIsThenEsc) {
  Pipe pipe;
  ::close(pipe.read);
  pipe.read = -1;
  ListedKeys keys({{'y', 0}});
  StdoutRecords records(pipe.write);
  RecordsBeforeKeys keyboard(keys, records);
  records.WriteRecord("{}");
  // The closed pipe would end the process with SIGPIPE: ignored here, so
  // that the write's error is seen.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  const KeyPress key = keyboard.ReadKey();
  ::sigaction(SIGPIPE, &before, nullptr);
  EXPECT_EQ(records.OutputError(), EPIPE);
  EXPECT_EQ(key.ch, Key::Esc);
  EXPECT_EQ(keys.reads, 0);
}

}  // namespace
}  // namespace vorlix
