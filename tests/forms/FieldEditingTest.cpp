// Editing the text of a field: templates and their literals, insert and
// overwrite, deletion and words, the picture functions, what each type and
// template accepts, and what is stored back into each type of variable.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/FormRig.h"

namespace vorlix {
namespace {

using testsupport::FormRig;
using testsupport::KeyText;
using testsupport::GetVariables;

// One field at row 1, value from column 1; keys then Esc.
struct OneField : FormRig {
  // SayGet draws and registers the GET with an empty prompt, which is why the value itself starts
  // in column 1. The picture is applied afterwards, because PICTURE takes no field argument and
  // works on the GET just defined; a null picture means the field keeps the behaviour of its type
  // alone.
  template <typename T>
  void Define(T& variable, std::uint8_t type, std::uint8_t width, std::uint8_t decimals = 0,
              const char* picture = nullptr) {
    gets.SayGet(1, 1, "", variable, type, width, decimals);
    if (picture) gets.PICTURE(picture);
  }
  // Runs the form; the screen text of the field is noted at the last key
  // read (the Esc that ends it).
  std::string Run(int width) {
    // The callback fires before each key takes effect and overwrites the text each time, so what
    // remains is the state after all keys but the Esc. The keys under test must be queued before
    // Run is called, since the Esc is appended behind them.
    keys.onRead = [this, width] { shown = Row(1, 1, width); };
    Type(Key::Esc);
    editor.ReadGets();
    return shown;
  }
  std::string shown;
};

TEST(FieldEditing, DateTemplateJumpsOverLiteralsAndDeletionKeepsThem) {
  // Each case starts from "12/31/1994" with the cursor in column 1, and its function only queues
  // keys; nothing is edited until Run. In the first case "12" fills the month, "31" lands in
  // columns 4 and 5 and "19" in 7 and 8, so the date comes out unchanged. If a slash could be
  // overwritten, the "3" would stand in column 3.
  const struct {
    const char* name;
    std::function<void(OneField&)> keys;
    const char* stored;
  } cases[] = {
      {"typing jumps over the slashes", [](OneField& r) { r.Type("123119"); }, "12/31/1994"},
      {"Del at the first position pulls the month's second digit left",
       [](OneField& r) { r.Press(Scan::Del); }, "2 /31/1994"},
      {"insert at the first position shifts only the month",
       [](OneField& r) {
         // With insert on, the "5" pushes the "1" to column 2 and the "2" falls off at the slash:
         // "12" becomes "51" while the day and year stay where they are.
         r.Press(Scan::Ins);
         r.Type("5");
       },
       "51/31/1994"},
      {"Backspace steps back over a literal and deletes",
       [](OneField& r) { r.Type("12", Key::Backspace); },  // from the day back over "/"
       "1 /31/1994"},
      {"Ctrl-Y at the first position blanks the field but keeps its literals",
       [](OneField& r) { r.Type(Key::CtrlY); }, "  /  /    "},
      // A literal counts as a character that is not blank.
      {"End goes after the last non-blank character", [](OneField& r) {
         // After Ctrl-Y and "1" the text is "1 /  /    ". The last non-blank is the slash in
         // column 6, so End puts the cursor in column 7 and the "2" becomes the first digit of the
         // year.
         r.Type(Key::CtrlY);
         r.Type("1");
         r.Press(Scan::End);
         r.Type("2");
       }, "1 /  /2   "},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    OneField rig;
    // Four-digit years make the date ten characters long, the width of the field and of the
    // expected texts.
    rig.dates.CenturyDisplay = true;
    std::string date = "12/31/1994";
    rig.Define(date, _DATE, 10);
    t.keys(rig);
    EXPECT_EQ(rig.Run(10), t.stored);
    // The string variable receives the text as edited, even when it is no real date, such as
    // "51/31/1994", or is blank between the slashes.
    EXPECT_EQ(date, t.stored);
  }
}

// "abcde" with "X" inserted at column 2 becomes "aXbcd" and the "e" is lost. The cursor then
// stands on the "b", which "Y" replaces once overwrite is back.
TEST(FieldEditing, InsertModeShiftsToTheEndAndTheLastCharacterFallsOff) {
  OneField rig;
  std::string v = "abcde";
  rig.Define(v, _STRING, 5);
  rig.Press(Scan::Right);
  rig.Press(Scan::Ins);
  rig.Type("X");
  rig.Press(Scan::Ins);  // back to overwrite
  rig.Type("Y");
  EXPECT_EQ(rig.Run(5), "aXYcd");
  // The insert mode is kept in the library's state rather than in the form, so it can still be
  // read after ReadGets; two presses of Ins bring it back to off.
  EXPECT_FALSE(rig.lib.SGInsert);
}

TEST(FieldEditing, WordsAndDeletion) {
  // The text is 13 characters in a field of 14, so column 14 is a blank that End can reach. The
  // "*" typed after a cursor key marks where the cursor had stopped.
  const struct {
    const char* name;
    std::function<void(OneField&)> keys;
    const char* stored;
  } cases[] = {
      {"Ctrl-F to the next word", [](OneField& r) { r.Type(Key::CtrlF, "*"); }, "one *wo three "},
      {"Ctrl-F past the last word goes onto its last character",
       [](OneField& r) {
         // End goes to column 14 and Left to column 13, the final "e". There is no further word,
         // so Ctrl-F stays on that character and the "*" replaces it instead of landing in the
         // blank behind.
         r.Press(Scan::End);
         r.Press(Scan::Left);
         r.Type(Key::CtrlF, "*");
       },
       "one two thre* "},
      {"Ctrl-A from the end to the start of the last word",
       [](OneField& r) {
         r.Press(Scan::End);
         r.Type(Key::CtrlA, "*");
       },
       "one two *hree "},
      {"Ctrl-A from the start of a word to the start of the previous one",
       [](OneField& r) {
         // The two Ctrl-F go to columns 5 and 9. From the first letter of "three", Ctrl-A must not
         // stay on that word but go back to column 5.
         r.Type(Key::CtrlF, Key::CtrlF, Key::CtrlA, "*");
       },
       "one *wo three "},
      {"Ctrl-T deletes the word right of the cursor", [](OneField& r) { r.Type(Key::CtrlT); }, " two three    "},
      {"Ctrl-T on blanks deletes the blanks", [](OneField& r) {
         // Three steps right put the cursor on the blank in column 4. Only the run of blanks goes;
         // the word "two" behind it stays and moves up against "one".
         r.Press(Scan::Right);
         r.Press(Scan::Right);
         r.Press(Scan::Right);
         r.Type(Key::CtrlT);
       }, "onetwo three  "},
      {"Ctrl-U brings the variable's value back", [](OneField& r) { r.Type("xyz", Key::CtrlU, "Q"); },
       "Qne two three "},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    OneField rig;
    std::string v = "one two three";
    rig.Define(v, _STRING, 14);
    t.keys(rig);
    rig.Run(14);
    // The variable goes in with 13 characters and comes back with 14, because the stored text is
    // padded to the width of the field. In the Ctrl-U case the "Q" replaces the first letter,
    // which shows that the cursor went back to column 1 as well.
    EXPECT_EQ(v, t.stored);
  }
}

TEST(PictureFunctions, ChangeHowTheFieldBehaves) {
  // Refused keys do not move the cursor: with "AA" the "1" of "a1b" is skipped and "b" still goes
  // to the second position. With "@E" the cursor enters at column 6 for "ab cd", but on column 10
  // when all ten columns are filled, so that the "!" replaces the last character.
  const struct {
    const char* name;
    const char* initial;
    const char* picture;
    std::string keys;
    const char* stored;
  } cases[] = {
      {"K: the first data key clears the field", "12/12/1982", "@K", "35", "35        "},
      {"K: after a cursor key nothing is cleared", "12/12/1982", "@K", KeyText(Key::CtrlF, "5"), "12/12/1985"},
      {"E: the cursor enters after the last non-blank", "ab cd", "@E", "!", "ab cd!    "},
      {"E: on the last column of a full field", "12/12/1982", "@E", "!", "12/12/198!"},
      {"!: every typed letter upper case", "12/12/1982", "@!", "ab", "AB/12/1982"},
      {"! template character", "12/12/1982", "!!XXXX", "abcd", "ABcd2/1982"},
      {"A: letters only, upper case", "12/12/1982", "AA", "a1b", "AB/12/1982"},
      {"9: digits and blanks only", "12/12/1982", "99", "a1 ", "1 /12/1982"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    OneField rig;
    std::string v = t.initial;
    rig.Define(v, _STRING, 10, 0, t.picture);
    rig.Type(t.keys);
    rig.Run(10);
    // A template shorter than the value leaves the rest of the variable alone: "99" edits two
    // characters of "12/12/1982" and "/12/1982" is still there afterwards.
    EXPECT_EQ(v.substr(0, std::string(t.stored).size()), t.stored);
  }
}

TEST(PictureFunctions, MultipleChoiceCyclesThroughTheList) {
  OneField rig;
  std::string v = "B";
  rig.Define(v, _STRING, 1, 0, "@M A;B;C");
  std::vector<std::string> shown;
  // Run keeps only the last text, but here the text at each read matters, so the test collects
  // them itself and queues its own Esc.
  rig.keys.onRead = [&] { shown.push_back(rig.Row(1, 1, 1)); };
  // From "B" the first blank gives "C", the second wraps round to "A", "x" changes nothing, and
  // the last blank gives "B" again. Five keys make five entries, the first taken before any key
  // has acted.
  rig.Type("  x ", Key::Esc);
  rig.editor.ReadGets();
  // A blank steps on, other characters do nothing.
  EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A", "A", "B"}));
  EXPECT_EQ(v, "B");
}

TEST(PictureFunctions, ZShowsARealOfZeroAsBlanks) {
  OneField rig;
  double amount = 0;
  rig.Define(amount, _REAL, 8, 2, "@Z");
  // Without the "Z" function a zero with two decimals would show as "0.00" at the right edge of
  // the field.
  EXPECT_EQ(rig.Run(8), "        ");
}

TEST(Typing, IsFilteredByTypeAndTemplate) {
  // Each case sends one key to a fresh form and compares the screen, the bell and the modified
  // flag. The accepted keys differ from the character they replace, so acceptance always shows on
  // the screen.
  const struct {
    const char* name;
    std::uint8_t type;
    std::uint8_t width;
    const char* picture;
    std::uint8_t key;
    bool accepted;
  } cases[] = {
      {"byte digit", _BYTE, 3, nullptr, '5', true},
      {"byte letter", _BYTE, 3, nullptr, 'a', false},
      {"byte minus", _BYTE, 3, nullptr, '-', false},
      {"word minus", _WORD, 5, nullptr, '-', false},
      {"integer minus", _INTEGER, 6, nullptr, '-', true},
      {"longint letter", _LONGINT, 11, nullptr, 'x', false},
      {"real minus", _REAL, 8, nullptr, '-', true},
      {"real letter", _REAL, 8, nullptr, 'e', false},
      {"logical t", _LOGICAL, 1, nullptr, 't', true},
      {"logical q", _LOGICAL, 1, nullptr, 'q', false},
      {"Y template n", _STRING, 1, "Y", 'n', true},
      {"Y template x", _STRING, 1, "Y", 'x', false},
      {"L template f", _STRING, 1, "L", 'f', true},
      {"L template z", _STRING, 1, "L", 'z', false},
      {"# template point", _STRING, 1, "#", '.', true},
      {"# template letter", _STRING, 1, "#", 'k', false},
      {"a template accented letter", _STRING, 1, "a", 130, true},
      {"a template digit", _STRING, 1, "a", '3', false},
      {"read-only field", _READONLY, 3, nullptr, 'z', false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    OneField rig;
    GetVariables& v = rig.vars;
    v.text = "   ";
    v.readonly = "abc";
    // The type is known only at run time, so For picks the variable that matches it. Decimals are
    // given to the real field only.
    rig.gets.SayGet(1, 1, "", v.For(t.type), t.type, t.width, t.type == _REAL ? 2 : 0);
    if (t.picture) rig.gets.PICTURE(t.picture);
    // In a field of width 1 an accepted key fills the last column. Without confirmation that would
    // leave the only field and end the form before the Esc is read, and the noted text would still
    // be the one before the key.
    rig.form.SGConfirm = true;  // stay in the field
    rig.keys.keys.push_back(KeyPress{t.key, 0});
    const std::string before = rig.Row(1, 1, t.width);
    const std::string after = rig.Run(t.width);
    if (t.accepted) {
      EXPECT_NE(after, before);
      // Filling the last column with confirmation on rings the bell too.
      EXPECT_EQ(rig.Beeps(), t.width == 1 ? 1 : 0);
    } else {
      EXPECT_EQ(after, before);
      // A refused key rings the bell once, but a read-only field ignores typing silently.
      EXPECT_EQ(rig.Beeps(), t.type == _READONLY ? 0 : 1);
    }
    EXPECT_EQ(rig.form.SGModified, t.accepted);
  }
}

TEST(Typing, PrintableOnlyRefusesControlCharactersButKeepsSomeLetters) {
  for (const auto& [key, accepted] : std::vector<std::pair<std::uint8_t, bool>>{{28, false}, {129, true}, {200, false},
                                                                              {225, true}}) {
    OneField rig;
    // The underscores differ from every key in the list, so finding the key in the first position
    // proves that it was typed.
    std::string v = "__";
    rig.Define(v, _STRING, 2);
    rig.form.SGPrintableOnly = true;
    rig.keys.keys.push_back(KeyPress{key, 0});
    rig.Run(2);
    // Where char is signed, 129 is stored as a negative number, and a comparison with the plain
    // std::uint8_t would be false even for an accepted key. The cast makes both sides the same
    // type.
    EXPECT_EQ(v[0] == static_cast<char>(key), accepted) << int{key};
  }
}

TEST(Typing, TheRealFieldTakesAPointAndAMinusOnlyWhereTheyFit) {
  // A point moves the digits typed so far up to the decimals and the cursor behind the point. So
  // "12" turns into "   12.00" and the following "5" replaces the first decimal, giving "
  // 12.50".
  const struct {
    const char* keys;
    const char* shown;
    double stored;
  } cases[] = {
      {"12.5", "   12.50", 12.5},
      {"-.", "    -.00", 0},        // a minus sign survives the reformatting of 0
      {"-3.25", "   -3.25", -3.25},
      {"1-2.", "   12.00", 12},     // a minus after a digit is dropped
      {"7.2.5", "    7.25", 7.25},  // a second point after the decimals is dropped
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.keys);
    OneField rig;
    double amount = 0;
    rig.Define(amount, _REAL, 8, 2);
    // With confirmation on, a key that reaches the last decimal does not leave the field, so the
    // text can still be read from the screen at the Esc.
    rig.form.SGConfirm = true;
    rig.Type(t.keys);
    EXPECT_EQ(rig.Run(8), t.shown);
    EXPECT_DOUBLE_EQ(amount, t.stored);
  }
}

TEST(Typing, WithADecimalCommaTheRealFieldTakesTheCommaForThePoint) {
  // In the refused case "1", "2" and "5" overwrite the first three columns of "    0,00". The old
  // "0,00" stays visible to the right, yet 125 is what gets stored.
  const struct {
    const char* keys;
    const char* shown;
    double stored;
  } cases[] = {
      {"12,5", "   12,50", 12.5},
      {"12.5", "125 0,00", 125},  // the point is no decimal separator now: refused
      {"-,", "    -,00", 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.keys);
    OneField rig;
    // The separator is set before the field is defined, so the zero is formatted with a comma from
    // the start.
    rig.text.DecimalPoint = ',';
    double amount = 0;
    rig.Define(amount, _REAL, 8, 2);
    rig.form.SGConfirm = true;
    rig.Type(t.keys);
    EXPECT_EQ(rig.Run(8), t.shown);
    EXPECT_DOUBLE_EQ(amount, t.stored);
  }
}

TEST(Typing, TheCustomMarkTakesOnlyTheCustomCharacters) {
  // The value "||" looks like the mark itself. When the mark is editable the cursor starts in
  // column 1 and "7" replaces the first bar; when it is a literal the cursor starts behind it, and
  // "8" goes into column 2.
  const struct {
    bool custom;  // custom characters defined
    const char* keys;
    const char* stored;
  } cases[] = {
      {true, "7", "7|"},   // taken at the mark
      {true, "8", "||"},   // refused
      {false, "8", "|8"},  // without custom characters the mark is a literal
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.keys) + (t.custom ? " custom" : ""));
    OneField rig;
    if (t.custom) rig.form.SGCustomChars.set('7');
    rig.form.SGConfirm = true;
    std::string v = "||";
    rig.Define(v, _STRING, 2, 0, "|X");
    rig.Type(t.keys);
    rig.Run(2);
    EXPECT_EQ(v, t.stored);
  }
}

TEST(Typing, EnterInANumberKeepsWhatWasTypedLeftOfTheCursor) {
  // Both cases type "12" over the blanks of "  345". They differ only in the Right and Left that
  // follow: the cursor ends in the same column, but moving it makes the digits to its right count
  // as well.
  const struct {
    const char* name;
    std::function<void(OneField&)> keys;
    std::int16_t stored;
  } cases[] = {
      // "  345" becomes "12345" as typed; Enter keeps only "12".
      {"typed digits then Enter", [](OneField& r) { r.Type("12", Key::Enter); }, 12},
      {"after a cursor key the whole text counts",
       [](OneField& r) {
         r.Type("12");
         r.Press(Scan::Right);
         r.Press(Scan::Left);
         r.Type(Key::Enter);
       },
       12345},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    OneField rig;
    std::int16_t n = 345;
    std::int16_t dummy = 0;
    rig.Define(n, _INTEGER, 5);
    rig.gets.Entry(1)->RangeOn = false;
    // The second field gives Enter somewhere to go. With one field Enter would end the form and
    // the Esc would not be read, so the first field could not be seen after it was stored and
    // redrawn.
    rig.gets.SayGet(1, 2, "", dummy, _INTEGER, 5);
    std::string shown;
    rig.keys.onRead = [&] { shown = rig.Row(1, 1, 5); };
    t.keys(rig);
    rig.Type(Key::Esc);
    rig.editor.ReadGets();
    EXPECT_EQ(n, t.stored);
    // On leaving, the field is redrawn from the stored number, right-aligned: 12 shows as "   12",
    // and the leftover "345" is gone from the screen.
    EXPECT_EQ(shown, IntToText(t.stored, 5));
  }
}

}  // namespace
}  // namespace vorlix
