// The ReadGets driver, the GET levels and the calling of application
// routines one level deeper; each field is visited by a FieldVisit.
#include "common/errors/ErrorCodes.h"
#include "forms/FieldVisit.h"
#include "forms/FormEditor.h"

namespace vorlix {
namespace {

// Gives a variable a value for the length of a scope and puts the old value
// back, also when the program ends inside it.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& place, T value) : place_(place), saved_(place) { place_ = value; }
  ~ScopedValue() { place_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& place_;
  T saved_;
};

}  // namespace

FormEditor::FormEditor(ScreenLibrary& screen, GetDefinitions& gets, GetState& form, Keyboard& keyboard,
                       Clock& clock, CountrySettings& country, DateLibrary& dates, TextSettings& text)
    : screen_(screen),
      gets_(gets),
      form_(form),
      keyboard_(keyboard),
      clock_(clock),
      country_(country),
      dates_(dates),
      text_(text),
      chars_(TemplateCharsOf(form)) {}

void FormEditor::ReadGets() {
  form_.SGLastKey = 0;
  form_.SGAbort = false;
  form_.SGSkip = false;
  form_.SGExitCode = sg_exit::Forward;
  const int count = gets_.Count();
  if (count == 0) return;

  // The custom mark counts as a template character while custom characters
  // are defined. A nested form may see other settings: keep the outer ones.
  ScopedValue<TemplateChars> chars(chars_, TemplateCharsOf(form_));
  ScopedValue<bool> downward(skipDownward_, false);
  for (int i = 1; i <= count; ++i) gets_.ShowGet(i, true, false);

  int field = form_.SGNextField > 0 && form_.SGNextField <= count ? form_.SGNextField : 1;
  form_.SGNextField = 0;
  int previous = field - 1;
  const std::uint16_t cursor = screen_.ReadCursorType();
  screen_.SetCursorShape();

  // Fields left in a row without a key read in them: only WHEN routines
  // that skip do that. More than a pass each way means the routines send
  // the cursor round in a circle, which no key could ever end: the form then
  // ends as if left forward past the last field.
  int keyless = 0;
  while (field != -1) {
    GetEntry* e = gets_.Entry(field);
    if (!e) break;
    form_.SGCurrentField = static_cast<std::uint8_t>(field);
    form_.SGFieldType = e->FieldType;
    screen_.SetCurrentAttr(e->StdColor);
    if (!e->DisplayOnly) {
      previous = field;
      if (EditGet(*e, field)) {
        keyless = 0;
      } else if (++keyless > 2 * count) {
        field = -1;
      }
    } else {
      // Pass over it in the direction of travel.
      const bool forward = previous < field;
      previous = field;
      field += forward ? 1 : -1;
      if (field == 0 || field > count) field = -1;
    }
  }

  // A routine that ran this form finds its own field's edit text again. At
  // level 1 no field is edited any more: the edit texts are gone.
  form_.SGEditText = gets_.GetLevel > 1 ? form_.LevelEditText[gets_.GetLevel - 1u] : nullptr;
  if (form_.SGClearAfterRead) {
    for (int i = 1; i <= gets_.Count(); ++i) {
      const GetEntry& e = *gets_.Entry(i);
      const int row = screen_.WindowRow(e.Row);
      if (!e.LeftDelim.empty()) screen_.WriteCells(" ", row, screen_.WindowCol(e.FirstCol - 1), e.StdColor);
      if (!e.RightDelim.empty()) screen_.WriteCells(" ", row, screen_.WindowCol(e.LastCol + 1), e.StdColor);
      screen_.PaintAttr(e.Span(), row, screen_.WindowCol(e.FirstCol), e.StdColor);
    }
  }
  gets_.ClearGets();
  screen_.SetCurrentAttr(screen_.StandardColor);
  screen_.SetCursorType(cursor);
  form_.SGCurrentField = 0;
}

void FormEditor::PushGetLevel() {
  ErrorReporter& errors = screen_.Errors();
  if (gets_.GetLevel >= GetDefinitions::MaxLevels) {
    errors.ReportError(error_code::InvalidParameter,
                       "Attempting to nest GETS beyond " + IntToText(gets_.GetLevel, 0) + " levels [ReadGets]");
  }
  if (screen_.Heap().LargestFreeBlock() < GetDefinitions::LevelBlockSize) {
    errors.ReportError(error_code::InsufficientMemory,
                       "Preparing for level " + IntToText(gets_.GetLevel + 1, 0) + " of nested GETS [ReadGets]");
  }
  ++gets_.GetLevel;
  // A new level starts with no GETs, whatever was left there before.
  gets_.CloseLevel(gets_.GetLevel);
  gets_.OpenLevel(gets_.GetLevel);
}

void FormEditor::PopGetLevel() {
  // Level 1 stays open for the whole run.
  if (gets_.GetLevel <= 1 || !gets_.LevelOpen(gets_.GetLevel)) return;
  gets_.CloseLevel(gets_.GetLevel);
  --gets_.GetLevel;
}

void FormEditor::CallUserProc(const GetState::UserProc& routine) {
  if (!active_ || !routine) return;
  FieldVisit& visit = *active_;
  const GetEntry& e = visit.Entry();
  form_.SGAbort = false;
  form_.SGSkip = false;
  form_.SGRedisplay = false;
  form_.SGCurrentGet = e.GetNo;
  form_.SGEditText = &visit.EditText();
  form_.LevelEditText[gets_.GetLevel] = &visit.EditText();
  form_.SGFieldType = e.FieldType;
  PushGetLevel();
  const std::uint8_t exitCode = form_.SGExitCode;
  {
    // While the routine runs no field is being edited at the deeper level
    // until it reads a form of its own.
    ScopedValue<FieldVisit*> none(active_, nullptr);
    routine();
  }
  gets_.ClearGets();
  form_.SGExitCode = exitCode;
  PopGetLevel();
  form_.SGFieldType = e.FieldType;
  visit.RoutineReturned();
}

bool FormEditor::EditGet(const GetEntry& e, int& field) {
  FieldVisit visit(*this,
                   VisitContext{screen_, gets_, form_, keyboard_, clock_, country_, dates_, text_, chars_, skipDownward_},
                   e, field);
  ScopedValue<FieldVisit*> active(active_, &visit);
  return visit.Run(field);
}

void FormEditor::RedrawLevel() {
  for (int i = 1; i <= gets_.Count(); ++i) gets_.ShowGet(i, true, false);
}

}  // namespace vorlix
