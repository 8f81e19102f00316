// The halt report, cell by cell on the screen model: the box in yellow on
// black, its rows, wrapping and scrolling, the cursor under it, the exit
// status, and what the front-end is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorReporter.h"
#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"

namespace vorlix {
namespace {

// Runs ErrorReporter on a real Console and TextScreen and then compares whole rows, characters and
// attributes alike. The fixture first fills the screen with known letters; Halt starts a report
// and turns the ProgramEnd it throws into an exit status, after which the Expect helpers check the
// box, the rows below it and the cursor. Where the notifications matter, a RecordingEvents is
// attached to the console for the length of the call.
constexpr std::uint8_t Box = 0x0E;
// Differs from the box's attribute, so even a blank cell shows whether the box was drawn over it.
constexpr std::uint8_t Before = 0x1F;
// As wide as the screen, so writing it moves the cursor on to the next row by itself; on the last
// row of a window that scrolls.
const std::string Rule(80, '-');

// Records the events of interest, with what the screen showed at each.
class RecordingEvents : public ConsoleEvents {
 public:
  // Only a reference is kept, so the screen must outlive the observer.
  explicit RecordingEvents(const TextScreen& screen) : screen_(screen) {}
  void BellRung() override { events.push_back("bell"); }
  void ErrorOutputBegins(const std::vector<std::string>& reportLines) override {
    events.push_back("begins");
    lines = reportLines;
    // A copy taken during the call; row 2 is where "Program halted." appears unless the box
    // scrolls.
    row2AtBegin = screen_.RowText(2);
  }
  void ErrorOutputEnds() override {
    events.push_back("ends");
    row2AtEnd = screen_.RowText(2);
  }

  std::vector<std::string> events;
  std::vector<std::string> lines;
  std::string row2AtBegin;
  std::string row2AtEnd;

 private:
  const TextScreen& screen_;
};

class HaltReport : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again to restore the letters, the attribute and the
  // cursor. The window is not reset here; a finished report leaves it at the full screen, as
  // ExpectEndState checks.
  void SetUp() override {
    // Every row shows its own letter, so that untouched rows can be told.
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        screen.Put(row, col, Cell{static_cast<std::uint8_t>('a' + (row - 1) % 26), Before});
    // Rows that scroll in before the box is drawn are blank in this attribute.
    console.SetAttribute(Before);
    // Column 10, row 20: far enough from the bottom that the line end before the box does not
    // scroll the letters.
    console.MoveCursor(10, 20);
  }

  // The exit status, or -1 (and a failure) when the call returned.
  int Halt(std::uint16_t code, std::string_view text) {
    // The halt arrives as an exception, so the test keeps running and can look at the screen.
    try {
      reporter.ReportError(code, text);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    ADD_FAILURE() << "ReportError returned";
    return -1;
  }

  // The text is padded with blanks to the full row, so leftovers behind it count as errors. The
  // first wrong cell ends the check, which keeps a failure to one message.
  void ExpectRow(int row, const std::string& text, std::uint8_t attr) {
    SCOPED_TRACE("row " + std::to_string(row));
    // Guards the subtraction below, which is unsigned and would wrap to a huge length.
    ASSERT_LE(text.size(), 80u);
    const std::string padded = text + std::string(80 - text.size(), ' ');
    for (int col = 1; col <= 80; ++col) {
      const Cell cell = screen.At(row, col);
      if (cell.ch != static_cast<std::uint8_t>(padded[col - 1]) || cell.attr != attr) {
        ADD_FAILURE() << "column " << col << ": '" << cell.ch << "'/" << int(cell.attr) << ", expected '"
                      << padded[col - 1] << "'/" << int(attr) << "\nrow: " << screen.RowText(row);
        return;
      }
    }
  }

  void ExpectUntouchedFrom(int firstRow) {
    for (int row = firstRow; row <= 25; ++row)
      ExpectRow(row, std::string(80, static_cast<char>('a' + (row - 1) % 26)), Before);
  }

  // After a report the window is the full screen again and the cursor waits at the start of the
  // row under the box.
  void ExpectEndState(int cursorRow) {
    EXPECT_EQ(console.Window(), (WindowRect{1, 1, 80, 25}));
    EXPECT_EQ(screen.CursorRow(), cursorRow);
    EXPECT_EQ(screen.CursorCol(), 1);
  }

  // Console is built on the screen and the reporter on the console, so these three must stay in
  // this order.
  TextScreen screen{25};
  Console console{screen};
  ErrorReporter reporter{console};
};

TEST_F(HaltReport, DrawsTheBoxForSingleLineTexts) {
  struct Case {
    std::uint16_t code;
    std::string text;
    std::string errorLine;
    int status;
  };
  // The number is padded to three places and wider ones take the room they need. The status is the
  // code's low byte: 1300 - 5 * 256 = 20, and 65535 gives 255.
  const std::vector<Case> cases = {
      {2, "Error erasing A.TMP", "Error #   2 (File not found)", 2},
      {5, "Error erasing A.TMP", "Error #   5 (File access denied)", 5},
      {220, "[DatePlus(12/31/1993, 99999)]", "Error # 220 (Invalid parameter)", 220},
      {1300, "[x]", "Error # 1300 (File format not supported)", 20},
      {65535, "", "Error # 65535 (Undefined error)", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    EXPECT_EQ(Halt(c.code, c.text), c.status);
    // The stored code stays whole even where the status is cut to a byte.
    EXPECT_EQ(reporter.ErrorCode, c.code);
    ExpectRow(1, "", Box);
    ExpectRow(2, "Program halted.", Box);
    ExpectRow(3, c.errorLine, Box);
    ExpectRow(4, c.text, Box);
    ExpectRow(5, Rule, Box);
    ExpectRow(6, "", Box);
    ExpectUntouchedFrom(7);
    ExpectEndState(7);
  }
}

TEST_F(HaltReport, LineFeedsInTheTextMakeTheBoxTaller) {
  // Two line feeds add two rows: the text takes rows 4 to 6, the rule row 7, the blank row 8, and
  // the cursor goes to row 9.
  EXPECT_EQ(Halt(2, "first\r\nsecond\r\nthird"), 2);
  ExpectRow(1, "", Box);
  ExpectRow(2, "Program halted.", Box);
  ExpectRow(3, "Error #   2 (File not found)", Box);
  ExpectRow(4, "first", Box);
  ExpectRow(5, "second", Box);
  ExpectRow(6, "third", Box);
  ExpectRow(7, Rule, Box);
  ExpectRow(8, "", Box);
  ExpectUntouchedFrom(9);
  ExpectEndState(9);
}

TEST_F(HaltReport, AWrappedErrorLinePushesTheRuleOntoTheLastRowAndScrollsTheBox) {
  // "Error # 1019 (" + 70 characters + ")" is 85 characters: two rows.
  const std::string errorLine =
      "Error # 1019 (Invalid memo operation: database not open or no memo field in database)";
  ASSERT_EQ(errorLine.size(), 85u);
  // The status is 1019 - 3 * 256 = 251. The box is still the six rows of a one-line text: its
  // height does not allow for the second row of the error line.
  EXPECT_EQ(Halt(1019, "[Memo]"), 1019 & 0xFF);
  // The rule finished on row 6, the box's last row, and scrolled the box:
  // the blank first row is gone.
  ExpectRow(1, "Program halted.", Box);
  ExpectRow(2, errorLine.substr(0, 80), Box);
  ExpectRow(3, errorLine.substr(80), Box);
  ExpectRow(4, "[Memo]", Box);
  ExpectRow(5, Rule, Box);
  ExpectRow(6, "", Box);
  ExpectUntouchedFrom(7);
  ExpectEndState(7);
}

TEST_F(HaltReport, ALongFileNameGetsTheRowsItFills) {
  // The box grows by the rows the name's line fills; nothing scrolls away.
  for (const std::size_t nameLength : {66u, 67u, 146u, 241u}) {
    SCOPED_TRACE(nameLength);
    SetUp();
    const std::string name(nameLength, 'n');
    const std::string line = "Error erasing " + name;
    try {
      // The name is passed on its own here, not as part of one text as in Halt.
      reporter.ReportError(5, "Error erasing ", name);
      ADD_FAILURE() << "ReportError returned";
    } catch (const ProgramEnd&) {
    }
    // The 14 characters before the name make lines of 80, 81, 160 and 255, filling 2, 2, 3 and 4
    // rows. A line of exactly 80 has already moved the cursor on, so the line end after it leaves
    // an empty row.
    const int nameRows = static_cast<int>(line.size() / 80) + 1;
    ExpectRow(1, "", Box);
    ExpectRow(2, "Program halted.", Box);
    ExpectRow(3, "Error #   5 (File access denied)", Box);
    // At a line of 80 or 160 the last substr starts right at the end, which is allowed and gives
    // the empty row expected there.
    for (int i = 0; i < nameRows; ++i) ExpectRow(4 + i, line.substr(80 * i, 80), Box);
    ExpectRow(4 + nameRows, Rule, Box);
    ExpectRow(5 + nameRows, "", Box);
    ExpectUntouchedFrom(6 + nameRows);
    ExpectEndState(6 + nameRows);
  }
}

TEST_F(HaltReport, BellAndLineEndGoToTheCurrentWindow) {
  console.SetWindow(1, 10, 80, 12);
  console.MoveCursor(5, 3);  // the window's last row: the line end scrolls it
  RecordingEvents observer(screen);
  console.SetEvents(&observer);
  EXPECT_EQ(Halt(3, "[x]"), 3);
  // The observer is a local and the console belongs to the fixture, so it is detached before it
  // goes away.
  console.SetEvents(nullptr);
  // The window covers rows 10 to 12 and moved up by one: row 10 now shows the "k" of row 11, while
  // rows 9 and 13 keep their letters.
  ExpectRow(10, std::string(80, 'k'), Before);
  ExpectRow(11, std::string(80, 'l'), Before);
  ExpectRow(12, "", Before);
  ExpectRow(9, std::string(80, 'i'), Before);
  ExpectRow(13, std::string(80, 'm'), Before);
  // Calling front on an empty vector is undefined, so the test must stop here if nothing was
  // recorded.
  ASSERT_FALSE(observer.events.empty());
  EXPECT_EQ(observer.events.front(), "bell");
}

TEST_F(HaltReport, TellsTheFrontEndTheLinesBeforeDrawing) {
  RecordingEvents observer(screen);
  console.SetEvents(&observer);
  EXPECT_EQ(Halt(2, "first\r\nsecond\r\nthird"), 2);
  console.SetEvents(nullptr);
  EXPECT_EQ(observer.events, (std::vector<std::string>{"bell", "begins", "ends"}));
  // The blank row that opens the box is among the lines, the one under the rule is not.
  EXPECT_EQ(observer.lines, (std::vector<std::string>{"", "Program halted.", "Error #   2 (File not found)",
                                                      "first", "second", "third", Rule}));
  // Still the letter of row 2, so the lines were handed over before anything was drawn.
  EXPECT_EQ(observer.row2AtBegin, std::string(80, 'b'));
  EXPECT_EQ(observer.row2AtEnd.substr(0, 15), "Program halted.");
}

TEST_F(HaltReport, ReportLinesOfASingleLineText) {
  RecordingEvents observer(screen);
  console.SetEvents(&observer);
  EXPECT_EQ(Halt(220, "[SayGet]"), 220);
  console.SetEvents(nullptr);
  EXPECT_EQ(observer.lines, (std::vector<std::string>{"", "Program halted.", "Error # 220 (Invalid parameter)",
                                                      "[SayGet]", Rule}));
}

TEST_F(HaltReport, CodeZeroStoresTheTextAndReturns) {
  RecordingEvents observer(screen);
  console.SetEvents(&observer);
  EXPECT_NO_THROW(reporter.SetError(0, "x"));
  EXPECT_NO_THROW(reporter.ShowErrorAndHalt());
  console.SetEvents(nullptr);
  EXPECT_EQ(reporter.ErrorCode, 0);
  EXPECT_EQ(reporter.ErrorText, "x");
  // With code 0 not even the bell is rung.
  EXPECT_TRUE(observer.events.empty());
  ExpectUntouchedFrom(1);
  EXPECT_EQ(screen.CursorRow(), 20);
  EXPECT_EQ(screen.CursorCol(), 10);
}

TEST_F(HaltReport, ShowErrorAndHaltWorksFromTheStoredPair) {
  // The pair stored first, the report shown from it.
  reporter.SetError(220, "[DatePlus]");
  // Halt would not do here: it calls ReportError with a pair of its own.
  try {
    reporter.ShowErrorAndHalt();
    ADD_FAILURE() << "returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 220);
  }
  ExpectRow(3, "Error # 220 (Invalid parameter)", Box);
  ExpectRow(4, "[DatePlus]", Box);
}

TEST_F(HaltReport, TheTextIsCutTo255Characters) {
  const std::string text(300, 'x');
  EXPECT_EQ(Halt(2, text), 2);
  EXPECT_EQ(reporter.ErrorText, text.substr(0, 255));
}

TEST_F(HaltReport, TooManyLineFeedsStayOnTheScreen) {
  std::string text;
  // Thirty line feeds ask for more rows than the 25 of the screen.
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(Halt(5, text), 5);
  EXPECT_EQ(console.Window(), (WindowRect{1, 1, 80, 25}));
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 1);
  // The box scrolled within the screen; the rule is the last thing written.
  ExpectRow(24, Rule, Box);
  // The full-width rule passes the cursor on to a new row, so it cannot stay on row 25 and ends
  // one row higher.
  ExpectRow(25, "", Box);
}

}  // namespace
}  // namespace vorlix
