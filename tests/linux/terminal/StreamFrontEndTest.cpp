// StreamFrontEnd: the console as a teletype on a pipe or a file, compared as
// the exact text written; the halt report on the error output. Also the
// other Linux services: the speaker over a front-end, the country of the
// locale, the clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <time.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorReporter.h"
#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/system/LinuxClock.h"
#include "linux/system/LinuxEnvironment.h"
#include "linux/system/LinuxSpeaker.h"
#include "linux/terminal/QuestionEcho.h"
#include "linux/terminal/StreamFrontEnd.h"

namespace vorlix {
namespace {

// A temporary file that collects what is written to its descriptor.
class Capture {
 public:
  // The file has no name to clean up: the system removes it when it is closed.
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  // The code under test writes to the descriptor directly, so the FILE's own buffer is never
  // filled and needs no flush before Text() reads.
  int Fd() const { return ::fileno(file_); }
  std::string Text() const {
    std::string text;
    char buffer[65536];
    ssize_t n;
    off_t offset = 0;
    // pread() reads at its own offset and leaves the file position alone. A test can therefore
    // look at the text in the middle, and the next write still goes to the end. The loop ends at
    // 0, the end of the file, or at an error.
    while ((n = ::pread(Fd(), buffer, sizeof buffer, offset)) > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      offset += n;
    }
    return text;
  }

 private:
  std::FILE* file_;
};

class StreamFrontEndTest : public testing::Test {
 protected:
  // The interval's clock stands still unless a test moves it.
  StreamFrontEndTest() {
    frontEnd.Now = [this] { return now; };
    frontEnd.Flush();
    frontEnd.Attach(screen);
  }

  // What has reached standard output, after a flush.
  std::string Out() {
    // Flushing empties the buffer but does not end the line that the cursor stands on: after
    // Write("partial") alone, Out() gives nothing.
    frontEnd.Flush();
    return out.Text();
  }
  // A direct cell write as the screen library's SayAt makes it: the cells at
  // a position, then the cursor after them.
  void SayAt(int col, int row, std::string_view text) {
    // The cells go straight to the screen without passing through the console. WriteRun() takes
    // the row first and MoveCursor() the column, so the two calls below name them in opposite
    // order.
    std::vector<Cell> cells;
    for (char c : text) cells.push_back(Cell{static_cast<std::uint8_t>(c), 0x1E});
    screen.WriteRun(row, col, cells.data(), static_cast<int>(cells.size()));
    console.MoveCursor(col + static_cast<int>(text.size()), row);
  }

  Capture out;
  Capture err;
  StreamFrontEnd::SteadyClock::time_point now{};
  TextScreen screen{25};
  StreamFrontEnd frontEnd{out.Fd(), err.Fd()};
  Console console{screen, &frontEnd};
};

TEST_F(StreamFrontEndTest, LinesGoOutWithoutTrailingBlanks) {
  console.WriteLine("Hello   ");
  console.WriteLine();
  console.WriteLine("  indented\tand tab");
  // The blanks at the end of a line go, those at its start stay. The tab is not expanded but is a
  // character cell like others, written as its code page 437 glyph. The literal is cut because the
  // a of "and" would count as a hex digit.
  EXPECT_EQ(Out(), "Hello\n\n  indented\xe2\x97\x8b" "and tab\n");
}

TEST_F(StreamFrontEndTest, ACarriageReturnOverwritesFromColumnOne) {
  // A carriage return moves the cursor and erases nothing: XY replaces ab and cdef stays. Likewise
  // below, the 3 replaces the 1 of "12" and leaves "32".
  console.Write("abcdef\rXY");
  console.WriteLine();
  console.Write("\r\r12\r");
  console.WriteLine("3");
  EXPECT_EQ(Out(), "XYcdef\n32\n");
}

TEST_F(StreamFrontEndTest, ALineThatWrapsStaysOneLine) {
  // The screen is 80 columns wide, so bcd lands on the next row, yet no line feed may appear
  // between the two parts.
  console.WriteLine(std::string(80, 'a') + "bcd");
  // Exactly one full row: the wrap at its end must not add an empty line.
  console.WriteLine(std::string(80, 'x'));
  // A question whose size part wraps, answered on the row where it began.
  console.Write("Erase " + std::string(53, 'n') + " [12/31/1993] ? ");
  const int answerCol = console.CursorColumn();
  const int answerRow = console.CursorRow();
  console.Write("      (1234)");
  const int endCol = console.CursorColumn();
  const int endRow = console.CursorRow();
  ASSERT_EQ(endRow, answerRow + 1);
  // This goes to another row but stays within the same wrapped line, so the line must not be
  // written out here.
  console.MoveCursor(answerCol, answerRow);
  frontEnd.AwaitingKey();
  // Covers three of the six blanks before the size, which leaves "Yes   (1234)".
  console.Write("Yes");
  // Back to the end of the size part, so that the line feed comes from the second row of the
  // wrapped line.
  console.MoveCursor(endCol, endRow);
  console.WriteLine();
  // Scrolled at the bottom of the screen, three rows long.
  console.MoveCursor(1, 25);
  // 80 + 80 + 40 cells: the screen scrolls while the line is still open, and the row where it
  // began moves up with it.
  console.WriteLine(std::string(200, 'z'));
  EXPECT_EQ(Out(), std::string(80, 'a') + "bcd\n" + std::string(80, 'x') + "\n" + "Erase " + std::string(53, 'n') +
                       " [12/31/1993] ? Yes   (1234)\n" + std::string(200, 'z') + "\n");
}

TEST_F(StreamFrontEndTest, ARunningCountIsRewrittenInPlaceAndOnlyTheLastTextGoesOut) {
  console.WriteLine("VORLIX");
  const int row = console.CursorRow();
  // The cursor stays on the row after each rewrite, so none of the ten thousand states ends the
  // line.
  for (int n = 1; n <= 10000; ++n) SayAt(1, row, "Total Matches Found: " + std::to_string(n));
  EXPECT_EQ(Out(), "VORLIX\n") << "the count stays on its line";
  EXPECT_FALSE(screen.ShowsChangesNow()) << "a change of the line shows only when it ends";
  // Written over the last count from column 1. Only this final state of the row goes out when the
  // line ends.
  SayAt(1, row, "Total Matches Found: 10000   Total Files Erased: 10000");
  console.WriteLine();
  SayAt(1, console.CursorRow(), "Total Space Freed: 12 Bytes");
  console.WriteLine();
  EXPECT_EQ(Out(),
            "VORLIX\n"
            "Total Matches Found: 10000   Total Files Erased: 10000\n"
            "Total Space Freed: 12 Bytes\n");
}

TEST_F(StreamFrontEndTest, TheAnswerOverwritesTheBlanksOfTheSizePart) {
  console.Write("Erase A.TMP [12/31/1993] ? ");
  const int answerCol = console.CursorColumn();
  console.Write("      (1234)");
  console.MoveCursor(answerCol, console.CursorRow());
  // The line is ended with the cursor in its middle, and the cells to the right of the cursor
  // still belong to it: the size goes out after the answer.
  console.WriteLine("Yes");
  EXPECT_EQ(Out(), "Erase A.TMP [12/31/1993] ? Yes   (1234)\n");
}

TEST_F(StreamFrontEndTest, AQuestionIsSeenBeforeItIsAnswered) {
  // The line up to the cursor goes out when a key is awaited; its end
  // follows, so the text is the same as if it had waited for the line feed.
  console.Write("ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) ");
  frontEnd.AwaitingKey();
  // The blank after the question is held back, as it might turn out to be the end of the line. It
  // goes out together with "Yes", so the finished line has it in its place.
  EXPECT_EQ(Out(), "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N)");
  console.WriteLine("Yes");
  console.Write("Erase A.TMP [12/31/1993] ? ");
  const int answerCol = console.CursorColumn();
  console.Write("      (1234)");
  console.MoveCursor(answerCol, console.CursorRow());
  frontEnd.AwaitingKey();
  frontEnd.AwaitingKey();  // nothing new to show
  // The size stands to the right of the cursor and is not shown yet, although its cells are
  // already on the screen.
  EXPECT_EQ(Out(), "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes\nErase A.TMP [12/31/1993] ?");
  console.WriteLine("No");
  // A line changed before the part already shown is written whole again.
  console.Write("Question? ");
  frontEnd.AwaitingKey();
  // "Changed" covers the first seven characters of "Question?" and leaves "n?". Text already
  // written to a stream cannot be taken back, so the shown part is closed with a line feed and
  // "Changedn?" follows as a new line.
  SayAt(1, console.CursorRow(), "Changed");
  console.WriteLine();
  EXPECT_EQ(Out(), "ARE YOU SURE YOU WANT TO CONTINUE? (Y or N) Yes\nErase A.TMP [12/31/1993] ? No    (1234)\n"
                   "Question?\nChangedn?\n");
}

// The echo on the keys' terminal: what leads to each key wait, the question
// and its answer; never what follows the last question. The output's text
// is the same as without it.
TEST_F(StreamFrontEndTest, AnEchoShowsTheQuestionsAndWhatLeadsToThem) {
  Capture terminal;
  frontEnd.SetEcho(std::make_unique<QuestionEcho>(terminal.Fd(), false));
  console.WriteLine("VORLIX");
  console.WriteLine("WARNING:");
  EXPECT_EQ(terminal.Text(), "") << "nothing before a key is awaited";
  console.Write("CONTINUE? (Y or N) ");
  frontEnd.AwaitingKey();
  EXPECT_EQ(terminal.Text(), "VORLIX\nWARNING:\nCONTINUE? (Y or N)");
  console.WriteLine("Yes");
  EXPECT_EQ(terminal.Text(), "VORLIX\nWARNING:\nCONTINUE? (Y or N) Yes\n");
  // A question changed before its shown part: written whole, as on the output.
  console.Write("Erase A.TMP ? ");
  frontEnd.AwaitingKey();
  SayAt(1, console.CursorRow(), "Erase B");
  console.WriteLine();
  console.WriteLine("Total Files Erased: 1");
  frontEnd.Finish();
  const std::string asked = "VORLIX\nWARNING:\nCONTINUE? (Y or N) Yes\nErase A.TMP ?\nErase B.TMP ?\n";
  EXPECT_EQ(terminal.Text(), asked);
  EXPECT_EQ(Out(), asked + "Total Files Erased: 1\n");
}

TEST_F(StreamFrontEndTest, AnEchoKeepsTheLastLinesBeforeAQuestion) {
  Capture terminal;
  frontEnd.SetEcho(std::make_unique<QuestionEcho>(terminal.Fd(), false));
  std::string kept;
  for (std::size_t n = 1; n <= QuestionEcho::KeptLines + 5; ++n) {
    console.WriteLine("line " + std::to_string(n));
    if (n > 5) kept += "line " + std::to_string(n) + "\n";
  }
  // A key wait with no question of its own shows them all the same.
  frontEnd.AwaitingKey();
  EXPECT_EQ(terminal.Text(), kept);
}

TEST_F(StreamFrontEndTest, CellWritesToOtherRowsAreNotShown) {
  console.Write("visible");
  // The cells reach row 20 while the cursor is still on the first row, so they are not part of the
  // line being written and do not appear, even though the cursor comes to that row afterwards.
  SayAt(1, 20, "elsewhere");  // the cursor follows to row 20: the line goes out
  EXPECT_EQ(Out(), "visible\n");
  console.MoveCursor(1, 5);
  screen.WriteRun(12, 1, std::vector<Cell>(200, Cell{'#', 7}).data(), 200);  // rows 12-14
  // A run that starts on the row above and continues onto the cursor's row.
  screen.WriteRun(4, 75, std::vector<Cell>(10, Cell{'+', 7}).data(), 10);
  console.WriteLine();
  EXPECT_EQ(Out(), "visible\n++++\n");
}

TEST_F(StreamFrontEndTest, PlacingTheCursorOnAnotherRowWritesTheLineOutFirst) {
  console.Write("partial");
  // Moving within the row keeps the line open, and a flush alone does not end it.
  console.MoveCursor(20, console.CursorRow());  // same row: no line yet
  EXPECT_EQ(Out(), "");
  console.MoveCursor(1, 10);
  EXPECT_EQ(Out(), "partial\n");
  console.MoveCursor(1, 3);  // an empty line is not written
  console.Write("   ");
  console.MoveCursor(1, 4);  // nor a line of blanks
  EXPECT_EQ(Out(), "partial\n");
  console.WriteLine("next");
  EXPECT_EQ(Out(), "partial\nnext\n");
}

TEST_F(StreamFrontEndTest, WindowsClearingScrollingAndColoursChangeNothing) {
  console.Write("keep");
  console.SetColours(14, 1);
  // Blanks the whole screen, including the row that holds "keep". The text must survive this,
  // since the line is still to be finished with " this".
  screen.Fill(1, 1, 80, 25, Cell{' ', 0x1E});
  console.WriteLine(" this");
  console.SetWindow(10, 5, 40, 8);  // the cursor goes to row 5
  console.ClearWindow();
  // Thirty lines in a window of four rows. Lines that scroll out of the window must already have
  // been written, or they would be lost.
  for (int n = 1; n <= 30; ++n) console.WriteLine("line " + std::to_string(n));  // scrolls the window
  console.FullWindow();
  std::string expected = "keep this\n";
  // The window's text stands at its own columns.
  for (int n = 1; n <= 30; ++n) expected += "         line " + std::to_string(n) + "\n";
  EXPECT_EQ(Out(), expected);
  // Ordinary output must leave the error output empty, whatever is done with windows and colours.
  EXPECT_EQ(err.Text(), "");
}

TEST_F(StreamFrontEndTest, TheHaltReportGoesToTheErrorOutputAsItsLines) {
  console.WriteLine("before");
  ErrorReporter errors(console);
  // ReportError() does not return: it throws ProgramEnd when the report is made. Without the
  // expectation the exception would end the test.
  EXPECT_THROW(errors.ReportError(5, "Error erasing A.TMP"), ProgramEnd);
  EXPECT_EQ(err.Text(), "\nProgram halted.\nError #   5 (File access denied)\nError erasing A.TMP\n" +
                            std::string(80, '-') + "\n");
  // Only the line end that the report makes where the cursor stood; the box
  // itself is not shown.
  EXPECT_EQ(Out(), "before\n\n");
  // The front-end goes on working after the report, and the next text begins on a line of its own.
  console.WriteLine("after");
  EXPECT_EQ(Out(), "before\n\nafter\n");
}

TEST_F(StreamFrontEndTest, TheHaltReportComesAfterEverythingWrittenBeforeIt) {
  // Both outputs are one file: the order shows there.
  StreamFrontEnd shared(out.Fd(), out.Fd());
  shared.Attach(screen);
  // From here on the console reports to the shared front-end and no longer to the one of the
  // fixture.
  console.SetEvents(&shared);
  console.WriteLine("first");
  // Neither ended nor flushed when the error comes. The report must first bring out this text, or
  // it would stand after the report in the file.
  console.Write("pending ");
  ErrorReporter errors(console);
  // 0x84 is a letter of code page 437; the error output must get it as the UTF-8 bytes 0xC3 0xA4,
  // just as standard output does.
  EXPECT_THROW(errors.ReportError(2, "Error erasing \x84.TMP"), ProgramEnd);
  shared.Finish();
  EXPECT_EQ(out.Text(), "first\npending\n\nProgram halted.\nError #   2 (File not found)\nError erasing \xc3\xa4.TMP\n" +
                            std::string(80, '-') + "\n");
}

TEST_F(StreamFrontEndTest, FinishWritesWhatIsPending) {
  // The 31 blanks at the end are cells of the row too, and are dropped like other trailing blanks.
  SayAt(1, 1, "No Matching Files Found!" + std::string(31, ' '));
  EXPECT_EQ(Out(), "");
  // Unlike a flush, this also ends the open line, adding the line feed that nobody wrote.
  frontEnd.Finish();
  EXPECT_EQ(out.Text(), "No Matching Files Found!\n");
  frontEnd.Finish();  // nothing more is pending
  EXPECT_EQ(out.Text(), "No Matching Files Found!\n");
}

TEST_F(StreamFrontEndTest, CodePage437GlyphsAreWrittenAsUtf8) {
  // The last two bytes are control codes in ASCII but glyphs in code page 437, and have to come
  // out as those glyphs.
  console.WriteLine("\xc9\xcd\xbb \x84\x94\x81\xe1 \x9c \x01\x7f");
  // The length is given because the text holds a NUL, which would otherwise end it after the a. As
  // a cell the NUL is written as a blank.
  SayAt(1, console.CursorRow(), std::string("a\0b", 3));
  console.WriteLine();
  EXPECT_EQ(Out(),
            "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f \xc2\xa3 \xe2\x98\xba\xe2\x8c\x82\n"
            "a b\n");
}

TEST_F(StreamFrontEndTest, OutputIsBufferedAndWrittenInBlocks) {
  console.WriteLine("one");
  // Reads the file directly, since Out() would flush first and hide the buffering.
  EXPECT_EQ(out.Text(), "") << "nothing is written line by line";
  for (int n = 0; n < 10000; ++n) console.WriteLine("file number " + std::to_string(n));
  const std::size_t early = out.Text().size();
  EXPECT_GT(early, 0u) << "a full buffer is written without waiting for a flush";
  frontEnd.Finish();
  const std::string text = out.Text();
  // Part of the text was still in the buffer, so Finish() had something left to write.
  EXPECT_GT(text.size(), early);
  EXPECT_EQ(text.substr(0, 4), "one\n");
  // "file number 9999" and its line feed are 17 characters. With the start and the number of line
  // feeds this shows that no block was lost or written twice.
  EXPECT_EQ(text.substr(text.size() - 17), "file number 9999\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10001);
}

// A reader of a slow run is never more than a tenth of a second behind:
// a line that ends that long after the last write goes out with those
// before it.
TEST_F(StreamFrontEndTest, LinesGoOutWhenATenthOfASecondPassedSinceTheLastWrite) {
  using namespace std::chrono_literals;
  console.WriteLine("one");
  now += 99ms;
  console.WriteLine("two");
  EXPECT_EQ(out.Text(), "");
  now += 1ms;
  console.WriteLine("three");
  EXPECT_EQ(out.Text(), "one\ntwo\nthree\n");
  now += 60ms;
  console.WriteLine("four");
  EXPECT_EQ(out.Text(), "one\ntwo\nthree\n") << "the interval counts from the last write";
  now += 40ms;
  console.WriteLine("five");
  EXPECT_EQ(out.Text(), "one\ntwo\nthree\nfour\nfive\n");
}

TEST_F(StreamFrontEndTest, ItNeitherRingsNorPauses) {
  EXPECT_FALSE(frontEnd.Pauses());
  console.Write("\a");
  frontEnd.Tone();
  frontEnd.Finish();
  // The bell leaves neither a byte nor a glyph, and as no cell was written, Finish() adds no empty
  // line.
  EXPECT_EQ(out.Text(), "");
}

// LinuxSpeaker ------------------------------------------------------------

class RecordingFrontEnd : public FrontEnd {
 public:
  // The tests choose the answer of Pauses(), which is what decides whether the speaker's Delay()
  // waits.
  explicit RecordingFrontEnd(bool pauses) : pauses_(pauses) {}
  void Flush() override { calls.push_back("flush"); }
  void Tone() override { calls.push_back("tone"); }
  bool Pauses() const override { return pauses_; }
  void Restore() override {}
  // The names of the calls in the order in which they came, so that one comparison checks both
  // their number and their order.
  std::vector<std::string> calls;

 private:
  bool pauses_;
};

TEST(LinuxSpeaker, AToneRingsAtMostOnceInATenthOfASecond) {
  using namespace std::chrono_literals;
  RecordingFrontEnd frontEnd(true);
  LinuxSpeaker speaker(frontEnd);
  LinuxSpeaker::SteadyClock::time_point now{};
  // Puts the test's own time in place of the clock. The capture is by reference, so each "now +="
  // below is seen by the speaker and nothing has to sleep.
  speaker.Now = [&] { return now; };
  speaker.Sound(550);
  now += 50ms;
  speaker.Sound(880);
  speaker.NoSound();
  now += 60ms;
  speaker.Sound(550);
  speaker.Sound(0);  // no tone at all
  // At 0 ms the tone rings, at 50 ms it is too soon, and at 110 ms a tenth of a second has passed
  // and it rings again. The pitch does not matter, as Tone() takes none.
  EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"tone", "tone"}));
}

TEST(LinuxSpeaker, APauseFlushesAndSleepsOnlyWhereTheFrontEndPauses) {
  RecordingFrontEnd pausing(true);
  LinuxSpeaker speaker(pausing);
  const auto start = std::chrono::steady_clock::now();
  speaker.Delay(20);
  // Only a lower bound is checked: a sleep may last longer on a busy machine, but not shorter.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  EXPECT_EQ(pausing.calls, (std::vector<std::string>{"flush"}));

  RecordingFrontEnd stream(false);
  LinuxSpeaker silent(stream);
  // A real sleep would hold the test up for a minute.
  silent.Delay(60000);  // returns at once
  // Not even a flush is made, so pauses do not break up the buffered output of a stream.
  EXPECT_TRUE(stream.calls.empty());
}

// LinuxEnvironment --------------------------------------------------------

TEST(LinuxEnvironment, TheTerritoryOfALocaleGivesItsTelephoneCode) {
  // The part after the underscore decides, not the language: de_AT gives 43 and not 49. The
  // encoding and the modifier are ignored and small letters count as capitals. A territory that is
  // missing, unknown or not two letters long gives 0.
  const std::map<std::string, int> cases = {
      {"de_DE.UTF-8", 49}, {"en_US.UTF-8", 1},  {"en_CA", 1},         {"fr_CA.UTF-8", 1},
      {"en_GB.ISO-8859-1", 44}, {"fr_FR@euro", 33}, {"it_IT", 39},    {"es_ES.UTF-8", 34},
      {"de_AT.utf8", 43},  {"de_CH", 41},      {"nl_NL", 31},         {"fi_FI", 358},
      {"pt_BR", 55},       {"ja_JP.eucJP", 81}, {"ru_RU.KOI8-R", 7},  {"sr_RS@latin", 381},
      {"de_de", 49},       {"C", 0},           {"POSIX", 0},          {"C.UTF-8", 0},
      {"", 0},             {"en", 0},          {"xx_QQ", 0},          {"en_USA", 0},
      {"en_", 0},          {"_US", 1},
  };
  for (const auto& [locale, code] : cases) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(LinuxEnvironment::CountryOfLocale(locale), code);
  }
}

// Sets environment variables for one test and puts them back after it.
class ScopedEnv {
 public:
  // A null value removes the variable. The old value has to be saved before the change.
  void Set(const char* name, const char* value) {
    Save(name);
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // Runs however the test ends, also after a failed assertion, so later tests in the same process
  // find the old environment.
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  void Save(const char* name) {
    // Only the first call for a name counts. A test that sets LC_ALL twice would otherwise save
    // its own first value and put that back.
    if (saved_.count(name)) return;
    const char* value = std::getenv(name);
    // The value is copied, because the pointer from getenv() may no longer be good once the
    // variable is changed.
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  // An empty optional records that the variable was not set, so that it is removed again and not
  // left behind empty.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LinuxEnvironment, TheFirstSetLocaleVariableDecides) {
  ScopedEnv env;
  LinuxEnvironment environment;
  // An empty LC_ALL counts as not set, so LC_MESSAGES decides and gives 49.
  env.Set("LC_ALL", "");
  env.Set("LC_MESSAGES", "de_DE.UTF-8");
  env.Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(environment.SystemCountry(), 49);
  env.Set("LC_MESSAGES", nullptr);
  EXPECT_EQ(environment.SystemCountry(), 33);
  // "C" is a set value and decides, although it names no country: the result is 0, and LANG with
  // its 33 is not asked.
  env.Set("LC_ALL", "C");
  EXPECT_EQ(environment.SystemCountry(), 0);
  env.Set("LC_ALL", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(environment.SystemCountry(), 0);
}

TEST(LinuxEnvironment, VariablesAreReadAsSet) {
  ScopedEnv env;
  LinuxEnvironment environment;
  env.Set("COUNTRY", nullptr);
  // Unset and empty must stay apart: the first gives no value, the second an empty string.
  EXPECT_EQ(environment.Variable("COUNTRY"), std::nullopt);
  env.Set("COUNTRY", "");
  EXPECT_EQ(environment.Variable("COUNTRY"), std::string());
  // The text comes back as it is, with its leading zero and comma; nothing is parsed here.
  env.Set("COUNTRY", "049,437");
  EXPECT_EQ(environment.Variable("COUNTRY"), std::string("049,437"));
}

TEST(LinuxEnvironment, NoColorRefusesColoursOnlyWhenNotEmpty) {
  ScopedEnv env;
  LinuxEnvironment environment;
  // The content is not interpreted: "0" and a single blank refuse colours just as "1" does.
  for (const auto& [value, refused] : std::vector<std::pair<const char*, bool>>{
           {nullptr, false}, {"", false}, {"1", true}, {"0", true}, {" ", true}}) {
    SCOPED_TRACE(value ? std::string("'") + value + "'" : "(unset)");
    env.Set("NO_COLOR", value);
    EXPECT_EQ(environment.ColoursRefused(), refused);
  }
}

// LinuxClock --------------------------------------------------------------

TEST(LinuxClock, GivesTheLocalTimeWithHundredths) {
  LinuxClock clock;
  // The reading lies between two looks at the system clock. If both show the same second, the
  // reading must belong to it too, and its fields can be compared exactly.
  for (int attempt = 0; attempt < 5; ++attempt) {
    timespec before{};
    timespec after{};
    ::clock_gettime(CLOCK_REALTIME, &before);
    const LocalDateTime now = clock.Now();
    ::clock_gettime(CLOCK_REALTIME, &after);
    if (after.tv_sec != before.tv_sec) continue;  // the second changed meanwhile: try again
    std::tm local{};
    ::localtime_r(&before.tv_sec, &local);
    // The C library counts years from 1900 and months from 0, while the clock gives the full year
    // and months from 1.
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_EQ(now.day, local.tm_mday);
    EXPECT_EQ(now.hour, local.tm_hour);
    EXPECT_EQ(now.minute, local.tm_min);
    EXPECT_EQ(now.second, local.tm_sec);
    // Only the range can be checked, as the exact fraction of the second is not known.
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
    return;
  }
  // Reached only if the second changed during all five attempts.
  FAIL() << "the clock never stood still for a second";
}

}  // namespace
}  // namespace vorlix
