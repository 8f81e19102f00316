// The purge utility's entry form as the program builds it: three string
// GETs with their prompts, widths and pictures, VALID routines on the first
// two, driven with the keys a user presses.
#include <gtest/gtest.h>

#include <vector>

#include "FormRig.h"

namespace vorlix {
namespace {

using testing::FormRig;
namespace scan = testing::scan;

struct EntryForm : FormRig {
  EntryForm() {
    dates.CenturyOn();
    fileMask = "*.*" + std::string(9, ' ');
    searchDate = dates.DateToday();
  }

  // The mask must not be blank; the date must be a ten-character date or a
  // plain non-zero whole number of days.
  void MaskValid() {
    if (!TrimRight(*form.SGEditText).empty()) {
      form.SGValid = true;
      return;
    }
    form.SGValid = false;
    speaker.Sound(600);
    speaker.Delay(10);
    speaker.NoSound();
    speaker.Delay(15);
    speaker.Sound(400);
    speaker.Delay(10);
    speaker.NoSound();
    speaker.Delay(10);
  }
  void SearchDateValid() {
    const std::string& text = *form.SGEditText;
    const std::string trimmed = TrimRight(text);
    form.SGValid = false;
    if (dates.DateValid(text) && trimmed.size() == 10) {
      form.SGValid = true;
    } else if (const std::int16_t n = TextToInt(text); n != 0 && TrimRight(IntToText(n, 0)).size() == trimmed.size()) {
      form.SGValid = true;
    }
    if (!form.SGValid) {
      speaker.Sound(100);
      speaker.Delay(20);
      speaker.NoSound();
    }
  }

  void Build() {
    processFlag = "Y";
    lib.SetColors(7, 0, 0, 7);
    gets.SayGet(2, 3, "Enter The File Mask: ", fileMask, _STRING, 12, 0);
    gets.SetValid([this] { MaskValid(); });
    gets.SayGet(2, 4, "Enter The Search Date (Or Number Of Days): ", searchDate, _STRING, 10, 0);
    gets.PICTURE("@K XXXXXXXXXX");
    gets.SetValid([this] { SearchDateValid(); });
    gets.SayGet(2, 5, "Ask Before Deleting Files? (Y or N) ", processFlag, _STRING, 1, 0);
    gets.PICTURE("Y");
    lib.PushColors();
    lib.SetColors(1, 7, 7, 0);
    lib.SayAt(2, 6, "         Enter = Next Field   PgDn = Accept All Fields   Esc = Abort         ");
    lib.PopColors();
  }
  int Sounds(unsigned hertz) const {
    return static_cast<int>(std::count(speaker.calls.begin(), speaker.calls.end(), "sound " + std::to_string(hertz)));
  }

  std::string fileMask, searchDate, processFlag;
};

TEST(EntryForm, IsLaidOutAsBuilt) {
  EntryForm rig;
  rig.Build();
  std::vector<std::string> rows;
  std::uint8_t fieldAttr = 0, promptAttr = 0;
  rig.keys.onRead = [&] {
    for (int row = 3; row <= 6; ++row) rows.push_back(rig.Row(row, 2, 78));
    fieldAttr = rig.AttrAt(4, 45);
    promptAttr = rig.AttrAt(4, 2);
  };
  rig.Type("\x1b");
  rig.editor.ReadGets();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(0, 33), "Enter The File Mask: *.*         ");
  EXPECT_EQ(rows[1].substr(0, 53), "Enter The Search Date (Or Number Of Days): 12/31/1994");
  EXPECT_EQ(rows[2].substr(0, 37), "Ask Before Deleting Files? (Y or N) Y");
  EXPECT_EQ(rows[3], "         Enter = Next Field   PgDn = Accept All Fields   Esc = Abort         ");
  EXPECT_EQ(fieldAttr, 0x70);
  EXPECT_EQ(promptAttr, 0x07);
  EXPECT_EQ(rig.AttrAt(6, 2), 0x71);
  // After the form the values stay in the prompts' colour.
  EXPECT_EQ(rig.AttrAt(4, 45), 0x07);
  EXPECT_EQ(rig.AttrAt(5, 38), 0x07);
  EXPECT_EQ(rig.console.Attribute(), 0x07);
}

TEST(EntryForm, PgDnAtOnceAcceptsTheDefaults) {
  EntryForm rig;
  rig.Build();
  rig.Press(scan::PgDn);
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGLastKey, 14);
  EXPECT_EQ(rig.form.SGExitCode, 255);
  EXPECT_EQ(rig.fileMask, "*.*         ");
  EXPECT_EQ(rig.searchDate, "12/31/1994");
  EXPECT_EQ(rig.processFlag, "Y");
}

TEST(EntryForm, DaysTypedIntoTheSecondFieldReplaceTheDate) {
  EntryForm rig;
  rig.Build();
  rig.Type("\r35\rn");  // "n" fills the last field and ends the form
  rig.editor.ReadGets();
  EXPECT_EQ(rig.searchDate, "35        ");
  EXPECT_EQ(rig.processFlag, "N");
  EXPECT_EQ(rig.fileMask, "*.*         ");
  EXPECT_EQ(rig.form.SGExitCode, 0);
  EXPECT_EQ(rig.form.SGLastKey, 'n');
  EXPECT_EQ(rig.Sounds(100), 0);
}

TEST(EntryForm, TheThirdFieldTakesOnlyTheYesAndNoLetters) {
  EntryForm rig;
  rig.Build();
  std::vector<std::string> shown;
  rig.keys.onRead = [&] { shown.push_back(rig.Row(5, 38, 38)); };
  rig.Type("\r\rx1y");
  rig.editor.ReadGets();
  EXPECT_EQ(rig.processFlag, "Y");
  EXPECT_EQ(rig.Beeps(), 2) << "x and 1 refused";
  EXPECT_EQ(shown.back(), "Y");
  EXPECT_EQ(rig.form.SGExitCode, 0);
}

TEST(EntryForm, AValueTheRoutinesRefuseKeepsTheCursorInTheField) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"12/12/82", false}, {"1/2/1982", false}, {"035", false}, {"+35", false},
               {"0", false},        {"12/12/1982", true}, {"7", true}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.typed);
    EntryForm rig;
    rig.Build();
    rig.Type("\r");
    rig.Type(t.typed);
    // Ten characters fill the field and leave it; a shorter text needs Enter.
    if (std::string(t.typed).size() < 10) rig.Type("\r");
    // "n" goes to the third field, or after a refusal is typed over the text.
    rig.Type("n\x1b");
    rig.editor.ReadGets();
    EXPECT_EQ(rig.processFlag, t.accepted ? "N" : "Y");
    EXPECT_EQ(rig.Sounds(100), t.accepted ? 0 : 1);
  }
}

TEST(EntryForm, ABlankMaskIsRefusedWithTheTwoTones) {
  EntryForm rig;
  rig.Build();
  rig.Type("\x19\r");  // Ctrl-Y blanks the mask
  rig.Type("x\x1b");
  rig.editor.ReadGets();
  EXPECT_EQ(rig.Sounds(600), 1);
  EXPECT_EQ(rig.Sounds(400), 1);
  EXPECT_EQ(rig.fileMask, "x           ");
  EXPECT_EQ(rig.searchDate, "12/31/1994");
}

TEST(EntryForm, EscEndsTheFormWithLastKey27) {
  EntryForm rig;
  rig.Build();
  rig.Type("\rab\x1b");
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGLastKey, 27);
  EXPECT_EQ(rig.form.SGExitCode, 2);
  EXPECT_EQ(rig.searchDate, "ab        ") << "the field being edited is stored without its VALID routine";
  EXPECT_EQ(rig.Sounds(100), 0);
}

}  // namespace
}  // namespace vorlix
