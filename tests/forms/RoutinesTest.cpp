// Routines attached to fields (WHEN, VALID, function keys) and the forms
// they read one GET level deeper; exit keys and the time-out.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/ErrorCodes.h"
#include "support/FormRig.h"

namespace vorlix {
namespace {

using testsupport::FormRig;
using testsupport::KeyText;

struct ThreeFields : FormRig {
  ThreeFields() {
    gets.SayGet(1, 3, "A: ", a, _STRING, 5);
    gets.SayGet(1, 4, "B: ", b, _STRING, 5);
    gets.SayGet(1, 5, "C: ", c, _STRING, 5);
  }
  std::string a = "aaaaa", b = "bbbbb", c = "ccccc";
};

TEST(ValidRoutine, RefusingKeepsTheCursorOnTheFirstColumnOfTheField) {
  ThreeFields rig;
  std::vector<std::string> seen;
  bool validOnEntry = false;
  rig.gets.Entry(1)->ValidProc = [&] {
    validOnEntry = rig.form.SGValid;
    seen.push_back(*rig.form.SGEditText);
    rig.form.SGValid = rig.form.SGEditText->substr(0, 2) == "ok";
  };
  rig.Type("no", Key::Enter, "ok", Key::Enter, "b", Key::Esc);
  rig.editor.ReadGets();
  EXPECT_TRUE(validOnEntry);
  EXPECT_EQ(seen, (std::vector<std::string>{"noaaa", "okaaa"}));
  EXPECT_EQ(rig.a, "okaaa");
  EXPECT_EQ(rig.b, "bbbbb");  // "b" typed over "b" in field 2
  EXPECT_EQ(rig.Beeps(), 0) << "the editor itself is silent on a refused VALID routine";
}

TEST(ValidRoutine, DoesNotRunOnEscButDoesOnPgDn) {
  for (const bool esc : {true, false}) {
    ThreeFields rig;
    int runs = 0;
    rig.gets.Entry(1)->ValidProc = [&] { ++runs; };
    if (esc) {
      rig.Type(Key::Esc);
    } else {
      rig.Press(Scan::PgDn);
    }
    rig.editor.ReadGets();
    EXPECT_EQ(runs, esc ? 0 : 1);
  }
}

TEST(ValidRoutine, MayChangeTheEditTextThatIsThenStored) {
  ThreeFields rig;
  rig.gets.Entry(1)->ValidProc = [&] { *rig.form.SGEditText = ""; };
  rig.Press(Scan::PgDn);
  rig.editor.ReadGets();
  // An emptied text becomes the field's width of blanks.
  EXPECT_EQ(rig.a, "     ");
}

TEST(ValidRoutine, ReadsANestedFormOneLevelDeeper) {
  ThreeFields rig;
  std::string inner = "in";
  int levelInside = 0;
  std::string* outerText = nullptr;
  rig.gets.Entry(1)->ValidProc = [&] {
    outerText = rig.form.SGEditText;
    levelInside = rig.gets.GetLevel;
    rig.gets.SayGet(1, 10, "Inner: ", inner, _STRING, 4);
    rig.editor.ReadGets();
    // The caller's edit text is found again after the nested form.
    EXPECT_EQ(rig.form.SGEditText, outerText);
    rig.form.SGValid = *rig.form.SGEditText == "xaaaa";
  };
  rig.Type("x", Key::Enter, "ZZ", Key::Enter);  // the inner form takes "ZZ" and Enter
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(levelInside, 2);
  EXPECT_EQ(inner, "ZZ  ");
  EXPECT_EQ(rig.a, "xaaaa");
  EXPECT_EQ(rig.gets.GetLevel, 1);
  EXPECT_FALSE(rig.gets.LevelOpen(2));
  EXPECT_EQ(rig.form.SGEditText, nullptr) << "no edit text is left pointed to";
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::Escape) << "the outer form ended with Esc in field 2";
}

// A VALID routine that reads a form of one field whose VALID routine does
// the same, and so on.
struct Nesting : FormRig {
  void Define() {
    vars.push_back(std::make_unique<std::string>("v"));
    gets.SayGet(1, gets.GetLevel, "", *vars.back(), _STRING, 1);
    gets.SetValid([this] {
      deepest = std::max<int>(deepest, gets.GetLevel);
      Define();
      editor.ReadGets();
    });
  }
  std::vector<std::unique_ptr<std::string>> vars;
  int deepest = 0;
};

TEST(Nesting, SixLevelsOpenAndASeventhEndsTheProgram) {
  Nesting rig;
  rig.Define();
  rig.Type(Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::Enter);
  EXPECT_TRUE(rig.Ends([&] { rig.editor.ReadGets(); }));
  EXPECT_EQ(rig.deepest, 6);
  EXPECT_EQ(rig.errors.ErrorCode, error_code::InvalidParameter);
  EXPECT_EQ(rig.errors.ErrorText, "Attempting to nest GETS beyond 6 levels [ReadGets]");
}

TEST(Nesting, NoMemoryForTheNextLevelsTableEndsTheProgram) {
  ThreeFields rig;
  rig.gets.Entry(1)->ValidProc = [] {};
  rig.heap.SetBudget(511);
  rig.Type(Key::Enter);
  EXPECT_TRUE(rig.Ends([&] { rig.editor.ReadGets(); }));
  EXPECT_EQ(rig.errors.ErrorCode, error_code::InsufficientMemory);
  EXPECT_EQ(rig.errors.ErrorText, "Preparing for level 2 of nested GETS [ReadGets]");
}

TEST(Nesting, GetsARoutineDefinesButDoesNotReadAreReleased) {
  ThreeFields rig;
  rig.heap.SetBudget(100000);
  std::string x = "x";
  rig.gets.Entry(1)->ValidProc = [&] {
    rig.gets.SayGet(1, 20, "Left: ", x, _STRING, 1);
    rig.form.SGExitCode = 99;  // the routine's form results do not leak out
  };
  const std::size_t before = rig.heap.LargestFreeBlock();
  rig.Press(Scan::PgDn);
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::AtOnce);
  EXPECT_EQ(rig.gets.GetLevel, 1);
  // Since then the three GETs of level 1 (an entry and a prompt "X: " each)
  // have been given back, and the inner GET and level table left nothing.
  EXPECT_EQ(rig.heap.LargestFreeBlock(), before + 3 * (GetEntry::BlockSize + 4));
}

TEST(WhenRoutine, SkippingGoesOnInTheDirectionOfTravel) {
  ThreeFields rig;
  int whenRuns = 0;
  rig.gets.Entry(2)->WhenProc = [&] {
    ++whenRuns;
    EXPECT_EQ(*rig.form.SGEditText, "bbbbb");
    rig.form.SGSkip = true;
  };
  // Enter in A skips B and lands in C; Up in C skips B and lands in A.
  rig.Type(Key::Enter, "c");
  rig.Press(Scan::Up);
  rig.Type("q", Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(whenRuns, 2);
  EXPECT_EQ(rig.a, "qaaaa");
  EXPECT_EQ(rig.b, "bbbbb");
}

TEST(WhenRoutine, SkippingFieldsNeverGoesRoundForEver) {
  const struct {
    const char* name;
    // Installs the WHEN routines; `visits` counts the visits of field 3.
    std::function<void(ThreeFields&, int& visits)> when;
    std::string keys;  // after an Up pressed in field 3, when it is reached
    int exitCode;
    int lastKey;
    const char* c;
    std::size_t keysLeft;
  } cases[] = {
      // Up in field 3: 2 and 1 skip upward, the skip out of the first field
      // turns round, 2 skips downward, and field 3 takes the "x".
      {"fields 1 and 2 skip",
       [](ThreeFields& r, int&) {
         r.gets.Entry(1)->WhenProc = [&r] { r.form.SGSkip = true; };
         r.gets.Entry(2)->WhenProc = [&r] { r.form.SGSkip = true; };
       },
       KeyText("x", Key::Esc), sg_exit::Escape, form_keys::Esc, "xcccc", 0},
      // Field 3 skips too from its second visit on: after Up every field
      // skips, and the form ends as if left forward past the last field.
      {"every field skips",
       [](ThreeFields& r, int& visits) {
         r.gets.Entry(1)->WhenProc = [&r] { r.form.SGSkip = true; };
         r.gets.Entry(2)->WhenProc = [&r] { r.form.SGSkip = true; };
         r.gets.Entry(3)->WhenProc = [&r, &visits] { r.form.SGSkip = ++visits > 1; };
       },
       KeyText("x", Key::Esc), sg_exit::Forward, form_keys::Up, "ccccc", 2},
      // Fields 1 and 2 send the cursor to each other: a circle no key ends.
      {"routines that send the cursor round in a circle",
       [](ThreeFields& r, int& visits) {
         r.gets.Entry(1)->WhenProc = [&r] {
           r.form.SGSkip = true;
           r.form.SGNextField = 2;
         };
         r.gets.Entry(2)->WhenProc = [&r] {
           r.form.SGSkip = true;
           r.form.SGNextField = 1;
         };
         r.gets.Entry(3)->WhenProc = [&r, &visits] {
           if (++visits > 1) r.form.SGNextField = 1;
           r.form.SGSkip = visits > 1;
         };
       },
       KeyText("x", Key::Esc), sg_exit::Forward, form_keys::Up, "ccccc", 2},
      // The same circle with a form of its own read in each visit of field
      // 1: the keys running out (Esc) end each of those forms.
      {"a circle through a routine that reads keys",
       [](ThreeFields& r, int& visits) {
         r.gets.Entry(1)->WhenProc = [&r] {
           std::string inner = "i";
           r.gets.SayGet(1, 10, "", inner, _STRING, 1);
           r.editor.ReadGets();
           r.form.SGSkip = true;
           r.form.SGNextField = 2;
         };
         r.gets.Entry(2)->WhenProc = [&r] {
           r.form.SGSkip = true;
           r.form.SGNextField = 1;
         };
         r.gets.Entry(3)->WhenProc = [&r, &visits] {
           if (++visits > 1) r.form.SGNextField = 1;
           r.form.SGSkip = visits > 1;
         };
       },
       "", sg_exit::Forward, form_keys::Esc, "ccccc", 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    ThreeFields rig;
    int visits = 0;
    t.when(rig, visits);
    // The first case starts with field 3 reached over the two skipping
    // fields; the others are started there.
    if (std::string(t.name) != "fields 1 and 2 skip") rig.form.SGNextField = 3;
    rig.Press(Scan::Up);
    rig.Type(t.keys);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.form.SGExitCode, t.exitCode);
    EXPECT_EQ(rig.form.SGLastKey, t.lastKey);
    EXPECT_EQ(rig.c, t.c);
    EXPECT_EQ(rig.keys.keys.size(), t.keysLeft) << "no key is lost";
  }
}

TEST(WhenRoutine, AbortEndsTheFormWithCode255) {
  ThreeFields rig;
  rig.gets.Entry(1)->WhenProc = [&] { rig.form.SGAbort = true; };
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::AtOnce);
  EXPECT_EQ(rig.keys.reads, 0);
}

TEST(WhenRoutine, AChangedVariableIsShownWhenTheFieldIsEntered) {
  ThreeFields rig;
  rig.gets.Entry(1)->WhenProc = [&] { rig.a = "WHEN!"; };
  rig.keys.onRead = [&] { EXPECT_EQ(rig.Row(3, 4, 8), "WHEN!"); };
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(rig.a, "WHEN!");
}

TEST(FunctionKeys, RunTheirRoutineOnlyWhenOneIsInstalled) {
  ThreeFields rig;
  int runs = 0;
  std::uint8_t fieldType = 0;
  int level = 0;
  rig.form.SGKeyProcs[Scan::F2 - GetState::FirstKeyProcCode] = [&] {
    ++runs;
    fieldType = rig.form.SGFieldType;
    level = rig.gets.GetLevel;
    (*rig.form.SGEditText)[4] = '!';
  };
  // F1 has no routine; ";" (59, the code of F1) is an ordinary character.
  rig.Press(Scan::F1);
  rig.Type(";");
  rig.Press(Scan::F2);
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(fieldType, _STRING);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(rig.a, ";aaa!");
}

TEST(FunctionKeys, SkipLeavesTheFieldWithoutChecksOrValidRoutine) {
  ThreeFields rig;
  int validRuns = 0;
  rig.gets.Entry(1)->ValidProc = [&] { ++validRuns; };
  rig.gets.Entry(1)->Required = true;
  rig.a = "";
  rig.form.SGKeyProcs[0] = [&] { rig.form.SGSkip = true; };
  rig.Press(Scan::F1);
  rig.Type("b", Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(validRuns, 0);
  EXPECT_EQ(rig.a, "     ");
  EXPECT_EQ(rig.b, "bbbbb");
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::Escape);
}

TEST(ExitKeys, EndTheFormAtOnceWithoutChecksOrValidRoutine) {
  const struct {
    const char* name;
    int setKey;
    KeyPress key;
    int lastKey;
  } cases[] = {
      {"an ordinary key", 'q', KeyPress{'q', 0}, 'q'},
      {"an extended key by scan code + 128", Scan::F1 + 128, KeyPress{0, Scan::F1}, Scan::F1 + 128},
      {"an extended key by scan code", Scan::F1, KeyPress{0, Scan::F1}, Scan::F1},
      {"an extended key by its internal code", form_keys::PgUp, KeyPress{0, Scan::PgUp}, form_keys::PgUp},
      {"Tab by its internal code", form_keys::Down, KeyPress{Key::Tab, 0}, form_keys::Tab},
      // Code 0 stands for every extended key: the scan code is left unread.
      {"any extended key by code 0", 0, KeyPress{0, Scan::Right}, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    ThreeFields rig;
    int validRuns = 0;
    rig.gets.Entry(1)->ValidProc = [&] { ++validRuns; };
    rig.gets.Entry(1)->Required = true;
    rig.a = "";
    rig.form.SGExitKeys.set(static_cast<std::size_t>(t.setKey));
    rig.keys.keys.push_back(t.key);
    rig.editor.ReadGets();
    EXPECT_EQ(rig.form.SGExitCode, sg_exit::AtOnce);
    EXPECT_EQ(rig.form.SGLastKey, t.lastKey);
    EXPECT_EQ(validRuns, 0);
    EXPECT_EQ(rig.a, "     ");
    EXPECT_EQ(rig.keys.reads, 1);
    EXPECT_EQ(rig.keyboard.ExtendedPending(), t.setKey == 0);
  }
}

TEST(ExitKeys, CodeZeroEndsTheFormBeforeATypedLetterIsTaken) {
  // Right, a letter, PgDn: the form ends on Right; the letter stays unread.
  ThreeFields rig;
  rig.form.SGExitKeys.set(0);
  rig.Press(Scan::Right);
  rig.Type("z");
  rig.Press(Scan::PgDn);
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::AtOnce);
  EXPECT_EQ(rig.form.SGLastKey, 0);
  EXPECT_EQ(rig.a, "aaaaa");
  EXPECT_EQ(rig.keyboard.GetKey(), Scan::Right) << "the application may read the scan code";
  EXPECT_EQ(rig.keyboard.GetKey(), 'z');
}

TEST(ExitKeys, AKeyTheRealFieldDropsDoesNotEndTheFormWithCodeZeroSet) {
  FormRig rig;
  double amount = 1;
  rig.gets.SayGet(1, 1, "", amount, _REAL, 8, 0);
  rig.form.SGExitKeys.set(0);
  rig.Type(".5", Key::Enter);  // no decimals: the point is dropped
  rig.editor.ReadGets();
  EXPECT_EQ(rig.form.SGExitCode, sg_exit::Forward);
  EXPECT_EQ(rig.form.SGLastKey, form_keys::Enter);
  EXPECT_DOUBLE_EQ(amount, 5);
}

TEST(TimeOut, EndsTheFormWithCode3AndTheFieldStored) {
  // Each pause between two looks at the keyboard lets one second pass; the
  // second case waits across midnight.
  for (const int startSecond : {12 * 3600, 24 * 3600 - 10}) {
    FormRig rig;
    std::string v = "old";
    rig.gets.SayGet(1, 1, "", v, _STRING, 3);
    rig.form.SGTimeout = 30;
    int now = startSecond;
    const auto setClock = [&] {
      const int s = now % 86400;
      rig.clock.Set({1994, 12, 31, s / 3600, s / 60 % 60, s % 60, 0});
    };
    setClock();
    rig.clock.onWait = [&] {
      ++now;
      setClock();
    };
    rig.Type("ne");
    rig.editor.ReadGets();
    EXPECT_EQ(rig.form.SGExitCode, sg_exit::TimeOut) << startSecond;
    EXPECT_EQ(v, "ned") << startSecond;
    EXPECT_EQ(rig.clock.waits, 30) << startSecond;
  }
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

TEST(MemoEditor, RunsOneLevelDeeperAndItsAddressIsKept) {
  testsupport::FormRig rig;
  int level = 0;
  std::string seenTemplate = "?";
  rig.form.SGMemoEditor = [&](std::int32_t& memo, std::string_view tmpl) {
    level = rig.gets.GetLevel;
    seenTemplate = std::string(tmpl);
    memo = 4711;
  };
  std::int32_t memo = 0;
  rig.gets.SayGet(1, 1, "", memo, _MEMO, 0);
  std::vector<std::string> shown;
  rig.keys.onRead = [&] { shown.push_back(rig.Row(1, 1, 4)); };
  rig.Type("x");  // data characters do nothing in a memo field
  rig.Press(Scan::CtrlHome);
  rig.Type(Key::Esc);
  rig.editor.ReadGets();
  EXPECT_EQ(level, 2);
  EXPECT_EQ(seenTemplate, "");
  EXPECT_EQ(memo, 4711);
  EXPECT_EQ(shown, (std::vector<std::string>{"memo", "memo", "MEMO"}));
  EXPECT_EQ(rig.gets.GetLevel, 1);
}

TEST(Confine, TheCursorKeysCannotLeaveTheField) {
  testsupport::FormRig rig;
  rig.form.SGConfine = true;
  std::string a = "abc", b = "xyz";
  rig.gets.SayGet(1, 1, "", a, _STRING, 3);
  rig.gets.SayGet(1, 2, "", b, _STRING, 3);
  for (std::uint8_t k : {Scan::Left, Scan::Up, Scan::Down, Scan::End, Scan::Right, Scan::Right}) {
    rig.keys.Extended(k);
  }
  rig.Type("!1", Key::Esc);
  rig.editor.ReadGets();
  // Right stops on the last column; typing past it still leaves the field.
  EXPECT_EQ(a, "ab!");
  EXPECT_EQ(b, "1yz");
}

}  // namespace
}  // namespace vorlix
