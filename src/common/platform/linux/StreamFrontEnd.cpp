// StreamFrontEnd: the console's lines as plain UTF-8 text.
#include "common/platform/linux/StreamFrontEnd.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/text/Cp437.h"

namespace vorlix {
namespace {

// The UTF-8 glyph of every code page 437 code, made once.
const std::array<std::string, 256>& Glyphs() {
  static const std::array<std::string, 256> glyphs = [] {
    std::array<std::string, 256> g;
    for (int code = 0; code < 256; ++code) g[static_cast<std::size_t>(code)] = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    return g;
  }();
  return glyphs;
}

// Blank cells: the blank itself and the code 0, which shows as a blank.
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }

}  // namespace

StreamFrontEnd::StreamFrontEnd(int outputFd, int errorFd) : outFd_(outputFd), errFd_(errorFd) {
  line_.fill(' ');
}

StreamFrontEnd::~StreamFrontEnd() { Flush(); }

void StreamFrontEnd::Attach(TextScreen& screen) {
  screen_ = &screen;
  screen.SetObserver(this);
}

std::string StreamFrontEnd::CurrentLine() const {
  const auto end = std::find_if_not(line_.rbegin(), line_.rend(), IsBlank).base();
  std::string text;
  const auto& glyphs = Glyphs();
  for (auto it = line_.begin(); it != end; ++it) text += glyphs[*it];
  return text;
}

bool StreamFrontEnd::LineHoldsAnything() const { return !std::all_of(line_.begin(), line_.end(), IsBlank); }

void StreamFrontEnd::WriteLine() {
  const std::string line = CurrentLine();
  if (shown_.empty()) {
    out_ += line;
  } else if (line.compare(0, shown_.size(), shown_) == 0) {
    // The start of the line went out while the program waited for a key.
    out_.append(line, shown_.size());
  } else if (shown_.compare(0, line.size(), line) != 0) {
    // What went out was changed afterwards: the line is written whole.
    out_ += '\n';
    out_ += line;
  }
  out_ += '\n';
  shown_.clear();
  line_.fill(' ');
  if (out_.size() >= BufferLimit) Flush();
}

void StreamFrontEnd::ShowPrompt() {
  if (inHaltReport_ || screen_ == nullptr) return;
  // The line up to the cursor: a question waiting for its answer is seen
  // before the answer is typed. The rest of the line follows at its end.
  const auto& glyphs = Glyphs();
  std::string prefix;
  const int upTo = std::clamp(screen_->CursorCol() - 1, 0, TextScreen::Columns);
  int end = upTo;
  while (end > 0 && IsBlank(line_[static_cast<std::size_t>(end - 1)])) --end;  // trailing blanks wait
  for (int c = 0; c < end; ++c) prefix += glyphs[line_[static_cast<std::size_t>(c)]];
  if (!LineHoldsAnything() || prefix.size() <= shown_.size() || prefix.compare(0, shown_.size(), shown_) != 0)
    return;
  out_.append(prefix, shown_.size());
  shown_ = std::move(prefix);
}

void StreamFrontEnd::CellsChanged(int row, int col, int count) {
  if (inHaltReport_ || screen_ == nullptr || count <= 0) return;
  // The run may continue past column 80 onto the next rows; only the part
  // on the cursor's row is shown.
  constexpr int width = TextScreen::Columns;
  const int cursorRow = screen_->CursorRow();
  const long start = static_cast<long>(row - 1) * width + (col - 1);
  const long end = start + count;
  const long rowStart = static_cast<long>(cursorRow - 1) * width;
  const long from = std::max(start, rowStart);
  const long to = std::min(end, rowStart + width);
  for (long index = from; index < to; ++index) {
    const int c = static_cast<int>(index - rowStart) + 1;
    line_[static_cast<std::size_t>(c - 1)] = screen_->At(cursorRow, c).ch;
  }
}

void StreamFrontEnd::CursorMoved(int oldRow, int /*oldCol*/) {
  if (inHaltReport_ || screen_ == nullptr) return;
  // A teletype cannot go back to another line: the one it was on is done.
  if (screen_->CursorRow() == oldRow) return;
  if (LineHoldsAnything()) WriteLine();
  line_.fill(' ');
}

void StreamFrontEnd::LineEnded() {
  if (inHaltReport_) return;
  WriteLine();
}

void StreamFrontEnd::HaltReportBegins(const std::vector<std::string>& lines) {
  // What the program wrote before the report comes before it.
  if (LineHoldsAnything()) WriteLine();
  line_.fill(' ');
  Flush();
  inHaltReport_ = true;
  std::string text;
  for (const std::string& line : lines) {
    text += Cp437TextToUtf8(line);
    text += '\n';
  }
  WriteAll(errFd_, text);
}

void StreamFrontEnd::HaltReportEnds() { inHaltReport_ = false; }

// A notice goes out as a one-line report does: after what came before it,
// on the error output.
void StreamFrontEnd::NoticeBegins(const std::string& line) { HaltReportBegins({line}); }

void StreamFrontEnd::NoticeEnds() { HaltReportEnds(); }

void StreamFrontEnd::Finish() {
  if (LineHoldsAnything()) WriteLine();
  line_.fill(' ');
  Flush();
}

void StreamFrontEnd::AwaitingKey() {
  ShowPrompt();
  Flush();
}

void StreamFrontEnd::Flush() {
  if (out_.empty()) return;
  WriteAll(outFd_, out_);
  out_.clear();
}

void StreamFrontEnd::WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking output: wait until it takes more.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    // The output is gone (a closed pipe, a full disk): nothing can show it.
    return;
  }
}

}  // namespace vorlix
