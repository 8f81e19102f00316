// One visit of a field: entering it (with its WHEN routine), the loop of
// keys, the VALID routine after the checks, finishing the visit, and the
// drawing of what the field's text changed.
#include "forms/FieldVisit.h"

#include "common/errors/ErrorCodes.h"

namespace vorlix {

FieldVisit::FieldVisit(FormEditor& editor, const VisitContext& context, const GetEntry& e, int field)
    : editor_(editor),
      context_(context),
      screen_(context.screen),
      gets_(context.gets),
      form_(context.form),
      keyboard_(context.keyboard),
      e_(e),
      text_(e, RulesNow()),
      field_(field),
      startField_(field) {}

FieldRules FieldVisit::RulesNow() const {
  const CountrySettings& country = context_.country;
  return FieldRules{context_.chars,
                    context_.text.DecimalPoint,
                    country.YesNoLetters,
                    country.LogicalLetters,
                    country.LogicalTrueLetters,
                    country.LogicalFalseLetters,
                    form_.SGCustomChars,
                    form_.SGPrintableOnly};
}

void FieldVisit::RoutineReturned() {
  // The routine may have given the text any length: editing goes on with
  // exactly the field's width.
  text_.FitWidth();
  text_.SetRules(RulesNow());
}

bool FieldVisit::Run(int& field) {
  if (EnterField()) {
    for (;;) {
      const Next next = ReadAndAct();
      if (next == Next::Finish) break;
      if (next == Next::Continue) continue;
      if (next == Next::Checks) LeavingChecks();

      // After the checks.
      if (leaving_ && e_.ValidProc && form_.SGExitCode != sg_exit::Escape) {
        form_.SGValid = true;
        editor_.CallUserProc(e_.ValidProc);
        Show(text_.RestoreLiterals());
        if (form_.SGRedisplay) editor_.RedrawLevel();
        leaving_ = form_.SGValid;
        if (!leaving_) {
          text_.Home();
          field_ = startField_;
        }
      }
      if (form_.SGAbort) {
        field_ = Count() + 1;
        form_.SGExitCode = sg_exit::AtOnce;
        break;
      }
      if (form_.SGSkip) {
        if (text_.Inside()) text_.PastEnd();
        break;
      }
      if (leaving_) break;
    }
  }
  Finish(field);
  return keyRead_;
}

bool FieldVisit::EnterField() {
  form_.SGModified = false;
  Show(text_.Load());
  PlaceCursor();
  form_.SGSkip = false;
  form_.SGCurrentGet = e_.GetNo;
  if (e_.WhenProc) {
    editor_.CallUserProc(e_.WhenProc);
    if (form_.SGAbort) {
      field_ = Count() + 1;
      form_.SGExitCode = sg_exit::AtOnce;
      return false;
    }
    if (form_.SGSkip) {
      // Skipped: on in the direction the field was reached from. A skip
      // upward out of the first field turns round: the fields after it are
      // then passed downward until a key is read, so that skipping fields
      // cannot send the cursor up and down for ever.
      text_.PastEnd();
      if (form_.SGNextField == 0) {
        const bool upward = form_.SGLastKey == form_keys::Up && !context_.skipDownward;
        if (upward && field_ == 1) context_.skipDownward = true;
        int next = upward ? field_ - 1 : field_ + 1;
        if (next > Count()) next = 0;
        form_.SGNextField = static_cast<std::uint8_t>(next);
      }
      return false;
    }
    Show(text_.Load());
    if (form_.SGRedisplay) editor_.RedrawLevel();
  }
  // The picture function "E": just right of the last non-blank character.
  if (e_.PictureFunction == 'E') text_.End();
  return true;
}

void FieldVisit::Finish(int& field) {
  text_.Store();
  const int count = Count();
  // Esc, Ctrl-Q, the time-out, an exit key and a routine's SGAbort (which
  // set the field past the count), PgDn, PgUp and Ctrl-End end the form
  // whatever field a routine chose to come next; that choice only steers
  // the cursor from field to field.
  const bool endsForm = formExit_ || field_ > count;
  if (formExit_) field_ = count + 2;
  gets_.ShowGet(startField_, true, false);
  if (field_ >= 1 && field_ <= count) field_ += text_.Col() > e_.LastCol ? 1 : -1;
  if (field_ < 1 || field_ > count) field_ = -1;
  if (form_.SGNextField > count) {
    screen_.Errors().ReportError(error_code::BeyondRange, "SGNextField = " + IntToText(form_.SGNextField, 0) +
                                                              "\r\nValid Range = 1.." + IntToText(count, 0) + " [ReadGets]");
  }
  if (form_.SGNextField > 0 && !endsForm) field_ = form_.SGNextField;
  form_.SGNextField = 0;
  field = field_;
}

// Drawing.

void FieldVisit::Show(const FieldChange& change) {
  if (change.refused) screen_.Beep();
  if (change.modified) form_.SGModified = true;
  const std::uint8_t attr = ActiveColor();
  int row = 0, col = 0;
  if (change.whole) {
    ScreenPos(e_.FirstCol, row, col);
    screen_.WriteCells(text_.Text(), row, col, attr);
  }
  for (int c = change.first; c <= change.last; ++c) {
    ScreenPos(c, row, col);
    screen_.WriteCells(std::string(1, text_.At(c - e_.FirstCol + 1)), row, col, attr);
  }
}

void FieldVisit::PlaceCursor() {
  int row = 0, col = 0;
  ScreenPos(text_.Col(), row, col);
  screen_.ConsoleOutput().Screen().SetCursor(row, col);
}

void FieldVisit::ScreenPos(int col, int& row, int& screenCol) const {
  row = e_.Row;
  if (col > TextScreen::Columns) {
    row += (col - 1) / TextScreen::Columns;
    col = (col - 1) % TextScreen::Columns + 1;
  }
  row = screen_.WindowRow(row);
  screenCol = screen_.WindowCol(col);
}

std::uint8_t FieldVisit::ActiveColor() const {
  return screen_.SGActiveColor != 0 ? screen_.SGActiveColor : e_.EnhColor;
}

}  // namespace vorlix
