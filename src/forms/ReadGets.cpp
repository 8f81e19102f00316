// The ReadGets driver, the GET levels and the calling of application
// routines one level deeper.
#include "common/errors/ErrorCodes.h"
#include "forms/FormEditor.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

// Sets a pointer for the length of a scope and puts the old value back, also
// when the program ends inside it.
template <typename T>
class Swap {
 public:
  Swap(T& place, T value) : place_(place), saved_(place) { place_ = value; }
  ~Swap() { place_ = saved_; }
  Swap(const Swap&) = delete;
  Swap& operator=(const Swap&) = delete;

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
  const int count = Count();
  if (count == 0) return;

  // The custom mark counts as a template character while custom characters
  // are defined. A nested form may see other settings: keep the outer ones.
  Swap<TemplateChars> chars(chars_, TemplateCharsOf(form_));
  Swap<bool> downward(skipDownward_, false);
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
      if (EditGet(field)) {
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
    for (int i = 1; i <= Count(); ++i) {
      const GetEntry& e = *gets_.Entry(i);
      const int row = screen_.WindowRow(e.Row);
      if (!e.LeftDelim.empty()) screen_.WriteCells(" ", row, screen_.WindowCol(e.FirstCol - 1), e.StdColor);
      if (!e.RightDelim.empty()) screen_.WriteCells(" ", row, screen_.WindowCol(e.LastCol + 1), e.StdColor);
      screen_.PaintAttr(Span(e), row, screen_.WindowCol(e.FirstCol), e.StdColor);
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
    return;
  }
  if (screen_.Heap().LargestFreeBlock() < GetDefinitions::LevelBlockSize) {
    errors.ReportError(error_code::InsufficientMemory,
                       "Preparing for level " + IntToText(gets_.GetLevel + 1, 0) + " of nested GETS [ReadGets]");
    return;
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
  FieldEdit& f = *active_;
  const GetEntry& e = *f.e;
  form_.SGAbort = false;
  form_.SGSkip = false;
  form_.SGRedisplay = false;
  form_.SGCurrentGet = e.GetNo;
  form_.SGEditText = &f.text;
  form_.LevelEditText[gets_.GetLevel] = &f.text;
  form_.SGFieldType = e.FieldType;
  PushGetLevel();
  const std::uint8_t exitCode = form_.SGExitCode;
  {
    // While the routine runs no field is being edited at the deeper level
    // until it reads a form of its own.
    Swap<FieldEdit*> none(active_, nullptr);
    routine();
  }
  gets_.ClearGets();
  form_.SGExitCode = exitCode;
  PopGetLevel();
  form_.SGFieldType = e.FieldType;
  if (f.text.empty()) f.text = Spaces(e.Width);
  // The routine may have given the text any length: editing goes on with
  // exactly the field's width.
  f.text.resize(e.Width, ' ');
}

bool FormEditor::EditGet(int& field) {
  FieldEdit f;
  f.e = gets_.Entry(field);
  if (!f.e) {
    field = -1;
    return false;
  }
  GetEntry& e = *f.e;
  Swap<FieldEdit*> active(active_, &f);

  // Entering the field.
  f.field = field;
  f.startField = field;
  form_.SGModified = false;
  LoadGetText(f);
  f.col = e.FirstCol;
  PlaceCursor(f);
  form_.SGSkip = false;
  form_.SGCurrentGet = e.GetNo;
  if (e.WhenProc) {
    CallUserProc(e.WhenProc);
    if (form_.SGAbort) {
      f.field = Count() + 1;
      form_.SGExitCode = sg_exit::AtOnce;
      Finish(f, field);
      return false;
    }
    if (form_.SGSkip) {
      // Skipped: on in the direction the field was reached from. A skip
      // upward out of the first field turns round: the fields after it are
      // then passed downward until a key is read, so that skipping fields
      // cannot send the cursor up and down for ever.
      f.col = e.LastCol + 1;
      if (form_.SGNextField == 0) {
        const bool upward = form_.SGLastKey == form_keys::Up && !skipDownward_;
        if (upward && f.field == 1) skipDownward_ = true;
        int next = upward ? f.field - 1 : f.field + 1;
        if (next > Count()) next = 0;
        form_.SGNextField = static_cast<std::uint8_t>(next);
      }
      Finish(f, field);
      return false;
    }
    LoadGetText(f);
    if (form_.SGRedisplay) RedrawLevel();
  }
  f.typed = false;
  f.firstKey = true;
  if (e.PictureFunction == 'E') {
    // Just right of the last non-blank character.
    f.col = e.LastCol;
    while (f.col > e.FirstCol && CharAt(f.text, PosOf(e, f.col) - 1) == ' ') --f.col;
    while (f.col >= e.FirstCol && IsLiteralCol(e, f.col)) --f.col;
  }
  f.stayedAtEnd = false;
  f.prevKey = 0;

  for (;;) {
    const Next next = ReadAndAct(f);
    if (next == Next::Finish) break;
    if (next == Next::Continue) continue;
    if (next == Next::Checks) LeavingChecks(f);

    // After the checks.
    if (f.leaving && e.ValidProc && form_.SGExitCode != sg_exit::Escape) {
      form_.SGValid = true;
      CallUserProc(e.ValidProc);
      RestoreLiterals(f);
      if (form_.SGRedisplay) RedrawLevel();
      f.leaving = form_.SGValid;
      if (!f.leaving) {
        f.col = e.FirstCol;
        f.field = f.startField;
      }
    }
    if (form_.SGAbort) {
      f.field = Count() + 1;
      form_.SGExitCode = sg_exit::AtOnce;
      break;
    }
    if (form_.SGSkip) {
      if (f.col >= e.FirstCol && f.col <= e.LastCol) f.col = e.LastCol + 1;
      break;
    }
    if (f.leaving) break;
  }
  Finish(f, field);
  return f.keyRead;
}

void FormEditor::RedrawLevel() {
  for (int i = 1; i <= Count(); ++i) gets_.ShowGet(i, true, false);
}

}  // namespace vorlix
