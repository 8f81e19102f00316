// The rules of a field's text, straight on FieldText: typing, deleting and
// moving with the template's literals standing still, what each operation
// reports for the drawing, and where a real field drops a point or a minus.
#include "forms/FieldText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vorlix {
namespace {

// A field of one GET, from column 1, over a string variable; its columns
// are the template's when there is one, else its width.
struct Field {
  // The entry is bound to the member, not to the constructor's parameter, so that the binding
  // lasts as long as the Field. A copied or moved Field would carry an entry bound to the string
  // of the original.
  explicit Field(std::string value, const char* tmpl = "", std::uint8_t type = _STRING) : variable(std::move(value)) {
    e.FieldType = type;
    e.VarPtr = BindGetVariable(variable, type);
    e.Width = static_cast<std::uint8_t>(variable.size());
    e.FirstCol = 1;
    if (*tmpl) e.Template = tmpl;
    // LastCol is the last column of the field, not the one behind it: "abcde" without a template
    // covers columns 1 to 5, and so does "(999)" with its brackets counted.
    e.LastCol = e.FirstCol + (*tmpl ? static_cast<int>(std::string(tmpl).size()) : e.Width) - 1;
  }
  // The letters a yes/no or logical position accepts are handed to FieldText from outside, so
  // these tests need no form or language settings.
  static FieldRules Rules() {
    FieldRules rules;
    rules.yesNoLetters = "NY";
    rules.logicalLetters = "FNTYfnty";
    return rules;
  }
  std::string variable;
  GetEntry e;
};

// What a change asks to draw: "whole", "first-last", both, or "-".
std::string Drawn(const FieldChange& c) {
  std::string d = c.whole ? "whole" : "";
  if (c.HasColumns()) {
    if (!d.empty()) d += '+';
    d.append(std::to_string(c.first)).append(1, '-').append(std::to_string(c.last));
  }
  return d.empty() ? "-" : d;
}

using Op = std::function<FieldChange(FieldText&)>;
// The second argument of Put selects insert mode; here it is off, so the key replaces the
// character under the cursor. The key is captured by value because the operation is kept in the
// table and runs later.
Op Put(char key) {
  return [key](FieldText& t) { return t.Put(static_cast<std::uint8_t>(key), false); };
}
Op Insert(char key) {
  return [key](FieldText& t) { return t.Put(static_cast<std::uint8_t>(key), true); };
}

TEST(FieldText, EditingKeepsTheTemplatesLiteralsInPlace) {
  const Op del = [](FieldText& t) { return t.Delete(); };
  const Op backspace = [](FieldText& t) { return t.Backspace(); };
  // An insert asks for drawing up to the last column of the field, even when the shift stops at a
  // literal: "12/34" with "5" inserted at column 1 changes two characters but reports "1-5".
  // Clearing for "K" and restoring literals change the text without counting as modified, and a
  // read-only field neither takes a key nor reports it as refused.
  const struct {
    const char* name;
    std::uint8_t type;
    const char* tmpl;
    const char* text;
    int col;
    Op op;
    const char* after;
    int colAfter;
    const char* drawn;
    bool refused;
    bool modified;
  } cases[] = {
      {"overwrite", _STRING, "", "abcde", 2, Put('X'), "aXcde", 3, "2-2", false, true},
      {"insert shifts to the end", _STRING, "", "abcde", 2, Insert('X'), "aXbcd", 3, "2-5", false, true},
      {"insert shifts up to the literal", _STRING, "99/99", "12/34", 1, Insert('5'), "51/34", 2, "1-5", false, true},
      {"insert next to a literal replaces", _STRING, "99/99", "12/34", 2, Insert('5'), "15/34", 3, "2-5", false, true},
      {"a key the template refuses", _STRING, "99/99", "12/34", 1, Put('a'), "12/34", 1, "-", true, false},
      {"upper case at \"!\"", _STRING, "!x", "ab", 1, Put('q'), "Qb", 2, "1-1", false, true},
      {"a read-only field takes nothing", _READONLY, "", "abc", 1, Put('z'), "abc", 1, "-", false, false},
      {"Del pulls the rest left", _STRING, "", "abcde", 2, del, "acde ", 2, "whole", false, true},
      {"Del pulls up to the literal", _STRING, "99/99", "12/34", 1, del, "2 /34", 1, "whole", false, true},
      {"Del on a literal does nothing", _STRING, "(999)", "(123)", 5, del, "(123)", 5, "-", false, false},
      {"Backspace over a literal deletes the digit before it", _STRING, "99-99", "12-34", 4, backspace, "1 -34", 2,
       "whole", false, true},
      {"Backspace next to a leading literal does nothing", _STRING, "(999)", "(123)", 2, backspace, "(123)", 2, "-",
       false, false},
      {"Backspace on a trailing literal deletes the digit before it", _STRING, "(999)", "(123)", 5, backspace,
       "(12 )", 4, "whole", false, true},
      {"Ctrl-T deletes a word", _STRING, "", "one two", 1, [](FieldText& t) { return t.DeleteWord(); }, " two   ",
       1, "whole", false, true},
      {"Ctrl-T on blanks deletes the blanks", _STRING, "", "one  two", 4,
       [](FieldText& t) { return t.DeleteWord(); }, "onetwo  ", 4, "whole", false, true},
      {"Ctrl-Y keeps the literals", _STRING, "99/99", "12/34", 2, [](FieldText& t) { return t.ClearToEnd(); },
       "1 /  ", 2, "whole", false, true},
      {"the first key of \"K\" clears to the literals", _STRING, "(X)X", "(a)b", 2,
       [](FieldText& t) { return t.Clear(); }, "( ) ", 2, "whole", false, false},
      {"the literals restored", _STRING, "99/99", "12x34", 1, [](FieldText& t) { return t.RestoreLiterals(); },
       "12/34", 1, "whole", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh entry for each case keeps one operation from affecting the next; FieldText works on
    // this entry, so the field is declared first.
    Field field(c.text, c.tmpl, c.type);
    FieldText text(field.e, Field::Rules());
    // The text being edited is separate from the variable, so each case puts its starting text
    // there directly. That also allows "12x34", where a literal has been lost.
    text.Text() = c.text;
    text.MoveTo(c.col);
    const FieldChange change = c.op(text);
    EXPECT_EQ(text.Text(), c.after);
    // The column is checked apart from the text: Del leaves the cursor where it was, while
    // Backspace at column 4 of "12-34" takes it to column 2, across the literal.
    EXPECT_EQ(text.Col(), c.colAfter);
    EXPECT_EQ(Drawn(change), c.drawn);
    EXPECT_EQ(change.refused, c.refused);
    EXPECT_EQ(change.modified, c.modified);
  }
}

TEST(FieldText, TheCursorMovesOverLiterals) {
  using Move = std::function<void(FieldText&)>;
  // A result outside the field means that the cursor has left it: 0 is before column 1, and 4 is
  // behind the three columns of "abc". The bool given to Left and Right keeps the cursor inside.
  // WordLeft from column 7 of "one two" goes to 1, not to the start of the word it is in, whereas
  // from the blank behind a word it goes to that word's start.
  const struct {
    const char* name;
    const char* tmpl;
    const char* text;
    int col;
    Move move;
    int colAfter;
  } cases[] = {
      {"Right over a literal", "99/99", "12/34", 2, [](FieldText& t) { t.Right(false); }, 4},
      {"Right off the end leaves the field", "", "abc", 3, [](FieldText& t) { t.Right(false); }, 4},
      {"Right confined stops on the last column, a literal too", "(999)", "(123)", 4,
       [](FieldText& t) { t.Right(true); }, 5},
      {"Left over a literal", "99/99", "12/34", 4, [](FieldText& t) { t.Left(false); }, 2},
      {"Left over a leading literal leaves the field", "(999)", "(123)", 2, [](FieldText& t) { t.Left(false); }, 0},
      {"Left confined comes back onto the data", "(999)", "(123)", 2, [](FieldText& t) { t.Left(true); }, 2},
      {"End after the last non-blank", "", "ab   ", 1, [](FieldText& t) { t.End(); }, 3},
      {"End of a full field", "", "abcde", 1, [](FieldText& t) { t.End(); }, 5},
      {"End before a trailing literal", "(999)", "(123)", 1, [](FieldText& t) { t.End(); }, 4},
      {"word right", "", "one two", 1, [](FieldText& t) { t.WordRight(); }, 5},
      {"word right past the last word", "", "one two  ", 6, [](FieldText& t) { t.WordRight(); }, 7},
      {"word left from after the last word", "", "one two  ", 8, [](FieldText& t) { t.WordLeft(); }, 5},
      {"word left from inside a word to the word before", "", "one two", 7, [](FieldText& t) { t.WordLeft(); }, 1},
      {"onto the data", "(999)", "(123)", 1, [](FieldText& t) { t.OntoData(); }, 2},
      // Kept on the last column by confirmation, the cursor still goes on
      // over a literal there: the field is left.
      {"after typing, over a trailing literal", "(999)", "(123)", 6, [](FieldText& t) { t.AfterTyping(true); }, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Field field(c.text, c.tmpl);
    FieldText text(field.e, Field::Rules());
    text.Text() = c.text;
    // MoveTo also accepts the column behind the field: the last case starts at 6 in a field that
    // ends at 5, where typing would have left the cursor.
    text.MoveTo(c.col);
    c.move(text);
    EXPECT_EQ(text.Col(), c.colAfter);
  }
}

TEST(FieldText, ARealFieldDropsAPointOrAMinusWhereItCannotStand) {
  // With "#####.##" the point stands in column 6 and the decimals in 7 and 8. A point is refused
  // there, and refused in every column when the field has no decimals. A minus may stand where no
  // digit is to its left, so "-" at column 2 behind another minus passes, but not behind "1" and
  // not among the decimals.
  const struct {
    const char* name;
    std::uint8_t decimals;
    const char* text;
    int col;
    char key;
    bool dropped;
  } cases[] = {
      {"a point before the decimals", 2, "        ", 3, '.', false},
      {"a point among the decimals", 2, "    1.00", 8, '.', true},
      {"a point without decimals", 0, "        ", 1, '.', true},
      {"a minus first", 2, "        ", 1, '-', false},
      {"a minus after a digit", 2, "1       ", 2, '-', true},
      {"a minus right of a minus", 2, "-       ", 2, '-', false},
      {"a minus among the decimals", 2, "-       ", 7, '-', true},
      {"a digit", 2, "        ", 8, '7', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double value = 0;
    // The entry is built by hand because Field binds strings only. Width and LastCol are both 8,
    // since the template is eight characters long with or without decimals.
    GetEntry e;
    e.FieldType = _REAL;
    e.VarPtr = BindGetVariable(value, _REAL);
    e.Width = 8;
    e.Decimals = c.decimals;
    e.FirstCol = 1;
    e.LastCol = 8;
    e.Template = c.decimals ? "#####.##" : "########";
    FieldText text(e, Field::Rules());
    text.Text() = c.text;
    text.MoveTo(c.col);
    // This asks only whether the key would be dropped. Whether it is a legal character for the
    // field is a separate question, so a digit simply answers false.
    EXPECT_EQ(text.RealKeyDropped(static_cast<std::uint8_t>(c.key)), c.dropped);
  }
}

}  // namespace
}  // namespace vorlix
