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
// the state of each field being edited lives on the stack of its EditGet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

 private:
  // The state of one visit of a field (one EditGet run).
  struct FieldEdit {
    GetEntry* e = nullptr;
    int field = 0;
    int startField = 0;
    std::string text;  // the edit text; position i is shown at FirstCol + i - 1
    int col = 0;
    int keyCol = 0;    // where the cursor stood when the current key came
    bool leaving = false;
    bool formExit = false;
    bool firstKey = true;
    bool typed = false;
    bool valid = true;
    bool stayedAtEnd = false;
    bool extended = false;
    std::uint8_t prevKey = 0;
    int choice = 0;
    bool keyRead = false;  // the edit loop read a key in this visit
  };

  // What happens after a key has been acted on.
  enum class Next { Continue, Checks, AfterChecks, Finish };

  // Driver and nesting (ReadGets.cpp). EditGet tells whether the visit
  // read a key.
  bool EditGet(int& field);
  void RedrawLevel();
  int Count() const { return gets_.Count(); }

  // Edit loop and key map (EditLoop.cpp).
  bool WaitForKey(FieldEdit& f);
  Next ReadAndAct(FieldEdit& f);
  Next Act(FieldEdit& f, std::uint8_t code);
  Next FunctionKey(FieldEdit& f, const GetState::UserProc& routine);
  void Typing(FieldEdit& f, std::uint8_t key);
  void RunMemoEditor(FieldEdit& f);
  void AfterKey(FieldEdit& f, std::uint8_t code);
  void Finish(FieldEdit& f, int& field);
  void PlaceCursor(const FieldEdit& f);

  // Field-type editing (FieldText.cpp).
  void LoadGetText(FieldEdit& f);
  void ShowGetText(const FieldEdit& f);
  void ShowGetChar(const FieldEdit& f, int col);
  void RestoreLiterals(FieldEdit& f);
  void ClearOnFirstKey(FieldEdit& f);
  bool PutGetChar(FieldEdit& f, std::uint8_t key);
  void DeleteGetChar(FieldEdit& f);
  void WordLeft(FieldEdit& f);
  void WordRight(FieldEdit& f);
  void DeleteWordRight(FieldEdit& f);
  void ClearToEnd(FieldEdit& f);
  void NextChoice(FieldEdit& f);
  bool RealKeyDropped(const FieldEdit& f, std::uint8_t key) const;
  void DecimalPointTyped(FieldEdit& f);
  void NumericEnter(FieldEdit& f);
  void StoreGetValue(FieldEdit& f);
  bool Accepts(const FieldEdit& f, std::uint8_t key) const;
  // The column of the first literal right of the cursor, or 0 when there is
  // none up to LastCol.
  int LiteralStop(const FieldEdit& f) const;

  // Checks on leaving (LeavingChecks.cpp).
  void LeavingChecks(FieldEdit& f);
  bool RequiredAndValid(FieldEdit& f);
  bool InRange(const FieldEdit& f) const;
  void RangeMessage(const GetEntry& e);
  void RefuseLeaving(FieldEdit& f);

  // Template helpers.
  static int Span(const GetEntry& e) { return e.LastCol - e.FirstCol + 1; }
  static int PosOf(const GetEntry& e, int col) { return col - e.FirstCol + 1; }
  // The template character at a position (from 1), or 0 when the GET has no
  // template or the template is shorter.
  static char TemplateAt(const GetEntry& e, int pos);
  bool HasTemplate(const GetEntry& e) const { return e.Template && !e.Template->empty(); }
  bool IsLiteralCol(const GetEntry& e, int col) const;
  std::uint8_t ActiveColor(const GetEntry& e) const;
  static char CharAt(const std::string& text, int pos);
  // The absolute screen row and column of a field column; columns past 80
  // go on at the start of the following rows.
  void ScreenPos(const GetEntry& e, int col, int& row, int& screenCol) const;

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
  FieldEdit* active_ = nullptr;
  // Skipped fields are passed downward whatever the last key was: set when
  // a skip upward left the first field, cleared by the next key read.
  bool skipDownward_ = false;
};

}  // namespace vorlix
