// FieldVisit: one visit of a field by the form editor (one EditGet run). It
// enters the field and runs its WHEN routine, reads keys and acts on them
// through the field's text (FieldText), shows after each key what the key
// changed, runs the checks and the VALID routine when the cursor leaves,
// stores the text back and tells ReadGets which field comes next.
//
// Entering, leaving and drawing are in FieldVisit.cpp, the keys in
// EditLoop.cpp, the checks on leaving in LeavingChecks.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "common/country/CountrySettings.h"
#include "common/keyboard/Keyboard.h"
#include "common/platform/Clock.h"
#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"
#include "forms/FieldText.h"
#include "forms/FormEditor.h"
#include "screen/ScreenLibrary.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/gets/GetEntry.h"
#include "screen/gets/GetState.h"
#include "screen/pictures/ValueFormat.h"

namespace vorlix {

// What the form editor hands each visit: the services the visit works with,
// the settings a field's rules come from, and the direction in which skipped
// fields are passed, which outlives one visit.
struct VisitContext {
  ScreenLibrary& screen;
  GetDefinitions& gets;
  GetState& form;
  Keyboard& keyboard;
  Clock& clock;  // the waits between two looks at the keyboard
  const CountrySettings& country;
  const DateLibrary& dates;
  const TextSettings& text;
  const TemplateChars& chars;  // those in force for the form being read
  // Skipped fields are passed downward whatever the last key was: set when
  // a skip upward left the first field, cleared by the next key read.
  bool& skipDownward;
};

class FieldVisit {
 public:
  // A visit of field number `field`; `editor` opens the levels and runs the
  // routines.
  FieldVisit(FormEditor& editor, const VisitContext& context, const GetEntry& e, int field);
  FieldVisit(const FieldVisit&) = delete;
  FieldVisit& operator=(const FieldVisit&) = delete;

  // Edits the field. `field` becomes the next field's number, or -1 when
  // the form is finished. True when the visit read a key.
  bool Run(int& field);

  const GetEntry& Entry() const { return e_; }
  // The edit text that application routines see through SGEditText.
  std::string& EditText() { return text_.Text(); }
  // After an application routine: the text back to the field's width, and
  // the rules as the routine may have left the settings.
  void RoutineReturned();

 private:
  // What happens after a key has been acted on.
  enum class Next { Continue, Checks, AfterChecks, Finish };

  // Entering, leaving and drawing (FieldVisit.cpp). EnterField is false
  // when the WHEN routine ended the visit (SGAbort or SGSkip).
  bool EnterField();
  void Finish(int& field);
  // Beeps for a refusal, notes a modification and draws what changed.
  void Show(const FieldChange& change);
  void PlaceCursor();
  // The absolute screen row and column of a field column; columns past 80
  // go on at the start of the following rows.
  void ScreenPos(int col, int& row, int& screenCol) const;
  std::uint8_t ActiveColor() const;
  FieldRules RulesNow() const;
  int Count() const { return gets_.Count(); }

  // Keys (EditLoop.cpp).
  bool WaitForKey();
  Next ReadAndAct();
  Next Act(std::uint8_t code, FieldChange& change);
  Next FunctionKey(const GetState::UserProc& routine, FieldChange& change);
  FieldChange Typing(std::uint8_t key);
  FieldChange RunMemoEditor();
  void AfterKey(std::uint8_t code, FieldChange& change);
  // PgDn, PgUp, Ctrl-End: the form ends once the field is left.
  void EndForm(std::uint8_t exitCode);
  // Up or Left out of the first field.
  void LeaveBackward();

  // Checks on leaving (LeavingChecks.cpp).
  void LeavingChecks();
  bool RequiredAndValid();
  bool InRange() const;
  void RangeMessage();
  void RefuseLeaving();

  FormEditor& editor_;
  const VisitContext context_;
  ScreenLibrary& screen_;
  GetDefinitions& gets_;
  GetState& form_;
  Keyboard& keyboard_;
  const GetEntry& e_;
  FieldText text_;

  int field_;             // the next field; EditGet's `field`
  const int startField_;  // the field being visited
  int keyCol_ = 0;        // where the cursor stood when the current key came
  bool leaving_ = false;
  bool formExit_ = false;  // PgDn, PgUp or Ctrl-End was pressed
  bool firstKey_ = true;   // no key handled yet
  bool typed_ = false;     // a data character was taken
  bool stayedAtEnd_ = false;
  bool extended_ = false;  // the key came as an extended key
  std::uint8_t prevKey_ = 0;
  bool keyRead_ = false;
};

}  // namespace vorlix
