// StreamFrontEnd: the console's lines as plain UTF-8 text.
#include "linux/terminal/StreamFrontEnd.h"

#include <algorithm>

#include "linux/system/WriteAll.h"
#include "common/text/Cp437.h"

namespace vorlix {
namespace {

// Blank cells: the blank itself and the code 0, which shows as a blank.
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }

}  // namespace

StreamFrontEnd::StreamFrontEnd(int outputFd, int errorFd) : outFd_(outputFd), errFd_(errorFd) { ResetLine(); }

StreamFrontEnd::~StreamFrontEnd() { Flush(); }

void StreamFrontEnd::Attach(TextScreen& screen) {
  screen_ = &screen;
  screen.SetObserver(this);
  ResetLine();
}

void StreamFrontEnd::ResetLine() {
  line_.assign(TextScreen::Columns, ' ');
  // Without a glyph the line's glyphs are all plain codes already.
  if (lineHasGlyphs_) {
    lineGlyphs_.assign(TextScreen::Columns, CellGlyph{});
  } else {
    lineGlyphs_.resize(TextScreen::Columns);
  }
  lineHasGlyphs_ = false;
  lastRow_ = screen_ != nullptr ? screen_->CursorRow() : 1;
}

int StreamFrontEnd::LineRowIndex(int row) const {
  const int rows = static_cast<int>(line_.size()) / TextScreen::Columns;
  const int index = rows - 1 - (lastRow_ - row);
  return index >= 0 && index < rows ? index : -1;
}

void StreamFrontEnd::AnchorEmptyLine() {
  if (screen_ != nullptr && line_.size() == TextScreen::Columns && !LineHoldsAnything())
    lastRow_ = screen_->CursorRow();
}

std::string StreamFrontEnd::LineText(std::size_t cells) const {
  std::string text;
  AppendLineText(text, cells);
  return text;
}

void StreamFrontEnd::AppendLineText(std::string& text, std::size_t cells) const {
  cells = std::min(cells, line_.size());
  while (cells > 0 && IsBlank(line_[cells - 1])) --cells;
  if (!lineHasGlyphs_) {
    // Printable ASCII, most of every line, is its own UTF-8: it goes in runs.
    for (std::size_t i = 0; i < cells;) {
      std::size_t end = i;
      while (end < cells && line_[end] >= 0x20 && line_[end] < 0x7f) ++end;
      text.append(reinterpret_cast<const char*>(line_.data() + i), end - i);
      if (end < cells) text += Cp437Glyph(line_[end++]);
      i = end;
    }
    return;
  }
  for (std::size_t i = 0; i < cells; ++i) {
    const CellGlyph& glyph = lineGlyphs_[i];
    switch (glyph.part) {
      case CellGlyph::Code:
        text += Cp437Glyph(line_[i]);
        break;
      case CellGlyph::Narrow:
      case CellGlyph::WideLeft:
        AppendUtf8(text, glyph.codepoint);
        break;
      case CellGlyph::WideRight:  // written with its left half
      case CellGlyph::EdgeBlank:  // a gap in the name, not part of it
        break;
    }
  }
}

std::string StreamFrontEnd::CurrentLine() const { return LineText(line_.size()); }

bool StreamFrontEnd::LineHoldsAnything() const { return !std::all_of(line_.begin(), line_.end(), IsBlank); }

void StreamFrontEnd::WriteLine() {
  const std::size_t from = out_.size();
  if (shown_.empty()) {
    // Nothing of the line went out yet: its text goes straight to the output.
    AppendLineText(out_, line_.size());
    out_ += '\n';
    ResetLine();
    if (echo_) echo_->LineOut(std::string_view(out_).substr(from));
    FlushWhenDue();
    return;
  }
  const std::string line = CurrentLine();
  if (line.compare(0, shown_.size(), shown_) == 0) {
    // The start of the line went out while the program waited for a key.
    out_.append(line, shown_.size());
  } else if (shown_.compare(0, line.size(), line) != 0) {
    // What went out was changed afterwards: the line is written whole.
    out_ += '\n';
    out_ += line;
  }
  out_ += '\n';
  shown_.clear();
  ResetLine();
  if (echo_) echo_->LineOut(std::string_view(out_).substr(from));
  FlushWhenDue();
}

void StreamFrontEnd::ShowPrompt() {
  if (inErrorOutput_ || screen_ == nullptr) return;
  // The line up to the cursor: a question waiting for its answer is seen
  // before the answer is typed. The rest of the line follows at its end.
  AnchorEmptyLine();
  const int index = LineRowIndex(screen_->CursorRow());
  if (index < 0) return;
  const std::size_t upTo = static_cast<std::size_t>(index) * TextScreen::Columns +
                           static_cast<std::size_t>(std::clamp(screen_->CursorCol() - 1, 0, TextScreen::Columns));
  std::string prefix = LineText(upTo);  // trailing blanks wait
  if (!LineHoldsAnything() || prefix.size() <= shown_.size() || prefix.compare(0, shown_.size(), shown_) != 0)
    return;
  out_.append(prefix, shown_.size());
  shown_ = std::move(prefix);
}

void StreamFrontEnd::CellsChanged(int row, int col, int count) {
  if (inErrorOutput_ || screen_ == nullptr || count <= 0 || row < 1 || col < 1 || col > TextScreen::Columns) return;
  AnchorEmptyLine();
  // The run may continue past column 80 onto the next rows; only the parts
  // on the line's rows are shown, copied a row's part at a time.
  constexpr int width = TextScreen::Columns;
  while (count > 0) {
    const int n = std::min(count, width - col + 1);
    const int lineRow = LineRowIndex(row);
    if (lineRow < 0) {
      if (row > lastRow_) break;
    } else {
      const std::size_t at = static_cast<std::size_t>(lineRow) * width + static_cast<std::size_t>(col - 1);
      std::uint8_t* out = line_.data() + at;
      const CellGlyph* glyphs = nullptr;
      if (row <= screen_->Rows()) {
        const Cell* cells = screen_->RowCells(row) + (col - 1);
        for (int i = 0; i < n; ++i) out[i] = cells[i].ch;
        glyphs = screen_->RowGlyphs(row);
      } else {
        std::fill(out, out + n, std::uint8_t{' '});  // off the screen: blank
      }
      if (glyphs != nullptr) {
        std::copy_n(glyphs + (col - 1), n, lineGlyphs_.begin() + static_cast<std::ptrdiff_t>(at));
        lineHasGlyphs_ = true;
      } else if (lineHasGlyphs_) {
        std::fill_n(lineGlyphs_.begin() + static_cast<std::ptrdiff_t>(at), n, CellGlyph{});
      }
    }
    count -= n;
    ++row;
    col = 1;
  }
}

void StreamFrontEnd::CursorMoved(int /*oldRow*/, int /*oldCol*/) {
  if (inErrorOutput_ || screen_ == nullptr) return;
  AnchorEmptyLine();
  if (LineRowIndex(screen_->CursorRow()) >= 0) return;
  // A teletype cannot go back to another line: the one it was on is done.
  if (LineHoldsAnything()) WriteLine();
  ResetLine();
}

void StreamFrontEnd::LineEnded() {
  if (inErrorOutput_) return;
  WriteLine();
}

void StreamFrontEnd::LineWrapped(int nextRow) {
  if (inErrorOutput_) return;
  // The line goes on: a row more, on the row where the console goes on.
  line_.resize(line_.size() + TextScreen::Columns, ' ');
  lineGlyphs_.resize(line_.size());
  lastRow_ = nextRow;
}

void StreamFrontEnd::ErrorOutputBegins(const std::vector<std::string>& lines) {
  // What the program wrote before the error output comes before it.
  if (LineHoldsAnything()) WriteLine();
  ResetLine();
  Flush();
  inErrorOutput_ = true;
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  WriteAll(errFd_, text);
}

void StreamFrontEnd::ErrorOutputEnds() { inErrorOutput_ = false; }

// A notice goes out as one line of error output: after what came before it,
// on the error output.
void StreamFrontEnd::NoticeBegins(const std::string& line) { ErrorOutputBegins({line}); }

void StreamFrontEnd::NoticeEnds() { ErrorOutputEnds(); }

void StreamFrontEnd::Finish() {
  if (LineHoldsAnything()) WriteLine();
  ResetLine();
  Flush();
}

void StreamFrontEnd::AwaitingKey() {
  const std::size_t from = out_.size();
  ShowPrompt();
  if (echo_) echo_->KeyAwaited(std::string_view(out_).substr(from));
  Flush();
}

void StreamFrontEnd::FlushWhenDue() {
  if (out_.size() >= BufferLimit || Now() - lastWrite_ >= FlushInterval) Flush();
}

void StreamFrontEnd::Flush() {
  lastWrite_ = Now();
  if (out_.empty()) return;
  if (outError_ == 0) outError_ = WriteAll(outFd_, out_);
  out_.clear();
}

}  // namespace vorlix
