// ErrorReporter: stores the error and ends the program with the halt report,
// a box at the top of the screen in yellow on black:
//
//   row 1            blank
//   row 2            Program halted.
//   row 3            Error # nnn (message)
//   rows 4..         the error text, one row per line
//   row lines + 4    80 minus signs
//   row lines + 5    blank
//
// where `lines` is 1 + the number of line feeds in the text, and for a text
// that ends in a file name, the further rows its last line fills. Everything
// is written through the console, so any other line longer than 80
// characters wraps inside the box and may scroll it.
#include "common/errors/ErrorReporter.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorMessages.h"
#include "common/text/Cp437.h"
#include "common/text/TextHelpers.h"

namespace vorlix {
namespace {

constexpr std::uint8_t ReportAttribute = 0x0E;  // yellow on black
constexpr std::size_t RuleWidth = 80;

// The text of one line of the report as a teletype shows it: a carriage
// return goes back to the line's start and what follows overwrites it.
std::string TeletypeLine(std::string_view raw) {
  std::string line;
  std::size_t column = 0;
  for (char c : raw) {
    if (c == '\r') {
      column = 0;
      continue;
    }
    if (c == '\a') continue;
    if (column < line.size()) {
      line[column] = c;
    } else {
      line.push_back(c);
    }
    ++column;
  }
  return line;
}

// The first `characters` characters of a UTF-8 name, counted as
// Utf8ToCp437 counts them (one for each code it gives).
std::string_view NamePrefix(std::string_view utf8, std::size_t characters) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < characters && pos < utf8.size(); ++n) NextNameCharacter(utf8, pos);
  return utf8.substr(0, pos);
}

}  // namespace

void ErrorReporter::SetError(std::uint16_t code, std::string_view text) {
  code_ = code;
  text_ = ShortStr(text);
}

void ErrorReporter::ReportError(std::uint16_t code, std::string_view text) {
  if (code == 0) throw std::logic_error("ReportError without an error code");
  SetError(code, text);
  Halt();
}

void ErrorReporter::ReportError(std::uint16_t code, std::string_view text, std::string_view name) {
  if (code == 0) throw std::logic_error("ReportError without an error code");
  SetError(code, std::string(text) + Utf8ToCp437(name));
  namedText_ = ErrorText;
  nameStart_ = std::min(text.size(), ErrorText.size());
  shownName_ = NamePrefix(name, ErrorText.size() - nameStart_);
  Halt();
}

void ErrorReporter::ShowErrorAndHalt() {
  if (ErrorCode != 0) Halt();
}

void ErrorReporter::Halt() {
  const std::string errorLine = "Error # " + IntToText(ErrorCode, 3) + " (" + ErrorMessage(ErrorCode) + ")";
  const std::string rule(RuleWidth, '-');
  // The text follows the console's rules up to the name it ends in, if any;
  // the name is shown as it is.
  const std::size_t nameStart = ErrorText == namedText_ ? nameStart_ : ErrorText.size();
  const std::string_view ownText = std::string_view(ErrorText).substr(0, nameStart);
  const std::string_view name = ErrorText == namedText_ ? std::string_view(shownName_) : std::string_view();
  // A file name has no length limit: the line that ends in it gets as many
  // rows of the box as it fills (a full row wraps at once), so that a long
  // name never scrolls the first rows of the report away.
  int nameRows = 0;
  if (!name.empty()) {
    const std::size_t lastFeed = ownText.rfind('\n');
    const std::size_t lastStart = lastFeed == std::string_view::npos ? 0 : lastFeed + 1;
    const int column = static_cast<int>(TeletypeLine(ownText.substr(lastStart)).size());
    const int width = static_cast<int>(RuleWidth);
    nameRows = (column + Console::NameCells(name, column % width, width)) / width;
  }
  const int lines = 1 + static_cast<int>(std::count(ownText.begin(), ownText.end(), '\n')) + nameRows;

  // The bell and a line end, wherever the cursor stands.
  console_.WriteLine("\a");

  // The report's lines as UTF-8 text, for a front-end that sends error
  // output elsewhere.
  std::vector<std::string> reportLines{"", "Program halted.", Cp437TextToUtf8(errorLine)};
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = ownText.find('\n', start);
    reportLines.push_back(Cp437TextToUtf8(
        TeletypeLine(ownText.substr(start, feed == std::string::npos ? std::string::npos : feed - start))));
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  reportLines.back() += NameAsUtf8(name);
  reportLines.push_back(rule);
  console_.BeginErrorOutput(reportLines);

  // The box. A text with more line feeds than the screen has room for is
  // held to the screen rather than drawn in whatever window was current.
  const int screenRows = console_.Screen().Rows();
  const int boxBottom = std::min(lines + 5, screenRows);
  console_.SetWindow(1, 1, TextScreen::Columns, boxBottom);
  console_.SetAttribute(ReportAttribute);
  console_.ClearWindow();

  console_.WriteLine();
  console_.WriteLine("Program halted.");
  console_.WriteLine(errorLine);
  console_.Write(ownText);
  console_.WriteName(name);
  console_.WriteLine();
  console_.Write(rule);

  // Back to the whole screen, the cursor under the box, so that whatever
  // follows the program comes under the report.
  console_.FullWindow();
  console_.MoveCursor(1, std::min(lines + 6, screenRows));

  console_.EndErrorOutput();
  throw ProgramEnd{ErrorCode & 0xFF};
}

}  // namespace vorlix
