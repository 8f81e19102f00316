// FormEditor: full-screen editing of the GETs defined at the current level.
//
// ReadGets walks the fields one at a time and hands each editable one to the
// edit loop (EditGet), which shows the value as an edit text, reads keys,
// moves the cursor within and between fields, edits the text by field type
// and template, runs the checks and the VALID routine when the cursor leaves,
// and stores the text back into the variable. How the form ended is left in
// SGLastKey and SGExitCode (GetState).
//
// Routines attached to fields run one GET level deeper (at most 6 levels),
// so they may define and read GETs of their own: ReadGets is re-entrant, and
// the state of each field being edited lives in its visit (FieldVisit), on
// the stack of its EditGet. The text of a field and the rules it is edited
// by are FieldText's.
#pragma once

#include <cstdint>
#include <string>

#include "common/country/CountrySettings.h"
#include "common/keyboard/Keyboard.h"
#include "common/platform/Clock.h"
#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"
#include "forms/FormKeys.h"
#include "screen/ScreenLibrary.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/gets/GetEntry.h"
#include "screen/gets/GetState.h"
#include "screen/pictures/ValueFormat.h"

namespace vorlix {

class FieldVisit;

class FormEditor {
 public:
  // `clock` gives the waits between two looks at the keyboard while a
  // time-out runs.
  FormEditor(ScreenLibrary& screen, GetDefinitions& gets, GetState& form, Keyboard& keyboard, Clock& clock,
             CountrySettings& country, DateLibrary& dates, TextSettings& text);
  FormEditor(const FormEditor&) = delete;
  FormEditor& operator=(const FormEditor&) = delete;

  // Edits every GET of the current level, then releases them. Results:
  // SGLastKey, SGExitCode and the GETs' variables.
  void ReadGets();
  // Esc ends the form.
  void AllowEscape() { form_.SGEscape = true; }
  // Opens the next GET level; beyond 6 levels (220) or without memory for
  // its table (217) the program ends with the halt report.
  void PushGetLevel();
  // Drops the current level (and any GETs left at it).
  void PopGetLevel();
  // Runs an application routine for the field being edited, one GET level
  // deeper, with SGEditText pointing to the field's edit text. Outside a
  // field being edited it does nothing.
  void CallUserProc(const GetState::UserProc& routine);

  // The edit loop's key code for an extended key's scan code; `extended`
  // tells a function key (the scan code kept) from a translated one, and is
  // false with code 0 for a scan code the editor does not know.
  static std::uint8_t TranslateScanCode(std::uint8_t scan, bool& extended);

  // The date and time checks made when a field is left. CheckDate may
  // complete a two-digit year in `text` (with four-digit years in force);
  // CheckTime turns the blanks of `text` into "0".
  bool CheckDate(std::string& text);
  static bool CheckTime(std::string& text, bool hourFlag);
  // Every GET of the level drawn again, framed (after a routine asked for it
  // with SGRedisplay).
  void RedrawLevel();

 private:
  // Visits one field (EditGet), handing the visit (FieldVisit.h) the
  // services and settings below; true when the visit read a key.
  bool EditGet(const GetEntry& e, int& field);

  ScreenLibrary& screen_;
  GetDefinitions& gets_;
  GetState& form_;
  Keyboard& keyboard_;
  Clock& clock_;
  CountrySettings& country_;
  DateLibrary& dates_;
  TextSettings& text_;

  // The template characters in force for the form being read.
  TemplateChars chars_;
  // The field being edited at the innermost level, or null.
  FieldVisit* active_ = nullptr;
  // Skipped fields are passed downward whatever the last key was: set when
  // a skip upward left the first field, cleared by the next key read.
  bool skipDownward_ = false;
};

}  // namespace vorlix
