// The terminal front-end on a real pseudo-terminal: raw mode and its
// restoration, the start row from the cursor position answer, type-ahead,
// the colour decision, paced output, resizes; and the terminal after the
// program is ended by a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalFrontEnd.h"
#include "support/PtySession.h"
#include "support/VtermScreen.h"

namespace vorlix {
namespace {

using testsupport::CursorStyle;
using testsupport::PtySession;
using testsupport::VtermScreen;
using namespace std::chrono_literals;

// A pseudo-terminal whose slave side the front-end gets, with an emulator
// on the master side.
class PtyPair {
 public:
  // The size is set before the front-end ever sees the terminal. The master is made non-blocking
  // because Drain reads until nothing is left and would otherwise hang on its last read.
  PtyPair(int rows, int cols) : term(rows, cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) ADD_FAILURE() << "openpty";
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~PtyPair() {
    ::close(master);
    ::close(slave);
  }

  // Reads what the front-end wrote into the emulator; returns the bytes.
  std::string Drain() {
    // An empty master gives -1 at once, which ends the loop. The bytes go to the emulator in one
    // piece, and are also returned so that a test can check what was sent as well as what is
    // shown.
    std::string bytes;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    term.Feed(bytes);
    return bytes;
  }

  // The kernel's size and the emulator's must change together, or the front-end would draw for one
  // size while the emulator shows another. A test that needs SIGWINCH raises it itself.
  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master, TIOCSWINSZ, &ws);
    term.Resize(rows, cols);
  }

  // Starts the front-end while another thread plays the terminal: it shows
  // what comes, and answers the cursor query (when `answer`) with `before`
  // and `after` around the answer, as keys typed meanwhile.
  void StartWithTerminal(TerminalFrontEnd& fe, bool answer, const std::string& before = "",
                         const std::string& after = "") {
    std::atomic<bool> done{false};
    // Start waits for the cursor answer on the calling thread, so the answer has to come from
    // another one.
    std::thread terminal([&] {
      bool answered = false;
      while (!done) {
        pollfd p{master, POLLIN, 0};
        // The short timeout lets the loop look at `done` again even when the front-end writes
        // nothing more.
        if (::poll(&p, 1, 5) <= 0) continue;
        Drain();
        const std::string answers = term.TakeAnswers();
        // Only the first query gets a reply, so `before` and `after` are typed once.
        if (!answers.empty() && !answered) {
          answered = true;
          // Without `answer` the emulator's reply is dropped but the keys are still sent: "ab" and
          // "c" arrive as plain "abc".
          const std::string reply = before + (answer ? answers : std::string()) + after;
          if (!reply.empty() && ::write(master, reply.data(), reply.size()) < 0) ADD_FAILURE() << "write";
        }
      }
    });
    fe.Start();
    // The emulator has no lock. The thread must be joined before this one drains the master or
    // looks at the screen.
    done = true;
    terminal.join();
    Drain();
  }

  int master = -1;
  int slave = -1;
  VtermScreen term;
};

// Compares the flags and the control characters field by field; the line speeds are left out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// The model has at least 25 rows, and a smaller terminal shows its bottom part. With 10 rows and
// the cursor on row 3, the 15 rows above the terminal are added: start row 18 of 25, seen on
// terminal row 3. With 40 rows nothing is added.
TEST(TerminalFrontEnd, StartRowComesFromTheCursorAnswerOrIsTheBottomRow) {
  struct Case {
    int rows;
    int linesShown;
    bool answer;
    int startRow;
    int screenRows;
    int terminalRow;  // where the first output shows
  };
  for (const Case& c : {Case{25, 3, true, 4, 25, 4}, Case{24, 3, true, 5, 25, 4}, Case{40, 3, true, 4, 40, 4},
                        Case{25, 3, false, 25, 25, 25}, Case{24, 0, false, 25, 25, 24},
                        Case{10, 2, true, 18, 25, 3}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, answer " + (c.answer ? "yes" : "no"));
    PtyPair pty(c.rows, 80);
    // Each line moves the cursor down one row, so three lines leave it on row 4.
    for (int i = 0; i < c.linesShown; ++i) pty.term.Feed("text\r\n");
    TerminalFrontEnd fe(pty.slave, pty.slave, TerminalFacts{"xterm", false});
    // Long where an answer comes, so that a busy machine does not miss it; short where none does,
    // since the time then has to run out.
    fe.AnswerWait = c.answer ? 2000ms : 100ms;
    pty.StartWithTerminal(fe, c.answer, "ab", "c");
    EXPECT_EQ(fe.CursorAnswered(), c.answer);
    EXPECT_EQ(fe.StartRow(), c.startRow);
    EXPECT_EQ(fe.ScreenRows(), c.screenRows);
    EXPECT_EQ(fe.TerminalRows(), c.rows);
    EXPECT_EQ(fe.TakeTypeAhead(), "abc") << "keys typed during the query are kept";
    EXPECT_EQ(fe.TakeTypeAhead(), "");

    // The first output lands on the start row.
    TextScreen screen(fe.ScreenRows(), fe.Monochrome());
    fe.Attach(screen);
    Console console(screen, &fe);
    // This is a row of the model, while the check below uses the terminal's: on 24 rows, model row
    // 5 is terminal row 4.
    screen.SetCursor(fe.StartRow(), 1);
    console.Write("hello");
    fe.Flush();
    pty.Drain();
    EXPECT_EQ(pty.term.RowText(c.terminalRow).substr(0, 5), "hello");
    fe.Restore();
  }
}

// The answer is cut out of the bytes and the rest stays in order, so an arrow key such as ESC [ A
// before it survives. An answer without its final R, or without a row number, is not taken and the
// bytes stay as they were.
TEST(TerminalFrontEnd, CursorAnswerIsFoundAmongOtherBytes) {
  struct Case {
    std::string bytes;
    bool found;
    int row, col;
    std::string rest;
  };
  for (const Case& c : {Case{"\x1b[12;5R", true, 12, 5, ""}, Case{"x\x1b[A\x1b[3;1Ry", true, 3, 1, "x\x1b[Ay"},
                        Case{"\x1b[?7;80R", true, 7, 80, ""}, Case{"\x1b[12;5", false, 0, 0, "\x1b[12;5"},
                        Case{"\x1b[;5R", false, 0, 0, "\x1b[;5R"}, Case{"abc", false, 0, 0, "abc"}}) {
    SCOPED_TRACE(c.bytes);
    std::string bytes = c.bytes;
    int row = 0;
    int col = 0;
    EXPECT_EQ(TerminalFrontEnd::TakeCursorAnswer(bytes, row, col), c.found);
    EXPECT_EQ(bytes, c.rest);
    // Without an answer only the untouched bytes matter; row and column are not checked.
    if (c.found) {
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(col, c.col);
    }
  }
}

// An unset, empty or unknown type counts as eight colours, while a known type is taken at its
// terminfo entry. The results therefore depend on the entries installed on the machine.
TEST(TerminalFrontEnd, TerminfoDecidesColoursAndErase) {
  EXPECT_EQ(TerminalFrontEnd::ColourCount(std::nullopt), 8);
  EXPECT_EQ(TerminalFrontEnd::ColourCount(""), 8);
  EXPECT_EQ(TerminalFrontEnd::ColourCount("no-such-terminal-type"), 8);
  EXPECT_EQ(TerminalFrontEnd::ColourCount("xterm-256color"), 256);
  EXPECT_LT(TerminalFrontEnd::ColourCount("vt100"), 8);
  EXPECT_TRUE(TerminalFrontEnd::ErasesWithBackground(std::nullopt));
  EXPECT_TRUE(TerminalFrontEnd::ErasesWithBackground("xterm"));
  EXPECT_FALSE(TerminalFrontEnd::ErasesWithBackground("screen"));
  // Only a type known not to place its cursor is refused the terminal
  // front-end; an unknown one is drawn with the xterm sequences.
  for (const auto& [term, addresses] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {std::nullopt, true}, {"", true}, {"no-such-terminal-type", true}, {"xterm", true}, {"vt100", true},
           {"dumb", false}}) {
    SCOPED_TRACE(term.value_or("(unset)"));
    EXPECT_EQ(TerminalFrontEnd::AddressesCursor(term), addresses);
  }

  struct Case {
    std::optional<std::string> term;
    bool noColor;
    bool monochrome;
  };
  // Either reason alone gives monochrome: NO_COLOR on a terminal that has colours, or a type with
  // fewer than eight.
  for (const Case& c : {Case{std::nullopt, false, false}, Case{"xterm", false, false}, Case{"xterm", true, true},
                        Case{"vt100", false, true}}) {
    SCOPED_TRACE(c.term.value_or("(unset)") + (c.noColor ? " NO_COLOR" : ""));
    PtyPair pty(25, 80);
    TerminalFrontEnd fe(pty.slave, pty.slave, TerminalFacts{c.term, c.noColor});
    // No thread plays the terminal here, so there is no answer to wait for.
    fe.AnswerWait = 0ms;
    fe.Start();
    EXPECT_EQ(fe.Monochrome(), c.monochrome);
    fe.Restore();
  }
}

TEST(TerminalFrontEnd, RawModeForTheRunAndTheTerminalAsFoundAfterwards) {
  PtyPair pty(25, 80);
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
  // If echo were already off, the comparison of modes at the end would prove little.
  ASSERT_TRUE(before.c_lflag & ECHO) << "the pty starts in its usual cooked mode";

  TerminalFrontEnd fe(pty.slave, pty.slave, TerminalFacts{"xterm", false});
  pty.StartWithTerminal(fe, true);
  termios raw{};
  ASSERT_EQ(::tcgetattr(pty.slave, &raw), 0);
  // With these off, keys come one by one without Enter, are not echoed, and Ctrl-C is a byte
  // instead of a signal.
  EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN));
  // IXON would swallow Ctrl-S and Ctrl-Q, and ICRNL would turn Enter's carriage return into a
  // newline.
  EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
  // Output processing stays on, so this is not the full raw mode of cfmakeraw.
  EXPECT_TRUE(raw.c_oflag & OPOST);

  TextScreen screen(fe.ScreenRows(), fe.Monochrome());
  fe.Attach(screen);
  Console console(screen, &fe);
  screen.SetCursor(fe.StartRow(), 1);
  console.SetAttribute(0x4F);
  console.Write("drawn in colour, then a scroll region\r\n");
  // The window is rows 5 to 8, so six lines overflow its four rows and force a scroll. Colour,
  // region and hidden cursor are all things Restore has to undo.
  console.SetWindow(1, 5, 80, 8);
  for (int i = 0; i < 6; ++i) console.Write("scrolled\r\n");
  screen.SetCursorShape(0x2607);  // hidden
  screen.SetCursor(12, 7);
  fe.Flush();
  pty.Drain();
  EXPECT_FALSE(pty.term.CursorVisible());

  fe.Restore();
  // Emptied here so that the next Drain sees only what the second Restore sends.
  const std::string restore = pty.Drain();
  fe.Restore();
  EXPECT_EQ(pty.Drain(), "") << "a second Restore does nothing";

  termios after{};
  ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
  EXPECT_TRUE(SameModes(before, after));
  EXPECT_TRUE(pty.term.CursorVisible());
  EXPECT_EQ(pty.term.Cursor(), CursorStyle::Block) << "the default cursor style";
  EXPECT_EQ(pty.term.CursorRow(), 12) << "the cursor stays where the output left it";
  EXPECT_EQ(pty.term.CursorCol(), 7);
  // Default attributes, autowrap on, and a full-screen scroll region.
  pty.term.Feed("\x1b[20;80HAB");
  // -1 is the emulator's default colour; a leftover 0x4F would show here.
  EXPECT_EQ(pty.term.At(20, 80).fg, -1);
  EXPECT_EQ(pty.term.At(20, 80).bg, -1);
  // A fills the last column and B wraps to the next row. With autowrap off, B would overwrite A.
  EXPECT_EQ(pty.term.At(21, 1).ch, "B");
  // ESC D on the bottom row scrolls the whole screen and pushes one line into the scrollback; a
  // region left at rows 5 to 8 would not. The literal is split because "\x1bD" would be read as
  // one hex escape.
  pty.term.Feed("\x1b[25;1H\x1b" "D");
  EXPECT_EQ(pty.term.Scrollback().size(), 1u);
}

TEST(TerminalFrontEnd, OutputIsPacedNotSentForEveryChange) {
  PtyPair pty(25, 80);
  TerminalFrontEnd fe(pty.slave, pty.slave, TerminalFacts{"xterm", false});
  auto now = TerminalFrontEnd::SteadyClock::now();
  // The clock is captured by reference, so time passes only where the test adds to `now`.
  fe.Now = [&] { return now; };
  fe.AnswerWait = 0ms;
  fe.Start();
  // What Start sends must not count as output of the changes below.
  pty.Drain();
  TextScreen screen(fe.ScreenRows(), fe.Monochrome());
  fe.Attach(screen);
  Console console(screen, &fe);

  // Every number overwrites the one before it on row 10, so only the last one matters to the
  // screen.
  auto count = [&](int from, int to) {
    for (int n = from; n <= to; ++n) {
      screen.SetCursor(10, 1);
      console.Write("Total Matches Found: " + std::to_string(n));
    }
  };
  count(1, 10000);
  EXPECT_EQ(pty.Drain(), "") << "no write while the clock stands";
  EXPECT_FALSE(screen.ShowsChangesNow()) << "a change now would wait";
  now += 20ms;
  EXPECT_TRUE(screen.ShowsChangesNow()) << "a change now would be drawn";
  count(10001, 10001);
  EXPECT_FALSE(pty.Drain().empty()) << "a frame's time later a change goes out by itself";
  // The first change of the new frame went out with everything before it.
  EXPECT_EQ(pty.term.RowText(10), "Total Matches Found: 10000");
  EXPECT_FALSE(screen.ShowsChangesNow());
  count(10002, 20000);
  EXPECT_EQ(pty.Drain(), "");
  fe.Flush();
  const std::string bytes = pty.Drain();
  // From 10000 to 20000 a single digit differs. So few bytes show that the numbers in between were
  // never sent.
  EXPECT_LT(bytes.size(), 40u);
  EXPECT_EQ(pty.term.RowText(10), "Total Matches Found: 20000");

  fe.Tone();
  EXPECT_EQ(pty.Drain(), "\a") << "the bell goes out at once";
  fe.Restore();
}

TEST(TerminalFrontEnd, AResizeRedrawsFromTheModelAtTheNextFlush) {
  PtyPair pty(25, 80);
  TerminalFrontEnd fe(pty.slave, pty.slave, TerminalFacts{"xterm", false});
  fe.AnswerWait = 0ms;
  fe.Start();
  TextScreen screen(fe.ScreenRows(), fe.Monochrome());
  fe.Attach(screen);
  Console console(screen, &fe);
  console.SetAttribute(0x1F);
  console.ClearWindow();
  for (int r = 1; r <= 25; ++r) {
    screen.SetCursor(r, 1);
    console.Write("form row " + std::to_string(r));
  }
  fe.Flush();
  pty.Drain();

  pty.Resize(30, 100);
  // Blanking the emulator behind the front-end's back means the rows can come back only through a
  // full redraw, not through a comparison with what was last sent.
  pty.term.Feed("\x1b[0m\x1b[H\x1b[2J");  // whatever the terminal shows now is not the form
  ::raise(SIGWINCH);
  EXPECT_EQ(pty.Drain(), "") << "nothing happens until the flush";
  fe.Flush();
  pty.Drain();
  EXPECT_EQ(fe.TerminalRows(), 30);
  EXPECT_EQ(fe.TerminalCols(), 100);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(pty.term.RowText(r), "form row " + std::to_string(r));
  // Attribute 0x1F has background 1, blue in the attribute's order, which is colour 4 in the
  // terminal's.
  EXPECT_EQ(pty.term.At(3, 80).bg, 4);
  EXPECT_EQ(pty.term.At(3, 81).bg, -1) << "columns beyond the model are not drawn";
  fe.Restore();
}

TEST(TerminalFrontEnd, OutsideUtf8FramesUseTheLineDrawingSetAndNoC1Byte) {
  PtyPair pty(25, 80);
  TerminalFacts facts{"xterm", false};
  facts.codeset = "ISO-8859-1";
  TerminalFrontEnd fe(pty.slave, pty.slave, facts);
  fe.AnswerWait = 0ms;
  fe.Start();
  TextScreen screen(fe.ScreenRows(), fe.Monochrome());
  fe.Attach(screen);
  Console console(screen, &fe);
  console.SetAttribute(0x1F);
  screen.SetCursor(1, 1);
  console.WriteGlyphs("\xC9\xCD\xBB");  // code page 437: a double frame's top
  fe.Flush();
  fe.Restore();
  const std::string bytes = pty.Drain();
  // The line-drawing set has only single lines, so the double frame is shown with those.
  EXPECT_EQ(pty.term.RowText(1), "┌─┐");
  // Bytes 0x80 to 0x9F are control codes in ISO-8859-1, and the UTF-8 form of "┌", E2 94 8C, holds
  // two of them. The cast is needed because a plain char may be signed and would then never reach
  // 0x80.
  EXPECT_FALSE(std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0x9F;
  }));
  // ESC ( 0 selects the line-drawing set and ESC ( B returns to ASCII. If the last switch were the
  // former, later text would come out as line pieces.
  EXPECT_GT(bytes.rfind("\x1b(B"), bytes.rfind("\x1b(0")) << "the set is left at the end";
}

// The helper program under a shell that prints the terminal's modes before
// and after it.
testsupport::PtyOptions HelperUnderShell(const std::string& mode, const std::string& term = "xterm") {
  // The status is saved directly after the helper, as the next command would replace it. The core
  // limit keeps SIGQUIT from leaving a core file, and `stty -g` prints all modes as one string
  // that can be compared.
  const std::string script = "ulimit -c 0; before=$(stty -g); \"$HELPER\" " + mode +
                             "; status=$?; after=$(stty -g); "
                             "if [ \"$before\" = \"$after\" ]; then echo \"MODES SAME $status\"; "
                             "else echo \"MODES DIFFER $status\"; fi";
  testsupport::PtyOptions options;
  options.argv = {"/bin/sh", "-c", script};
  options.env = {{"TERM", term}, {"HELPER", FRONTEND_HELPER}};
  // Two lines are on the screen before the helper starts, so its own output begins on row 3.
  options.shownFirst = "$ earlier command\r\nearlier output\r\n";
  return options;
}

// Reads the number after the first "pid " on the screen, or gives -1 when there is none.
int HelperPid(const VtermScreen& screen) {
  const std::string text = screen.Text();
  const std::size_t at = text.find("pid ");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 4);
}

TEST(TerminalFrontEnd, ASignalLeavesTheTerminalAsItWasFound) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    PtySession session(HelperUnderShell("wait"));
    ASSERT_TRUE(session.WaitFor("READY")) << session.Screen().Text();
    EXPECT_EQ(session.Screen().RowText(3).substr(0, 4), "pid ");
    EXPECT_NE(session.Screen().RowText(3).find("start 3 answered yes"), std::string::npos);
    EXPECT_EQ(session.Screen().Cursor(), CursorStyle::Underline);
    const int pid = HelperPid(session.Screen());
    // To kill, 0 means the whole process group and -1 every process it may signal, so the number
    // has to be a real pid first.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    // The shell reports a death by signal as 128 plus its number: SIGTERM, 15, gives 143.
    const std::string expected = "MODES SAME " + std::to_string(128 + sig);
    ASSERT_TRUE(session.WaitFor(expected)) << session.Screen().Text();
    // This is the shell's own status, 0 from its last echo, and not the helper's.
    EXPECT_EQ(session.Wait(), 0);

    VtermScreen& term = session.Screen();
    EXPECT_EQ(term.RowText(1), "$ earlier command");
    EXPECT_EQ(term.RowText(2), "earlier output");
    // The shell goes on at the start of the next line (with the signal's
    // name, or with its echo when it says nothing about the signal), not in
    // the middle of the program's last line.
    EXPECT_EQ(term.RowText(4), "READY") << term.Text();
    EXPECT_FALSE(term.RowText(5).empty()) << term.Text();
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.Cursor(), CursorStyle::Block);
    term.Feed("\x1b[10;80HAB");
    EXPECT_EQ(term.At(10, 80).fg, -1);
    EXPECT_EQ(term.At(11, 1).ch, "B") << "autowrap is on";
  }
}

// Each flag is checked both ways: a sequence must be sent where the type has it and must be
// missing where it does not. The normal end and the end by signal must agree.
TEST(TerminalFrontEnd, AnEndSendsOnlyTheSequencesTheTerminalTypeHas) {
  struct Case {
    std::string term;
    bool shape;     // Ss, Se
    bool shown;     // cnorm
    bool autowrap;  // smam
    bool keypad;    // rmkx
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, true},
      {"screen", false, true, false, true},
      {"linux", false, true, true, false},
      {"vt100", false, false, true, true},
  };
  for (const Case& c : cases) {
    for (const bool signalled : {false, true}) {
      SCOPED_TRACE(c.term + (signalled ? " SIGTERM" : ""));
      PtySession session(HelperUnderShell(signalled ? "wait" : "key", c.term));
      ASSERT_TRUE(session.WaitFor(signalled ? "READY" : "PRESS")) << session.Screen().Text();
      // Marks where the ending begins, so that sequences sent at the start or during the run are
      // not taken for those of the end.
      const std::size_t start = session.Output().size();
      if (signalled) {
        ASSERT_EQ(::kill(HelperPid(session.Screen()), SIGTERM), 0);
      } else {
        session.Send("x");
      }
      // The status is left out because it differs between the two ways of ending.
      ASSERT_TRUE(session.WaitFor("MODES SAME")) << session.Screen().Text();
      EXPECT_EQ(session.Wait(), 0);
      const std::string all = session.Output();
      const std::string end = all.substr(start);
      const auto has = [](const std::string& bytes, std::string_view s) { return bytes.find(s) != std::string::npos; };
      // The cursor shape is set during the run, so it is looked for in the whole output.
      EXPECT_EQ(has(all, "\x1b[4 q") || has(all, "\x1b[2 q"), c.shape);
      EXPECT_EQ(has(end, "\x1b[0 q"), c.shape);
      EXPECT_EQ(has(end, "\x1b[?25h"), c.shown);
      EXPECT_EQ(has(end, "\x1b[?7h"), c.autowrap);
      EXPECT_EQ(has(end, "\x1b[?1l\x1b>"), c.keypad);
    }
  }
}

TEST(TerminalFrontEnd, KeysArriveRawAndANormalEndRestoresTheModes) {
  PtySession session(HelperUnderShell("key"));
  ASSERT_TRUE(session.WaitFor("PRESS")) << session.Screen().Text();
  session.Send("\x03");  // Ctrl-C is a key, not a signal
  // Status 0 shows that the helper ended by itself; a death by SIGINT would give 130.
  ASSERT_TRUE(session.WaitFor("MODES SAME 0")) << session.Screen().Text();
  EXPECT_NE(session.Screen().Text().find("key 3"), std::string::npos);
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TerminalFrontEnd, WorksWithoutTerm) {
  testsupport::PtyOptions options;
  // No shell is involved here, so the status from Wait is the helper's own.
  options.argv = {FRONTEND_HELPER, "key"};
  options.unset = {"TERM"};
  PtySession session(options);
  ASSERT_TRUE(session.WaitFor("PRESS")) << session.Screen().Text();
  EXPECT_EQ(session.Screen().At(1, 1).bg, 4) << "eight colours: the first line is drawn on blue";
  session.Send("x");
  // The helper prints the key as a decimal number, and "x" is 120.
  ASSERT_TRUE(session.WaitFor("key 120"));
  EXPECT_EQ(session.Wait(), 0);
}

}  // namespace
}  // namespace vorlix
