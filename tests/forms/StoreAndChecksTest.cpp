// What leaving a field stores into each type of variable, and the checks
// made on leaving: required fields, dates, times, ranges and the range
// message.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "support/FormRig.h"

namespace vorlix {
namespace {

using testsupport::FormRig;
using testsupport::KeyText;
using testsupport::GetVariables;

// Runs small forms from queued keystrokes and compares what then stands in the variables and on
// the screen. A test defines its GETs, queues the keys and only then calls ReadGets; expectations
// inside keys.onRead look at the screen while the form is still waiting for a key. Tests of a
// refusal mostly use Checked, where a "Q" reaches the second field only if the first one let the
// cursor go. Esc stores the current field without these checks, so a refused entry still reaches
// its variable. Value turns the variable of a given type code into text, which lets one table
// cover variables of different types.
std::string Value(GetVariables& v, std::uint8_t type) {
  std::ostringstream out;
  switch (type) {
    case _LOGICAL: out << int{v.logical}; break;
    // Widened to int because a stream prints a byte-sized integer as a character: 65 would come
    // out as "A".
    case _BYTE: out << int{v.byte}; break;
    case _CHAR: out << v.ch; break;
    case _REAL: out << v.real; break;
    // The quotes make padding visible, so a full-width text and a trimmed one compare as
    // different.
    case _STRING: out << "'" << v.text << "'"; break;
    case _WORD: out << v.word; break;
    case _INTEGER: out << v.integer; break;
    case _SHORTINT: out << int{v.shortint}; break;
    case _LONGINT: out << v.longint; break;
    default: break;
  }
  return out.str();
}

// Narrow types treat overflow differently: 300 in a byte is limited to 255, while 70000 in a word
// wraps to 70000 - 65536 = 4464. Strings differ by the decimals argument: with 0 the text keeps
// the field's full width, with 1 the blanks on both sides are cut off.
TEST(StoreGetValue, WritesEachTypeBack) {
  const struct {
    const char* name;
    std::uint8_t type;
    std::uint8_t width;
    std::uint8_t decimals;
    std::string keys;  // typed after Ctrl-Y has blanked the field
    const char* stored;
  } cases[] = {
      {"byte above 255", _BYTE, 3, 0, "300", "255"},
      {"shortint above 127", _SHORTINT, 4, 0, KeyText("200", Key::Enter), "127"},
      {"shortint below -128", _SHORTINT, 4, 0, "-300", "-128"},
      {"word keeps the low 16 bits", _WORD, 5, 0, "70000", "4464"},
      {"integer", _INTEGER, 6, 0, KeyText("-1234", Key::Enter), "-1234"},
      {"longint", _LONGINT, 11, 0, KeyText("2000000000", Key::Enter), "2000000000"},
      {"real", _REAL, 8, 2, KeyText("12.5", Key::Enter), "12.5"},
      {"logical t is true", _LOGICAL, 1, 0, "t", "1"},
      {"logical blank is false", _LOGICAL, 1, 0, "", "0"},
      {"char", _CHAR, 1, 0, "#", "#"},
      {"string at full width", _STRING, 12, 0, KeyText("*.*", Key::Enter), "'*.*         '"},
      {"string with decimals is trimmed", _STRING, 12, 1, KeyText("  *.*", Key::Enter), "'*.*'"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    FormRig rig;
    GetVariables& v = rig.vars;
    v.text = "old text";
    // Starts as true, so the blank logical case passes only if leaving the field really writes
    // false.
    v.logical = 1;
    rig.gets.SayGet(1, 1, "", v.For(t.type), t.type, t.width, t.decimals);
    // A byte field has the range 0 to 255 without being given one, and that check would hold the
    // cursor on 300 before the limiting on storage could be seen.
    rig.gets.Entry(1)->RangeOn = false;
    rig.Type(Key::CtrlY);
    rig.Type(t.keys);
    // Needed where the keys neither fill the field nor end in Enter, as in the blank logical case.
    // In the other cases the form has already ended and this Enter stays unread.
    rig.Type(Key::Enter);
    rig.editor.ReadGets();
    EXPECT_EQ(Value(v, t.type), t.stored);
  }
}

TEST(StoreGetValue, AShortIntHoldingMinusFiveShowsItRightAligned) {
  FormRig rig;
  std::int8_t n = -5;
  rig.gets.SayGet(1, 1, "", n, _SHORTINT, 4);
  // Runs at the moment the editor asks for a key, when the field has been drawn but nothing has
  // been typed into it.
  rig.keys.onRead = [&] { EXPECT_EQ(rig.Row(1, 1, 4), "  -5"); };
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(n, -5);
}

TEST(StoreGetValue, ANumberTooWideForItsFieldShowsAsterisks) {
  FormRig rig;
  std::uint8_t b = 200;
  // Two columns cannot hold the three digits of 200; the field shows asterisks instead of a
  // cut-off number that could be mistaken for a real value.
  rig.gets.SayGet(1, 1, "", b, _BYTE, 2);
  rig.keys.onRead = [&] { EXPECT_EQ(rig.Row(1, 1, 2), "**"); };
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
}

// A field on row 3 and a one-character field on row 4. Leave types into the
// first field and presses Enter (or PgDn), then "Q", which lands in the
// second field only when the first was left, and Esc.
struct Checked : FormRig {
  void Leave(const char* typed, bool pgDn = false) {
    Type(typed);
    if (pgDn) {
      Press(Scan::PgDn);
    } else {
      Type(Key::Enter);
    }
    Type("Q");  // lands in the second field only when the first was left
    // Ends the form when the first field still has the cursor. If "Q" filled the second field and
    // thereby left it, the form is already over and this key stays unread.
    Type(Key::Esc);
  }
  // Any start value other than "Q" will do, since the tests read "Q" here as proof that the first
  // field was left.
  std::string second = "-";
};

TEST(LeavingChecks, DatesAreCheckedInTheCurrentFormat) {
  const struct {
    const char* name;
    const char* typed;  // after Ctrl-Y blanked the field
    bool century;
    bool required;
    bool accepted;
    const char* stored;
  } cases[] = {
      {"an empty date", "", true, false, true, "  /  /    "},
      {"an empty date when required", "", true, true, false, "  /  /    "},
      {"February 30", "02301996", true, false, false, "02/30/1996"},
      {"April 31", "04311995", true, false, false, "04/31/1995"},
      {"February 29 in a leap year", "02291996", true, false, true, "02/29/1996"},
      {"February 29 in 1900", "02291900", true, false, false, "02/29/1900"},
      {"February 29 in 2000", "02292000", true, false, true, "02/29/2000"},
      {"month 13", "13011995", true, false, false, "13/01/1995"},
      {"a two-digit year is completed", "123194", true, false, true, "12/31/1994"},
      {"a two-digit year without centuries", "123194", false, false, true, "12/31/94"},
      // Month and day are compared as texts: "1 " lies between "01" and "12".
      {"a blank in the month", "1 3194", false, false, true, "1 /31/94"},
      {"a blank in the month when required", "1 3194", false, true, false, "1 /31/94"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Checked rig;
    rig.dates.CenturyDisplay = t.century;
    // Without this, the eighth digit would already leave the date field, the Enter from Leave
    // would then leave the second field, and the form would end before "Q" was read. An accepted
    // date would look like a refused one.
    rig.form.SGConfirm = true;  // a filled field is left by Enter
    std::string date = "01/01/1990";
    // Width 0 leaves the width to the date type: the stored texts have 10 places with centuries
    // and 8 without.
    rig.gets.SayGet(1, 3, "", date, _DATE, 0);
    rig.gets.Entry(1)->Required = t.required;
    rig.gets.SayGet(1, 4, "", rig.second, _STRING, 1);
    rig.Type(Key::CtrlY);
    rig.Leave(t.typed);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.second == "Q", t.accepted);
    // Holds for refused dates too: Esc stores the text as it stands, and the "Q" typed into the
    // date field has not altered it.
    EXPECT_EQ(date, t.stored);
  }
}

// The same February 30 that Enter refuses passes here, because PgDn leaves the whole form rather
// than moving to another field.
TEST(LeavingChecks, AnInvalidDateIsAcceptedWhenTheFormIsLeftWithPgDn) {
  Checked rig;
  rig.dates.CenturyDisplay = true;
  std::string date = "01/01/1990";
  rig.gets.SayGet(1, 3, "", date, _DATE, 0);
  // Typed over the old text without blanking it: the four digits replace month and day, passing
  // over the slash, and the year 1990 remains.
  rig.Type("0230");
  rig.Press(Scan::PgDn);
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::AtOnce);
  EXPECT_EQ(date, "02/30/1990");
}

// Each format gets the same day in its own order and once with a 31 in the month's place, so a
// check that ignored DateFormat would fail one of the pair.
TEST(LeavingChecks, DatesInOtherFormats) {
  const struct {
    std::uint8_t format;
    const char* typed;
    bool accepted;
  } cases[] = {
      {3, "31121994", true}, {3, "12311994", false},  // day-month-year
      {1, "19941231", true}, {1, "19941331", false},  // year first
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.typed);
    Checked rig;
    rig.dates.CenturyDisplay = true;
    rig.dates.DateFormat = t.format;
    rig.form.SGConfirm = true;
    std::string date;
    rig.gets.SayGet(1, 3, "", date, _DATE, 0);
    rig.gets.SayGet(1, 4, "", rig.second, _STRING, 1);
    rig.Leave(t.typed);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.second == "Q", t.accepted);
  }
}

// Hours stop at 23 unless the picture carries "H", which lets 70:30 through as a duration would
// need. A blank inside a number counts as zero, so "12 5" is stored as 12:05.
TEST(LeavingChecks, TimesOfFivePlaces) {
  const struct {
    const char* typed;
    bool hourFlag;
    bool accepted;
    const char* stored;
  } cases[] = {
      {"2570", false, false, "25:70"}, {"7030", false, false, "70:30"},
      {"7030", true, true, "70:30"},   {"12 5", false, true, "12:05"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.typed);
    Checked rig;
    rig.form.SGConfirm = true;
    std::string time;
    rig.gets.SayGet(1, 3, "", time, _TIME, 5);
    // PICTURE applies to the GET defined last, so it has to come before the SayGet of the second
    // field.
    if (t.hourFlag) rig.gets.PICTURE("H");
    rig.gets.SayGet(1, 4, "", rig.second, _STRING, 1);
    rig.Leave(t.typed);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.second == "Q", t.accepted);
    EXPECT_EQ(time, t.stored);
  }
}

// "@R" in the picture makes a field required. The template's own characters do not count as data:
// under 99/99 an empty value still shows a slash and is refused, while a single digit is enough.
TEST(LeavingChecks, ARequiredFieldMustHoldData) {
  const struct {
    const char* name;
    const char* picture;
    const char* initial;
    bool accepted;
  } cases[] = {
      {"an empty string", "@R", "", false},
      {"a string with data", "@R", "x", true},
      {"only the template's literals", "@R 99/99", "", false},
      {"a digit among the literals", "@R 99/99", "1", true},
      {"not required", "99/99", "", true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Checked rig;
    std::string v = t.initial;
    rig.gets.SayGet(1, 3, "", v, _STRING, 5);
    rig.gets.PICTURE(t.picture);
    rig.gets.SayGet(1, 4, "", rig.second, _STRING, 1);
    // Nothing is typed before Enter, so the check judges the initial value alone.
    rig.Leave("");
    rig.editor.ReadGets();
    EXPECT_EQ(rig.second == "Q", t.accepted);
    EXPECT_EQ(rig.Beeps() > 0, !t.accepted);
  }
}

TEST(LeavingChecks, AValueOutOfRangeShowsTheRangeMessageUntilAKeyIsPressed) {
  Checked rig;
  rig.lib.StandardColor = 0x1F;
  // A pattern and colour the message does not use, so the last snapshot can tell a restored row
  // from one merely cleared.
  rig.screen.Fill(1, 1, 80, 1, Cell{'#', 0x42});
  std::uint8_t b = 0;
  rig.gets.SayGet(1, 3, "", b, _BYTE, 3);
  std::vector<std::string> row1;
  std::vector<std::uint8_t> messageAttr;
  std::vector<int> cursorCol;
  // Takes one snapshot per key read. The fourth is taken while the message waits for its key, the
  // fifth after the row has been put back.
  rig.keys.onRead = [&] {
    row1.push_back(rig.Row(1));
    messageAttr.push_back(rig.AttrAt(1, 19));
    cursorCol.push_back(rig.screen.CursorCol());
  };
  // Only three keys are queued. Once they are used up the rig delivers Esc: the first one answers
  // the message and the second ends the form, which makes five reads.
  rig.Type("256");  // filling the field leaves it
  rig.editor.ReadGets();
  // The message key took the queue; the next key (Esc) ended the form.
  ASSERT_EQ(row1.size(), 5u);
  const std::string message = "Range = 0 to 255   Press any key...";
  // The message starts at column 19 and the rest of the 80 columns is blanked. Its 35 characters
  // put the cursor at column 19 + 35 = 54.
  EXPECT_EQ(row1[3], std::string(18, ' ') + message + std::string(80 - 18 - message.size(), ' '));
  EXPECT_EQ(messageAttr[3], 0x1F);
  EXPECT_EQ(cursorCol[3], 19 + static_cast<int>(message.size()));
  EXPECT_EQ(row1[4], std::string(80, '#')) << "the row comes back";
  EXPECT_EQ(rig.AttrAt(1, 1), 0x42);
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::Escape);
  EXPECT_EQ(b, 255) << "Esc stored the text \"256\" as at most 255";
}

// The limits belong to the range, as -50 shows. Dates are compared by year first: 07/01/1989 lies
// before 06/01/1990 although its month is later, which a plain comparison of the texts would get
// wrong.
TEST(LeavingChecks, RangesOfNumbersDatesAndTimes) {
  const struct {
    const char* name;
    std::uint8_t type;
    std::uint8_t width;
    const char* low;
    const char* high;
    const char* typed;  // after Ctrl-Y blanked the field
    bool accepted;
  } cases[] = {
      {"an integer inside", _INTEGER, 6, "-50", "50", "-50", true},
      {"an integer below", _INTEGER, 6, "-50", "50", "-51", false},
      {"a real above", _REAL, 8, "0", "99.5", "99.51", false},
      {"a date inside", _DATE, 10, "01/01/1990", "12/31/1999", "12311999", true},
      {"a date after", _DATE, 10, "01/01/1990", "12/31/1999", "01012000", false},
      {"a date before, by its year", _DATE, 10, "06/01/1990", "12/31/1999", "07011989", false},
      {"a time inside", _TIME, 8, "08:00:00", "17:30:00", "173000", true},
      {"a time after", _TIME, 8, "08:00:00", "17:30:00", "173001", false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Checked rig;
    rig.dates.CenturyDisplay = true;
    // With the message on, a refusal would use up the "Q" as its "any key"; without it, "Q" goes
    // to whichever field has the cursor.
    rig.form.SGRangeMessage = false;
    rig.form.SGConfirm = true;  // a filled field is left by Enter
    GetVariables& v = rig.vars;
    // The real needs two decimals, or 99.51 could not be typed and the value just above 99.5 would
    // not be tested.
    rig.gets.SayGet(1, 3, "", v.For(t.type), t.type, t.width, t.type == _REAL ? 2 : 0);
    GetEntry& e = *rig.gets.Entry(1);
    e.RangeOn = true;
    // Limits are given as text for every type, dates and times in the form the field shows.
    e.RangeLow = t.low;
    e.RangeHigh = t.high;
    rig.gets.SayGet(1, 4, "", rig.second, _STRING, 1);
    rig.Type(Key::CtrlY);
    rig.Leave(t.typed);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.second == "Q", t.accepted);
  }
}

// For a character field RangeLow is the list of permitted characters, not a lower limit, so "Z"
// fails against "ABC". With zero-based coordinates message row 10 is the eleventh row of the
// screen.
TEST(LeavingChecks, TheRangeMessageRowAndTheCharacterRange) {
  for (const bool zeroBased : {false, true}) {
    Checked rig;
    rig.lib.ZeroBasedCoords = zeroBased;
    rig.form.SGMessageRow = 10;
    char c = 'A';
    rig.gets.SayGet(0, 0, "", c, _CHAR, 1);
    GetEntry& e = *rig.gets.Entry(1);
    e.RangeOn = true;
    e.RangeLow = "ABC";
    std::string shown;
    // Joins the row from all reads, so the search below need not know which read saw the message.
    rig.keys.onRead = [&] { shown += rig.Row(zeroBased ? 11 : 10, 19, 50); };
    rig.Type("Z");
    rig.editor.ReadGets();
    EXPECT_NE(shown.find("Range = ABC   Press any key..."), std::string::npos) << zeroBased;
    EXPECT_EQ(c, 'Z');  // stored by the Esc that ended the form
  }
}

TEST(LeavingChecks, WithoutTheMessageAFailedRangeKeepsTheCursorInTheField) {
  Checked rig;
  rig.form.SGRangeMessage = false;
  std::uint8_t b = 0;
  rig.gets.SayGet(1, 3, "", b, _BYTE, 3);
  rig.gets.SayGet(1, 4, "", rig.second, _STRING, 1);
  // Filling the field triggers the check. The refusal puts the cursor back on the first column
  // with the old digits still there, which is why the next entry needs a trailing blank to
  // overwrite the 6.
  rig.Type("256");
  rig.Type("12 ");  // over the text from the first column, filling it
  rig.Type("Q", Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(b, 12);
  EXPECT_EQ(rig.second, "Q");
  // One beep for the one refusal; the accepted 12 and the "Q" add none.
  EXPECT_EQ(rig.Beeps(), 1);
}

}  // namespace
}  // namespace vorlix
