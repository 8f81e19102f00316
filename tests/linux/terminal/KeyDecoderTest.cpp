// KeyDecoder: the bytes of a terminal or a pipe and the keys they give, for
// every terminal type the program may meet (TERM unset, empty, unknown), and
// the keys of a paste; LinuxKeySource over pipes: end of input, type-ahead,
// the lone Esc, a script's Esc.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "common/platform/FrontEnd.h"
#include "linux/terminal/KeyDecoder.h"
#include "linux/terminal/LinuxKeySource.h"

namespace vorlix {
namespace {

using Input = KeyDecoder::Input;

// Keys as text, so that a failure shows them: "65", "0+72".
std::string Show(const std::vector<KeyPress>& keys) {
  std::string text;
  for (const KeyPress& key : keys) {
    if (!text.empty()) text += ' ';
    // The scan code of a press with a nonzero ch is left out, so two presses that differ only
    // there compare as equal text. A press without ch shows its scan after "0+": KeyPress{0, 72}
    // gives "0+72".
    text += key.ch != 0 ? std::to_string(key.ch) : "0+" + std::to_string(key.scan);
  }
  return text;
}

// Empties the decoder of finished keys in the order it gives them. Bytes it still holds of an
// unfinished sequence stay inside, so a test may take keys between two reads and go on pushing.
std::vector<KeyPress> TakeAll(KeyDecoder& decoder) {
  std::vector<KeyPress> keys;
  while (decoder.HasKey()) keys.push_back(decoder.Take());
  return keys;
}

// The two kinds of key: a character has its code in ch and scan 0, an extended key has ch 0 and
// its code in scan. Show() tells them apart by ch alone.
KeyPress Ch(std::uint8_t code) { return KeyPress{code, 0}; }
KeyPress Ext(std::uint8_t scan) { return KeyPress{0, scan}; }

// One key for each byte, not for each character. Expected keys beyond ASCII must therefore be
// given by their code page number, as Ch(132), and not as UTF-8 text.
void Add(std::vector<KeyPress>& keys, std::string_view typed) {
  for (char c : typed) keys.push_back(Ch(static_cast<std::uint8_t>(c)));
}
// The overload for a single key. With it Keys() can mix literals, which convert to string_view,
// and KeyPress values in one call.
void Add(std::vector<KeyPress>& keys, KeyPress key) { keys.push_back(key); }

// The keys of typed texts and single keys, in turn, as Show() gives them.
template <typename... Parts>
std::string Keys(const Parts&... parts) {
  // The comma fold below runs from left to right, so the keys stand in the order of the arguments.
  // With no arguments it does nothing and the result is the empty text, which is how the table
  // writes "no key".
  std::vector<KeyPress> keys;
  (Add(keys, parts), ...);
  return Show(keys);
}

// One row of the table: the bytes pushed and the keys expected of them, kept as text so that rows
// compare and print simply.
struct Case {
  const char* what;
  std::string bytes;
  std::string keys;  // as Show() gives them
  // From a pipe, where an Esc begins only the sequences of "[" and "O" and
  // one that gives no key is Esc; nothing: the same keys.
  std::optional<std::string> pipeKeys = std::nullopt;
};

constexpr KeyPress EscKey{Key::Esc, 0};

// The size is passed because a string made from the pointer alone would end at the first NUL:
// Bytes("\0", 1) is one byte long, std::string("\0") is empty.
std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

// Keys that decode the same from a terminal and from a pipe, whatever the
// terminal type. Every sequence is complete: its keys come without a wait.
const std::vector<Case>& CommonCases() {
  // Some literals are split, as in "\x1b" "a", because a hex escape takes every hex digit that
  // follows: "\x1ba" would be read as one escape, not as Esc and a letter. Letters such as q or l
  // are no hex digits and need no split. Keep this in mind when adding a row whose next character
  // is 0-9, a-f or A-F.
  static const std::vector<Case> cases = {
      {"letters and digits", "aZ1 ~", Keys("aZ1 ~")},
      {"Enter from a carriage return", "\r", Keys(Ch(Key::Enter))},
      {"Tab", "\t", Keys(Ch(Key::Tab))},
      {"Backspace as DEL", "\x7f", Keys(Ch(Key::Backspace))},
      {"Backspace as Ctrl-H", "\x08", Keys(Ch(Key::Backspace))},
      {"Ctrl-A, Ctrl-C, Ctrl-O", "\x01\x03\x0f", Keys(Ch(Key::CtrlA), Ch(Key::CtrlC), Ch(Key::CtrlO))},
      {"Ctrl-Q, Ctrl-S, Ctrl-V, Ctrl-Z", "\x11\x13\x16\x1a",
       Keys(Ch(Key::CtrlQ), Ch(Key::CtrlS), Ch(Key::CtrlV), Ch(Key::CtrlZ))},
      {"Ctrl-\\ and Ctrl-_", "\x1c\x1f", Keys(Ch(28), Ch(31))},
      {"Ctrl-Space (a NUL byte) is no key", Bytes("\0", 1), Keys()},
      {"Alt-Q, Alt-P", "\x1bq\x1bp", Keys(Ext(Scan::Alt('q')), Ext(Scan::Alt('p'))),
       Keys(EscKey, "q", EscKey, "p")},
      {"Alt-A, Alt-L", "\x1b" "a\x1bl", Keys(Ext(Scan::Alt('a')), Ext(Scan::Alt('l'))),
       Keys(EscKey, "a", EscKey, "l")},
      {"Alt-Z, Alt-M, Alt with a capital", "\x1bz\x1bm\x1bQ",
       Keys(Ext(Scan::Alt('z')), Ext(Scan::Alt('m')), Ext(Scan::Alt('Q'))), Keys(EscKey, "z", EscKey, "m", EscKey, "Q")},
      {"Alt with a digit is no key", "\x1b" "1", Keys(), Keys(EscKey, "1")},
      {"Esc before a line feed and a carriage return", "\x1b\n\x1b\r" "y", Keys("y"),
       Keys(EscKey, EscKey, Ch(Key::Enter), "y")},
      {"UTF-8 letters of code page 437", "\xc3\xa4\xc3\xa9\xc2\xa3", Keys(Ch(132), Ch(130), Ch(156))},
      {"box drawing", "\xe2\x95\x90\xe2\x95\x94", Keys(Ch(205), Ch(201))},
      {"a character code page 437 lacks", "\xe2\x82\xac" "x", Keys("x")},
      {"a glyph of a control code is no key", "\xe2\x98\xba", Keys()},
      {"a byte that is not UTF-8", "\xff" "a", Keys("a")},
      {"Shift-Tab", "\x1b[Z", Keys(Ext(Scan::ShiftTab))},
      {"cursor keys", "\x1b[A\x1b[B\x1b[D\x1b[C",
       Keys(Ext(Scan::Up), Ext(Scan::Down), Ext(Scan::Left), Ext(Scan::Right))},
      {"cursor keys, application mode", "\x1bOA\x1bOB\x1bOD\x1bOC",
       Keys(Ext(Scan::Up), Ext(Scan::Down), Ext(Scan::Left), Ext(Scan::Right))},
      {"Shift with a cursor key", "\x1b[1;2A", Keys(Ext(Scan::Up))},
      {"Ctrl-Left, Ctrl-Right", "\x1b[1;5D\x1b[1;5C", Keys(Ext(Scan::CtrlLeft), Ext(Scan::CtrlRight))},
      {"Ctrl-Home, Ctrl-End", "\x1b[1;5H\x1b[1;5F", Keys(Ext(Scan::CtrlHome), Ext(Scan::CtrlEnd))},
      {"Ctrl-PgUp, Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", Keys(Ext(Scan::CtrlPgUp), Ext(Scan::CtrlPgDn))},
      {"Ctrl-Up has no code", "\x1b[1;5A", Keys(), Keys(EscKey)},
      {"an unknown SS3 key", "\x1bOz\x1bO\x01" "a", Keys(Ext(Scan::Alt('O')), "z", Ext(Scan::Alt('O')), Ch(Key::CtrlA), "a"),
       Keys(EscKey, EscKey, Ch(Key::CtrlA), "a")},
      {"Home in every form", "\x1b[H\x1b[1~\x1bOH\x1b[7~",
       Keys(Ext(Scan::Home), Ext(Scan::Home), Ext(Scan::Home), Ext(Scan::Home))},
      {"End in every form", "\x1b[F\x1b[4~\x1bOF\x1b[8~",
       Keys(Ext(Scan::End), Ext(Scan::End), Ext(Scan::End), Ext(Scan::End))},
      {"PgUp, PgDn", "\x1b[5~\x1b[6~", Keys(Ext(Scan::PgUp), Ext(Scan::PgDn))},
      {"Ins, Del", "\x1b[2~\x1b[3~", Keys(Ext(Scan::Ins), Ext(Scan::Del))},
      {"F1-F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS",
       Keys(Ext(Scan::F1), Ext(Scan::F2), Ext(Scan::F(3)), Ext(Scan::F(4)))},
      {"F1-F4 as CSI", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       Keys(Ext(Scan::F1), Ext(Scan::F2), Ext(Scan::F(3)), Ext(Scan::F(4)))},
      {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       Keys(Ext(Scan::F(5)), Ext(Scan::F(6)), Ext(Scan::F(7)), Ext(Scan::F(8)), Ext(Scan::F(9)), Ext(Scan::F10))},
      {"F11, F12", "\x1b[23~\x1b[24~", Keys(Ext(Scan::F11), Ext(Scan::F12))},
      {"Shift-F1, Shift-F4, Shift-F5, Shift-F10", "\x1b[1;2P\x1b[1;2S\x1b[15;2~\x1b[21;2~",
       Keys(Ext(Scan::ShiftF1), Ext(Scan::ShiftF(4)), Ext(Scan::ShiftF(5)), Ext(Scan::ShiftF(10)))},
      {"Ctrl-F1, Ctrl-F5, Ctrl-F10", "\x1b[1;5P\x1b[15;5~\x1b[21;5~",
       Keys(Ext(Scan::CtrlF1), Ext(Scan::CtrlF(5)), Ext(Scan::CtrlF(10)))},
      {"Alt-F1, Alt-F4, Alt-F10", "\x1b[1;3P\x1b[1;3S\x1b[21;3~",
       Keys(Ext(Scan::AltF1), Ext(Scan::AltF(4)), Ext(Scan::AltF10))},
      {"keypad Enter and digit, application mode", "\x1bOM\x1bOq", Keys(Ch(Key::Enter), "1")},
      {"keys run together", "ab\x1b[A\r\x1bOP" "c", Keys("ab", Ext(Scan::Up), Ch(Key::Enter), Ext(Scan::F1), "c")},
      {"a late cursor position answer is no key", "\x1b[?5;1R\x1b[1;1R\x1b[24;80R", Keys(), Keys(EscKey, EscKey, EscKey)},
      {"F3 with Shift and with Ctrl", "\x1b[1;2R\x1b[1;5R", Keys(Ext(Scan::ShiftF(3)), Ext(Scan::CtrlF(3)))},
      {"a mouse report is no key", "\x1b[M !!", Keys(), Keys(EscKey)},
      {"a mouse report in UTF-8", "\x1b[M\xc3\xa1!!\x1b[M \xc4\x80\xc2\x80" "a", Keys("a"), Keys(EscKey, EscKey, "a")},
      {"an SGR mouse report is no key", "\x1b[<0;10;5M\x1b[<0;10;5m", Keys(), Keys(EscKey, EscKey)},
      // Sequences that libtermkey mishandles are dropped whole, and what
      // follows them still counts.
      {"an intermediate byte before a key's final", "\x1b[\"Z" "a\x1b[$A" "b\x1b[1;2\"Z" "c", Keys("abc"),
       Keys(EscKey, "a", EscKey, "b", EscKey, "c")},
      {"a private marker before a key's final", "\x1b[?A\x1b[>1;2P\x1b[=Z\x1b[<H" "d", Keys("d"),
       Keys(EscKey, EscKey, EscKey, EscKey, "d")},
      {"more parameters than libtermkey holds", "\x1b[" + std::string(20, ';') + "1A" "e", Keys("e"), Keys(EscKey, "e")},
      {"a parameter that was never given", "\x1b[~\x1b[u\x1b[;u\x1b[27;5~\x1b[27;5;~" "f", Keys("f"),
       Keys(EscKey, EscKey, EscKey, EscKey, EscKey, "f")},
      {"a code point beyond Unicode", "\x1b[99999999u\x1b[27;1;1114112~" "g", Keys("g"), Keys(EscKey, EscKey, "g")},
      {"Alt with a dropped sequence", "\x1b\x1b[\"Z" "h", Keys("h"), Keys(EscKey, EscKey, "h")},
      {"a paste is dropped whole, its markers too", "a\x1b[200~y\rY\x1b[A\x1b[201~b", Keys("ab"),
       Keys("a", EscKey, "y", Ch(Key::Enter), "Y", Ext(Scan::Up), EscKey, "b")},
      {"a sequence cut short by a line feed", "\x1b[1\n" "y", Keys(), Keys(EscKey, "y")},
      {"8-bit CSI", "\x9b\"Z\x9b" "A", Keys(Ext(Scan::Up))},
      {"the byte 0x9B inside a UTF-8 character begins nothing", "\xc3\x9b\"Z", Keys("\"Z")},
      {"a long run of Esc: lone Esc keys, then Alt with a letter", std::string(200, '\x1b') + "a",
       [] {
         // Of the 200 Esc bytes the first 198 are keys of their own; the last two and the letter
         // together make one Alt-A. From a pipe there is no Alt, so the row expects all 200 Esc
         // and then "a".
         std::vector<KeyPress> keys(198, Ch(Key::Esc));
         keys.push_back(Ext(Scan::Alt('a')));
         return Show(keys);
       }(),
       Show(std::vector<KeyPress>(200, EscKey)) + " " + Keys("a")},
      {"control strings", "\x1bP1$r0m\x1b\\" "\x1b]1;x\x07" "\x90q\x9c" "i", Keys("i"),
       Keys(EscKey, "P1$r0m", EscKey, "\\", EscKey, "]1;x", Ch(7), "i")},
  };
  return cases;
}

// One way of running the decoder. An empty optional in term stands for TERM not set, which is a
// different case from TERM set to an empty string. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct Setting {
  const char* name;
  std::optional<std::string> term;
  Input input;
};

// GoogleTest finds this by argument-dependent lookup and prints the setting's name with a failure;
// without it the parameter would appear as raw bytes.
void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

// Holds no state of its own: each TEST_P below runs once for every Setting and builds its decoders
// from GetParam().
class KeyDecoderTable : public testing::TestWithParam<Setting> {};

TEST_P(KeyDecoderTable, DecodesEverySequence) {
  const Setting& setting = GetParam();
  for (const Case& c : CommonCases()) {
    SCOPED_TRACE(c.what);
    // The pipe's own column counts only for a pipe and only where the row has one. "\x1bq" is
    // Alt-Q from a terminal but Esc and "q" from a pipe, while "\x1b[A" has no second column and
    // must be Up from both.
    const std::string& expected = setting.input == Input::Pipe && c.pipeKeys ? *c.pipeKeys : c.keys;
    KeyDecoder decoder(setting.term, setting.input);
    decoder.Push(c.bytes);
    // Asked before the keys are taken: finished keys that wait do not count as held. Holding()
    // here would mean that a complete sequence still needs the wait and Force().
    EXPECT_FALSE(decoder.Holding());
    EXPECT_EQ(Show(TakeAll(decoder)), expected);
    // The same bytes one read at a time.
    KeyDecoder bytewise(setting.term, setting.input);
    // Keys are collected after each byte, so one given too early shows up in the text. If the Esc
    // of "\x1b[A" came out before the "[" arrived, the result would differ from that of the single
    // read.
    std::vector<KeyPress> keys;
    for (char b : c.bytes) {
      bytewise.Push(std::string_view(&b, 1));
      for (KeyPress key : TakeAll(bytewise)) keys.push_back(key);
    }
    EXPECT_FALSE(bytewise.Holding());
    EXPECT_EQ(Show(keys), expected) << "one byte at a time";
  }
}

TEST_P(KeyDecoderTable, ALineFeedIsCtrlJFromATerminalAndNoKeyFromAPipe) {
  const Setting& setting = GetParam();
  KeyDecoder decoder(setting.term, setting.input);
  decoder.Push("Y\n\r\n");
  // The terminal gives four keys for these bytes, the pipe two. Both line feeds vanish from the
  // pipe, also the one after the carriage return, so a CR LF line end there is one Enter and not
  // two keys.
  EXPECT_EQ(Show(TakeAll(decoder)), setting.input == Input::Terminal
                                        ? Keys("Y", Ch(Key::CtrlJ), Ch(Key::Enter), Ch(Key::CtrlJ))
                                        : Keys("Y", Ch(Key::Enter)));
}

TEST_P(KeyDecoderTable, PlainCharactersDecodeAsTheLibraryDecodesThem) {
  // Before anything else arrives they are taken without libtermkey; after a
  // lone Esc has set it up, through it: the same keys.
  std::string plain;
  // 0x20 to 0x7e is 95 characters. 0x7f is left out because it is Backspace, not a plain
  // character.
  for (int c = 0x20; c < 0x7f; ++c) plain += static_cast<char>(c);
  plain += '\n';  // from a terminal Ctrl-J, which sets the library up
  KeyDecoder first(GetParam().term, GetParam().input);
  first.Push(plain);
  KeyDecoder later(GetParam().term, GetParam().input);
  later.Push("\x1b");
  // Nothing follows the Esc, so it would stay held; Force() turns it into a key. Taking that key
  // in the next line keeps it out of the comparison with the first decoder.
  later.Force();
  EXPECT_EQ(Show(TakeAll(later)), Keys(Ch(Key::Esc)));
  later.Push(plain);
  EXPECT_FALSE(later.Holding());
  const std::vector<KeyPress> keys = TakeAll(first);
  EXPECT_EQ(Show(keys), Show(TakeAll(later)));
  // Equal texts alone would also pass if both decoders lost the same keys, so the number is
  // checked too: 95 characters, and from a terminal one more for the line feed.
  EXPECT_EQ(keys.size(), GetParam().input == Input::Pipe ? 95u : 96u);
  // Plain characters, then a sequence in the same read.
  KeyDecoder mixed(GetParam().term, GetParam().input);
  // The plain characters must come out ahead of the sequence, although the two may take different
  // ways through the decoder.
  mixed.Push("Yn\x1b[A");
  EXPECT_EQ(Show(TakeAll(mixed)), Keys("Yn", Ext(Scan::Up)));
}

TEST_P(KeyDecoderTable, ALoneEscIsEscOnlyAfterTheWait) {
  KeyDecoder decoder(GetParam().term, GetParam().input);
  decoder.Push("\x1b");
  // No key yet, because the next read may bring "[A" and make the same byte the start of Up.
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_TRUE(decoder.Holding());
  // The time a caller is to wait for more bytes before it calls Force(). Zero would leave a
  // sequence split between two reads no chance to join.
  EXPECT_GT(decoder.WaitTime().count(), 0);
  decoder.Force();
  EXPECT_FALSE(decoder.Holding());
  EXPECT_EQ(Show(TakeAll(decoder)), Keys(Ch(Key::Esc)));
  // Esc twice might still become Alt with a key: it waits too.
  decoder.Push("\x1b\x1b");
  EXPECT_TRUE(decoder.Holding());
  decoder.Force();
  EXPECT_EQ(Show(TakeAll(decoder)), Keys(Ch(Key::Esc), Ch(Key::Esc)));
  // Once forced, the next bytes start afresh.
  decoder.Push("a");
  // Without the fresh start a terminal's decoder would join this letter to the Esc before it and
  // give Alt-A.
  EXPECT_EQ(Show(TakeAll(decoder)), Keys("a"));
}

TEST_P(KeyDecoderTable, SequencesAndCharactersSplitAcrossReadsJoin) {
  KeyDecoder decoder(GetParam().term, GetParam().input);
  decoder.Push("\x1b");
  decoder.Push("[1;5");
  EXPECT_TRUE(decoder.Holding());
  // The D completes Ctrl-Left, and 0xC3 in the same read begins a two-byte character. The finished
  // key must come out while that byte is still held.
  decoder.Push("D\xc3");
  EXPECT_EQ(Show(TakeAll(decoder)), Keys(Ext(Scan::CtrlLeft)));
  decoder.Push("\xa4");
  // 0xC3 0xA4 is U+00E4 (3 * 64 + 36 = 228), which code page 437 has at 132.
  EXPECT_EQ(Show(TakeAll(decoder)), Keys(Ch(132)));
}

TEST_P(KeyDecoderTable, AnEndlessSequenceNeitherStallsNorSwallowsWhatFollows) {
  // A control string that never ends fills libtermkey's buffer; the decoder
  // must take it as it stands and go on.
  KeyDecoder decoder(GetParam().term, GetParam().input);
  decoder.Push("\x1bP" + std::string(5000, 'q'));
  decoder.Force();
  // The result is dropped on purpose: what the endless string itself gives is left open. The test
  // asks only that nothing of it is left to mix with the Up that follows.
  TakeAll(decoder);
  decoder.Push("\x1b[A");
  EXPECT_EQ(Show(TakeAll(decoder)), Keys(Ext(Scan::Up)));
}

// Eight settings of a terminal and two of a pipe, all held to the same table, so a row must hold
// for every terminal type listed here. The function at the end makes the test names; this is why
// "xterm-256color" runs as xterm256.
INSTANTIATE_TEST_SUITE_P(
    Terminals, KeyDecoderTable,
    testing::Values(Setting{"xterm", std::string("xterm"), Input::Terminal},
                    Setting{"xterm256", std::string("xterm-256color"), Input::Terminal},
                    Setting{"linux", std::string("linux"), Input::Terminal},
                    Setting{"vt100", std::string("vt100"), Input::Terminal},
                    Setting{"unset", std::nullopt, Input::Terminal},
                    Setting{"empty", std::string(), Input::Terminal},
                    Setting{"unknown", std::string("no-such-terminal"), Input::Terminal},
                    Setting{"path", std::string("../../../etc/passwd"), Input::Terminal},
                    Setting{"pipe_unset", std::nullopt, Input::Pipe},
                    Setting{"pipe_xterm", std::string("xterm"), Input::Pipe}),
    [](const testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, APastesKeysAreKeptOnlyWhileAsked) {
  // From a terminal (a pipe has no pastes: see the table).
  for (const std::optional<std::string>& term : {std::optional<std::string>("xterm"), std::optional<std::string>("linux"),
                                                 std::optional<std::string>()}) {
    SCOPED_TRACE(term.value_or("unset"));
    KeyDecoder decoder(term, Input::Terminal);
    // Has to come before the bytes: unless asked, the decoder drops a paste whole, as the table's
    // row on pastes shows.
    decoder.KeepPastes(true);
    // Split across reads, markers included; an Esc just before a marker stays Esc.
    for (std::string_view part : {"x\x1b[20", "0~y", "\x1b[A\x1b", "[201~z\x1b\x1b[200~Y\x1b[201~"}) decoder.Push(part);
    // The Esc that ends the third read belongs to the end marker "\x1b[201~", completed by the
    // fourth, and gives no key. Of the two Esc after "z" the first is a key and the second begins
    // the next paste's marker.
    EXPECT_EQ(Show(TakeAll(decoder)), Keys("xy", Ext(Scan::Up), "z", EscKey, "Y"));
    EXPECT_FALSE(decoder.Pasting());
    // Turned off, the pasted keys waiting go and the rest of the paste with
    // them; what is typed after it stays.
    decoder.Push("a\x1b[200~bc");
    decoder.KeepPastes(false);
    // Turning pastes off does not end the one under way. The decoder must still know that it is
    // inside, or the "d" before the end marker would pass for a typed key.
    EXPECT_TRUE(decoder.Pasting());
    decoder.Push("d\x1b[201~e");
    // "a" was typed before the paste and "e" after it; "b" and "c" were waiting when pastes were
    // turned off, and "d" came later but before the end marker.
    EXPECT_EQ(Show(TakeAll(decoder)), Keys("ae"));
    // Dropping what waits ends a paste whose end went with it.
    decoder.Push("\x1b[200~f");
    // The end marker has not arrived and is not going to. If the paste stayed open, the "n" typed
    // next would be dropped as part of it.
    decoder.Discard();
    EXPECT_FALSE(decoder.Pasting());
    decoder.Push("n");
    EXPECT_EQ(Show(TakeAll(decoder)), Keys("n"));
  }
}

TEST(KeyDecoder, FallsBackToXtermWhenTheTypeIsUnusable) {
  for (const std::optional<std::string>& term :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("no-such-terminal"),
        std::optional<std::string>("/etc/passwd")}) {
    SCOPED_TRACE(term.value_or("(unset)"));
    EXPECT_EQ(KeyDecoder(term).TerminalType(), "xterm");
  }
  // The counter-check: a usable type is kept, so the results above come from the fallback and not
  // from a fixed answer.
  EXPECT_EQ(KeyDecoder(std::string("linux")).TerminalType(), "linux");
}

// LinuxKeySource over a pipe ---------------------------------------------

class CountingFrontEnd : public FrontEnd {
 public:
  void Flush() override { ++flushes; }
  void Tone() override {}
  bool Pauses() const override { return true; }
  void Restore() override {}
  // Set directly by a test to play a failed write: 0 is no error, otherwise an errno such as
  // ENOSPC.
  int OutputError() const override { return outputError; }
  int flushes = 0;
  int outputError = 0;
};

// A fresh pipe for each test. The key source reads one end and is a local of the test's body, so
// it is gone before TearDown closes that end.
class KeySourcePipe : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    CloseWriter();
  }
  void Send(std::string_view bytes) {
    // The tests send few bytes, which fit the pipe's buffer, so writing before anyone reads does
    // not block. A failed ASSERT here leaves only Send(), not the test that called it.
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Closing the only writer is what makes the end of input: the reader first gets the bytes still
  // in the pipe, then read returns 0. While it stays open, an empty pipe just means that nothing
  // has been typed yet.
  void CloseWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    // A test may close the writer itself and TearDown calls this again. The -1 keeps the second
    // call from closing a descriptor number that may belong to something else by then.
    fds_[1] = -1;
  }
  int ReadFd() const { return fds_[0]; }

  CountingFrontEnd frontEnd_;

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(KeySourcePipe, AnAnswerThenEscForeverAtTheEndOfInput) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::nullopt);
  Send("Y\n");
  CloseWriter();
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(Show({keys.ReadKey()}), Keys("Y"));
  // The line feed after "Y" is no key from a pipe, so the end of input comes next. It is asked
  // more than once because the Esc must not run out: a program that keeps asking has to get an
  // answer each time instead of hanging.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(keys.KeyWaiting());
    EXPECT_EQ(Show({keys.ReadKey()}), Keys(Ch(Key::Esc)));
  }
  EXPECT_TRUE(keys.AtEnd());
}

TEST_F(KeySourcePipe, KeyWaitingDoesNotWaitAndDoesNotTakeTheKey) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::string("xterm"));
  // The pipe is empty but its writer is open, so a blocking read here would hang the test.
  EXPECT_FALSE(keys.KeyWaiting());
  Send("\x1b[A");
  EXPECT_TRUE(keys.KeyWaiting());
  // Asked a second time to show that looking leaves the key in place for ReadKey().
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(Show({keys.ReadKey()}), Keys(Ext(Scan::Up)));
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_FALSE(keys.AtEnd());
}

TEST_F(KeySourcePipe, TypeAheadComesFirstAndTheScreenIsFlushedBeforeEveryKey) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::nullopt, "ab");
  Send("c");
  CloseWriter();
  // The elements of a braced list are evaluated from left to right, so the first ReadKey() gives
  // the first key. As plain function arguments the two calls would have no fixed order.
  EXPECT_EQ(Show({keys.ReadKey(), keys.ReadKey()}), Keys("ab"));
  EXPECT_EQ(frontEnd_.flushes, 2) << "what is asked is seen before the answer, even one typed ahead";
  EXPECT_EQ(Show({keys.ReadKey(), keys.ReadKey()}), Keys("c", Ch(Key::Esc)));
}

TEST_F(KeySourcePipe, AfterTheOutputFailedEveryKeyIsEsc) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::nullopt, "a");
  Send("y");
  // Set after the source was made and with keys already waiting: "a" typed ahead and "y" in the
  // pipe. Neither may come out, since the question they would answer could not be shown.
  frontEnd_.outputError = ENOSPC;
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(Show({keys.ReadKey(), keys.ReadKey()}), Keys(Ch(Key::Esc), Ch(Key::Esc))) << "keys waiting are not answers";
}

TEST_F(KeySourcePipe, ALoneEscIsTakenAfterTheWaitWhileTheInputStaysOpen) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::nullopt);
  Send("\x1b");
  // The writer is still open, so neither another byte nor the end of input settles the matter;
  // ReadKey() returns only because the wait for the rest of a sequence runs out.
  EXPECT_EQ(Show({keys.ReadKey()}), Keys(Ch(Key::Esc)));
  Send("\x1bx");
  EXPECT_EQ(Show({keys.ReadKey(), keys.ReadKey()}), Keys(EscKey, "x")) << "from a pipe Esc and a letter are two keys";
  EXPECT_FALSE(keys.AtEnd());
}

TEST_F(KeySourcePipe, AScriptsEscIsEscAndTheByteAfterItAKeyOfItsOwn) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::string("xterm"));
  // Each line feed is dropped and still parts the Esc before it from the next letter. A terminal's
  // decoder would take Esc and line feed together as no key, so the script's Esc answers would be
  // lost; the pipe's rules apply here although the type is xterm. The last Esc does begin a
  // sequence, PgUp.
  Send("y\n\x1b\ny\n\x1b\nY\x1b[5~");
  CloseWriter();
  std::vector<KeyPress> read;
  // Exactly the six keys sent; a seventh call would give the Esc of the end of input.
  for (int i = 0; i < 6; ++i) read.push_back(keys.ReadKey());
  EXPECT_EQ(Show(read), Keys("y", EscKey, "y", EscKey, "Y", Ext(Scan::PgUp)));
}

TEST_F(KeySourcePipe, ALoneEscAtTheEndOfInputIsEsc) {
  LinuxKeySource keys(ReadFd(), frontEnd_, std::nullopt);
  Send("\x1b");
  CloseWriter();
  // The first Esc is the byte sent, the second stands for the end of input. They look the same, so
  // AtEnd() below is what tells that the end was reached.
  EXPECT_EQ(Show({keys.ReadKey(), keys.ReadKey()}), Keys(Ch(Key::Esc), Ch(Key::Esc)));
  EXPECT_TRUE(keys.AtEnd());
}

TEST(KeySource, AnUnreadableInputCountsAsItsEnd) {
  CountingFrontEnd frontEnd;
  // Opening a directory for reading succeeds and only the read fails, which gives a valid
  // descriptor with a lasting error.
  const int fd = ::open("/", O_RDONLY | O_DIRECTORY);  // read gives EISDIR
  ASSERT_GE(fd, 0);
  LinuxKeySource keys(fd, frontEnd, std::nullopt);
  EXPECT_EQ(Show({keys.ReadKey()}), Keys(Ch(Key::Esc)));
  // The failed read counts like an end of input: an Esc is ready at once, so a caller that polls
  // does not wait for keys that cannot come.
  EXPECT_TRUE(keys.KeyWaiting());
  ::close(fd);
}

}  // namespace
}  // namespace vorlix
