// The ReadGets driver: the ways out of a form and their results, the start
// field, display-only fields, the clearing after the form, and the nesting
// of forms run by routines attached to fields.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/ErrorCodes.h"
#include "support/FormRig.h"

namespace vorlix {
namespace {

using testsupport::FormRig;

// A plain character carries its code with a zero scan code; an extended key such as an arrow is
// the reverse, a zero character and a scan code.
KeyPress Char(std::uint8_t c) { return KeyPress{c, 0}; }
KeyPress Ext(std::uint8_t code) { return KeyPress{0, code}; }

// Three string fields of width 5 on rows 3 to 5, values at columns 4 to 8.
struct ThreeFields : FormRig {
  // SayGet takes the column before the row, the reverse of the order in Row and AttrAt. The
  // prompts are three characters long, which puts the values in column 4.
  ThreeFields() {
    gets.SayGet(1, 3, "A: ", a, _STRING, 5);
    gets.SayGet(1, 4, "B: ", b, _STRING, 5);
    gets.SayGet(1, 5, "C: ", c, _STRING, 5);
  }
  void Keys(const std::vector<KeyPress>& list) {
    for (const KeyPress& k : list) keys.keys.push_back(k);
  }
  // The initial values are in place before the constructor's body runs, so the GETs are drawn with
  // them. The GETs refer to these members, so a rig has to stay where it was built.
  std::string a = "aaaaa", b = "bbbbb", c = "ccccc";
};

TEST(ReadGets, WithNoGetsReturnsAtOnce) {
  FormRig rig;
  // Both results are preset to values that the form must replace, so a return that left them
  // untouched would fail.
  rig.form.SGLastKey = 9;
  rig.form.SGExitCode = 7;
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGLastKey, 0);
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::Forward);
  EXPECT_EQ(rig.keys.reads, 0);
}

// The last key reported is not always the one pressed: Ctrl-N is reported as PgDn and Shift-Tab as
// Up, while Tab moves like Down but keeps its own code.
struct WayOut {
  const char* name;
  std::vector<KeyPress> keys;
  int exitCode;
  int lastKey;
  const char* a;  // the three variables afterwards
  const char* b;
  const char* c;
};

TEST(ReadGets, WaysOutOfTheForm) {
  // Typing before the last key shows that each such way out stores the field being edited, Esc
  // included: the "e" typed in the second field ends up in "ebbbb". Moving keys end the form only
  // from the edge: Down needs three presses to pass three fields.
  const WayOut cases[] = {
      {"Enter past the last field", {Char('x'), Char(Key::Enter), Char(Key::Enter), Char('y'), Char(Key::Enter)},
       sg_exit::Forward, form_keys::Enter, "xaaaa", "bbbbb", "ycccc"},
      {"Down past the last field", {Ext(Scan::Down), Ext(Scan::Down), Ext(Scan::Down)}, sg_exit::Forward,
       form_keys::Down, "aaaaa", "bbbbb", "ccccc"},
      {"Tab acts as Down but leaves 9", {Char(Key::Tab), Char(Key::Tab), Char(Key::Tab)}, sg_exit::Forward,
       form_keys::Tab, "aaaaa", "bbbbb", "ccccc"},
      {"PgDn in the second field", {Char(Key::Enter), Char('x'), Ext(Scan::PgDn)}, sg_exit::AtOnce, form_keys::PgDn,
       "aaaaa", "xbbbb", "ccccc"},
      {"Ctrl-N is PgDn", {Char(Key::CtrlN)}, sg_exit::AtOnce, form_keys::PgDn, "aaaaa", "bbbbb", "ccccc"},
      {"PgUp ends the form", {Char(Key::Enter), Char(Key::Enter), Ext(Scan::PgUp)}, sg_exit::Backward,
       form_keys::PgUp, "aaaaa", "bbbbb", "ccccc"},
      {"Up in the first field", {Char('x'), Ext(Scan::Up)}, sg_exit::Backward, form_keys::Up, "xaaaa", "bbbbb",
       "ccccc"},
      {"Shift-Tab in the first field", {Ext(Scan::ShiftTab)}, sg_exit::Backward, form_keys::Up, "aaaaa", "bbbbb",
       "ccccc"},
      {"Left at the first column of the first field", {Ext(Scan::Left)}, sg_exit::Backward, form_keys::Left, "aaaaa",
       "bbbbb", "ccccc"},
      {"Ctrl-End", {Char(Key::Enter), Char('z'), Ext(Scan::CtrlEnd)}, sg_exit::Forward, form_keys::CtrlEnd, "aaaaa",
       "zbbbb", "ccccc"},
      {"Ctrl-Q", {Char(Key::CtrlQ)}, sg_exit::Quit, form_keys::Quit, "aaaaa", "bbbbb", "ccccc"},
      {"Esc stores the field being edited", {Char(Key::Enter), Char('e'), Char(Key::Esc)}, sg_exit::Escape,
       form_keys::Esc, "aaaaa", "ebbbb", "ccccc"},
  };
  for (const WayOut& w : cases) {
    SCOPED_TRACE(w.name);
    ThreeFields rig;
    rig.Keys(w.keys);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.form.SGExitCode, w.exitCode);
    EXPECT_EQ(rig.form.SGLastKey, w.lastKey);
    EXPECT_EQ(rig.a, w.a);
    EXPECT_EQ(rig.b, w.b);
    EXPECT_EQ(rig.c, w.c);
    // An empty queue shows that the form took every key and did not end early on one of the first.
    EXPECT_TRUE(rig.keys.keys.empty()) << "keys left over";
    EXPECT_EQ(rig.gets.Count(), 0) << "the GETs are released";
    EXPECT_EQ(rig.form.SGCurrentField, 0);
  }
}

TEST(ReadGets, EscIsIgnoredUnlessAllowed) {
  ThreeFields rig;
  rig.form.SGEscape = false;
  // The first Esc would end the form at once and leave A unchanged if it were obeyed. PgDn is then
  // needed to get out.
  rig.Keys({Char(Key::Esc), Char('x'), Char(Key::Esc), Ext(Scan::PgDn)});
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::AtOnce);
  EXPECT_EQ(rig.a, "xaaaa");
}

TEST(ReadGets, FieldsAreLeftAndEnteredAtTheirEdges) {
  ThreeFields rig;
  // Right on the last column of A goes to B; Left at the first column of B
  // goes back to A at its first column; Ctrl-C goes to the last field and
  // Ctrl-R to the first.
  rig.Keys({Ext(Scan::End), Ext(Scan::Right), Char('1'), Ext(Scan::Left), Ext(Scan::Left), Char('2'),
            Char(Key::CtrlC), Char('3'), Char(Key::CtrlR), Char('4'), Char(Key::Esc)});
  rig.editor.ReadGets();
  EXPECT_EQ(rig.a, "4aaaa");
  EXPECT_EQ(rig.b, "1bbbb");
  EXPECT_EQ(rig.c, "3cccc");
}

TEST(ReadGets, OnAFormOfOneGetCtrlRAndCtrlCEndIt) {
  // With one field the first and the last are the field itself, so there is nowhere to move. The
  // key ends the form forward and is reported under its own code.
  for (const std::uint8_t key : {Key::CtrlR, Key::CtrlC}) {
    FormRig rig;
    std::string v = "v";
    rig.gets.SayGet(1, 1, "", v, _STRING, 3);
    rig.Type(key);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.form.SGLastKey, key);
    EXPECT_EQ(rig.form.SGExitCode, sg_exit::Forward);
    EXPECT_TRUE(rig.keys.keys.empty());
  }
}

TEST(ReadGets, TypingIntoTheLastColumnMovesOnUnlessConfirmIsSet) {
  {
    // The "5" fills column 5 of A and moves the cursor on, so the "x" is the first character of B.
    ThreeFields rig;
    rig.Type("12345x");
    rig.Press(Scan::PgDn);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.a, "12345");
    EXPECT_EQ(rig.b, "xbbbb");
  }
  ThreeFields rig;
  rig.form.SGConfirm = true;
  rig.Type("12345x");
  rig.Press(Scan::PgDn);
  rig.editor.ReadGets();
  // The cursor stays on the last column; filling it rings the bell.
  EXPECT_EQ(rig.a, "1234x");
  EXPECT_EQ(rig.b, "bbbbb");
  // One bell is for the "5" that fills the last column and one for the "x" that replaces it there.
  EXPECT_EQ(rig.Beeps(), 2);
}

TEST(ReadGets, NextFieldChoosesTheStartFieldWhenInRange) {
  // The start field may be 1 to 3 here. Both 4 and 0 fall back to the first field without an
  // error, and the request is used up in each case.
  const struct {
    int next;
    const char* a;
    const char* c;
  } cases[] = {{3, "aaaaa", "zcccc"}, {4, "zaaaa", "ccccc"}, {0, "zaaaa", "ccccc"}};
  for (const auto& t : cases) {
    ThreeFields rig;
    rig.form.SGNextField = static_cast<std::uint8_t>(t.next);
    rig.Type("z", Key::Esc);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.a, t.a) << t.next;
    EXPECT_EQ(rig.c, t.c) << t.next;
    EXPECT_EQ(rig.form.SGNextField, 0);
  }
}

TEST(ReadGets, NextFieldAfterAFieldChoosesWhereToGoAndBeyondTheCountEndsTheProgram) {
  {
    ThreeFields rig;
    // The VALID routine runs as Enter leaves field 1, and its choice replaces the normal next
    // field: the "z" goes into C and B is passed over.
    rig.gets.Entry(1)->ValidProc = [&] { rig.form.SGNextField = 3; };
    rig.Type(Key::Enter, "z", Key::Esc);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.c, "zcccc");
    EXPECT_EQ(rig.b, "bbbbb");
  }
  ThreeFields rig;
  rig.gets.Entry(1)->ValidProc = [&] { rig.form.SGNextField = 5; };
  rig.Type(Key::Enter);
  // In contrast to the start field, a number beyond the count set during the form is an error that
  // ends the program. Ends catches that, so the error code and text can be examined afterwards.
  EXPECT_TRUE(rig.Ends([&] { rig.editor.ReadGets(); }));
  EXPECT_EQ(rig.errors.ErrorCode, error_code::BeyondRange);
  EXPECT_EQ(rig.errors.ErrorText, "SGNextField = 5\r\nValid Range = 1..3 [ReadGets]");
}

TEST(ReadGets, AWayOutEndsTheFormWhateverFieldARoutineChoseNext) {
  // The WHEN routine of field 1 chooses field 3, or field 1 itself, to come
  // next; the key that ends the form is followed by a "z" that would land in
  // field 3.
  const struct {
    const char* name;
    int next;
    std::vector<KeyPress> keys;
    int exitCode;
  } cases[] = {
      {"Esc", 3, {Char(Key::Esc)}, sg_exit::Escape},
      {"Ctrl-Q", 3, {Char(Key::CtrlQ)}, sg_exit::Quit},
      {"PgDn", 3, {Ext(Scan::PgDn)}, sg_exit::AtOnce},
      {"PgUp", 3, {Ext(Scan::PgUp)}, sg_exit::Backward},
      {"Ctrl-End", 3, {Ext(Scan::CtrlEnd)}, sg_exit::Forward},
      {"an exit key", 3, {Char('q')}, sg_exit::AtOnce},
      {"a function key's routine that stops the form", 3, {Ext(Scan::F1)}, sg_exit::AtOnce},
      {"the keys running out while field 1 sends the cursor to itself", 1, {}, sg_exit::Escape},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    ThreeFields rig;
    // The field number is copied into the routine, while the rig is taken by reference so that the
    // routine changes the form that is running.
    rig.gets.Entry(1)->WhenProc = [&rig, next = t.next] { rig.form.SGNextField = static_cast<std::uint8_t>(next); };
    rig.form.SGExitKeys.set('q');
    // The first routine, at index 0, belongs to F1. It only raises the stop flag; the form then
    // ends as it does with an exit key.
    rig.form.SGKeyProcs[0] = [&rig] { rig.form.SGAbort = true; };
    rig.Keys(t.keys);
    // The case without keys must stay without them: a "z" would be typed into field 1 and the
    // queue would not run out at once.
    if (!t.keys.empty()) rig.Type("z");
    rig.editor.ReadGets();
    EXPECT_EQ(rig.form.SGExitCode, t.exitCode);
    EXPECT_EQ(rig.c, "ccccc");
    EXPECT_EQ(rig.form.SGNextField, 0);
    EXPECT_EQ(rig.gets.Count(), 0);
  }
}

TEST(ReadGets, DisplayOnlyFieldsArePassedOverInTheDirectionOfTravel) {
  {
    ThreeFields rig;
    // With no field to edit, the form ends forward without reading a key; otherwise it would wait
    // for input that no field could take.
    for (int i = 1; i <= 3; ++i) rig.gets.Entry(i)->DisplayOnly = true;
    rig.editor.ReadGets();
    EXPECT_EQ(rig.keys.reads, 0);
    EXPECT_EQ(rig.form.SGExitCode, sg_exit::Forward);
    EXPECT_EQ(rig.gets.Count(), 0);
  }
  ThreeFields rig;
  rig.gets.Entry(2)->DisplayOnly = true;
  // Enter in A lands in C; Up in C lands in A.
  rig.Type(Key::Enter, "c");
  rig.Press(Scan::Up);
  rig.Type("q", Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(rig.a, "qaaaa");
  EXPECT_EQ(rig.c, "ccccc");
  // The "c" typed into C leaves its text as it was, so B being untouched is what shows that the
  // key did not go there.
  EXPECT_EQ(rig.b, "bbbbb");
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::Escape);
}

TEST(ReadGets, AfterTheFormDelimitersAreBlankAndValuesInTheSayColour) {
  FormRig rig;
  rig.gets.DefaultLeftDelim = "[";
  rig.gets.DefaultRightDelim = "]";
  // The pairs are foreground and background: 7 on 0 for the SAY colour gives attribute 0x07, and 0
  // on 7 for the GET colour gives 0x70.
  rig.lib.SetColors(7, 0, 0, 7);
  std::string v = "abc";
  rig.gets.SayGet(2, 2, "V: ", v, _STRING, 3);  // [ at 5, value 6-8, ] at 9
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  // Row takes the first and last column, not a length: 2 to 9 is eight characters. The brackets at
  // 5 and 9 have become blanks, and the value between them is kept.
  EXPECT_EQ(rig.Row(2, 2, 9), "V:  abc ");
  for (int col = 5; col <= 9; ++col) EXPECT_EQ(rig.AttrAt(2, col), 0x07) << col;

  // Without the clearing the fields stay framed in the GET colour.
  FormRig kept;
  kept.form.SGClearAfterRead = false;
  kept.gets.DefaultLeftDelim = "[";
  kept.gets.DefaultRightDelim = "]";
  kept.gets.SayGet(2, 2, "V: ", v, _STRING, 3);
  kept.Type(Key::Esc);
  kept.editor.ReadGets();
  EXPECT_EQ(kept.Row(2, 2, 9), "V: [abc]");
  EXPECT_EQ(kept.AttrAt(2, 6), 0x70);
}

TEST(ReadGets, TheCursorShapeAndTheConsoleColourComeBack) {
  ThreeFields rig;
  rig.screen.SetCursorShape(0x0102);
  rig.lib.StandardColor = 0x1E;
  rig.Press(Scan::Ins);  // insert mode during the form
  rig.keys.onRead = [&] {
    // The count is 1 once the Ins has been consumed, so this looks at the cursor in insert mode
    // just before the Esc is read.
    if (rig.keys.reads == 1) {
      EXPECT_EQ(rig.screen.CursorShape(), rig.lib.InsertCursor);
    }
  };
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  // The insert mode outlasts the form, but its cursor shape does not: the shape set before
  // ReadGets is restored whatever the mode is.
  EXPECT_TRUE(rig.lib.SGInsert);
  EXPECT_EQ(rig.screen.CursorShape(), 0x0102);
  EXPECT_EQ(rig.console.Attribute(), 0x1E);
}

TEST(ReadGets, TheCursorStandsOnTheFieldBeingEdited) {
  ThreeFields rig;
  std::vector<std::pair<int, int>> seen;
  rig.keys.onRead = [&] { seen.emplace_back(rig.screen.CursorRow(), rig.screen.CursorCol()); };
  rig.Type("x", Key::Enter);
  rig.Press(Scan::End);
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  // There is one position for each of the four keys, noted before the key acts: the start of A,
  // one column on after "x", the start of B after Enter, and column 8, the last of a full field,
  // after End.
  const std::vector<std::pair<int, int>> expected = {{3, 4}, {3, 5}, {4, 4}, {4, 8}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace vorlix
