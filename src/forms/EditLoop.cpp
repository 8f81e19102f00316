// The edit loop of one field: reading keys (with the time-out and the exit
// keys), the key map, cursor movement within and between fields, typing,
// function-key routines, the memo editor, and finishing the visit.
#include "common/errors/ErrorCodes.h"
#include "forms/FormEditor.h"

namespace vorlix {
namespace {

constexpr std::int32_t SecondsPerDay = 86400;
// The wait between two looks at the keyboard while a time-out runs.
constexpr unsigned PollMilliseconds = 20;

bool IsFunctionKey(std::uint8_t code) {
  return code >= form_keys::FirstFunctionKey && code <= form_keys::LastFunctionKey;
}

// The ordinary keys that a multiple-choice field still acts on.
bool ChoiceFieldKey(std::uint8_t code) {
  using namespace form_keys;
  return code == Up || code == Enter || code == PgDn || code == PgUp || code == CtrlEnd || code == Down ||
         code == Esc;
}

}  // namespace

std::uint8_t FormEditor::TranslateScanCode(std::uint8_t scan, bool& extended) {
  using namespace form_keys;
  extended = true;
  switch (scan) {
    case Scan::ShiftTab: return Up;
    case Scan::Home: return Home;
    case Scan::Up: return Up;
    case Scan::PgUp: return PgUp;
    case Scan::Left: return Left;
    case Scan::Right: return Right;
    case Scan::End: return End;
    case Scan::Down: return Down;
    case Scan::PgDn: return PgDn;
    case Scan::Ins: return Insert;
    case Scan::Del: return Delete;
    case Scan::CtrlLeft: return CtrlLeft;
    case Scan::CtrlRight: return CtrlRight;
    case Scan::CtrlEnd: return CtrlEnd;
    case Scan::CtrlHome: return Memo;
    default: break;
  }
  if (IsFunctionKey(scan)) return scan;
  extended = false;
  return 0;
}

void FormEditor::PlaceCursor(const FieldEdit& f) {
  int row = 0, col = 0;
  ScreenPos(*f.e, f.col, row, col);
  screen_.ConsoleOutput().Screen().SetCursor(row, col);
}

bool FormEditor::WaitForKey(FieldEdit&) {
  if (form_.SGTimeout == 0 || keyboard_.KeyAvailable()) return true;
  const std::int32_t start = screen_.SecondsToday();
  for (;;) {
    clock_.Wait(PollMilliseconds);
    if (keyboard_.KeyAvailable()) return true;
    std::int32_t elapsed = screen_.SecondsToday() - start;
    // Past midnight the seconds start again from 0.
    if (elapsed < 0) elapsed += SecondsPerDay;
    if (elapsed >= form_.SGTimeout) return false;
  }
}

FormEditor::Next FormEditor::ReadAndAct(FieldEdit& f) {
  GetEntry& e = *f.e;
  if (HasTemplate(e) && e.PictureFunction != 'M') {
    while (IsLiteralCol(e, f.col) && f.col < e.LastCol) ++f.col;
  }
  PlaceCursor(f);
  form_.SGCurrentGet = e.GetNo;
  if (!WaitForKey(f)) {
    f.field = Count() + 1;
    form_.SGExitCode = sg_exit::TimeOut;
    return Next::Finish;
  }

  const std::uint8_t key = keyboard_.GetKey();
  form_.SGLastKey = key;
  f.keyRead = true;
  // Keys again decide the direction in which skipped fields are passed.
  skipDownward_ = false;
  // An exit key ends the form without checks or VALID routine. Code 0 in the
  // set stands for every extended key: the form ends before the scan code is
  // read, which the application may then read itself.
  if (form_.SGExitKeys[key]) {
    form_.SGAbort = true;
    return Next::AfterChecks;
  }
  std::uint8_t code = key == form_keys::Tab ? form_keys::Down : key;
  const bool dropped = e.FieldType == _REAL && key != 0 && RealKeyDropped(f, key);
  if (dropped) code = 0;
  f.extended = false;
  if (key == 0) {
    const std::uint8_t scan = keyboard_.GetKey();
    const auto high = static_cast<std::uint8_t>(scan + 128);
    if (form_.SGExitKeys[high] || form_.SGExitKeys[scan]) {
      form_.SGLastKey = form_.SGExitKeys[high] ? high : scan;
      form_.SGAbort = true;
      return Next::AfterChecks;
    }
    code = TranslateScanCode(scan, f.extended);
    form_.SGLastKey = code;
  }
  // A key dropped by the filters does nothing, even with code 0 in the set.
  if (code != 0 && form_.SGExitKeys[code]) {
    form_.SGAbort = true;
    return Next::AfterChecks;
  }
  if (e.PictureFunction == 'M' && !f.extended) {
    if (code == ' ') NextChoice(f);
    if (!ChoiceFieldKey(code)) code = 0;
  }

  f.keyCol = f.col;
  if (Act(f, code) == Next::Finish) return Next::Finish;
  AfterKey(f, code);

  f.prevKey = form_.SGLastKey;
  if (f.col > e.LastCol || f.col < e.FirstCol || f.field > Count()) f.leaving = true;
  if (code == form_keys::Esc || !f.leaving) return Next::Continue;
  return Next::Checks;
}

FormEditor::Next FormEditor::Act(FieldEdit& f, std::uint8_t code) {
  using namespace form_keys;
  GetEntry& e = *f.e;
  const bool memo = e.FieldType == _MEMO;
  const int count = Count();
  switch (code) {
    case 0:
    case CtrlLeft:
    case CtrlRight: break;
    case form_keys::WordLeft:
      if (!memo) FormEditor::WordLeft(f);
      break;
    case LastField:
      f.field = count - 1;
      f.col = e.LastCol + 1;
      f.leaving = true;
      break;
    case Right:
      if (memo) {
        f.col = e.LastCol + 1;
        break;
      }
      ++f.col;
      while (f.col <= e.LastCol && IsLiteralCol(e, f.col)) ++f.col;
      if (form_.SGConfine && f.col > e.LastCol) f.col = e.LastCol;
      break;
    case Up:
      if (form_.SGConfine) break;
      f.col = e.FirstCol - 1;
      if (f.field == 1) {
        form_.SGExitCode = sg_exit::Backward;
        f.leaving = true;
      }
      break;
    case form_keys::WordRight:
      if (!memo) FormEditor::WordRight(f);
      break;
    case Delete:
      if (!memo) DeleteGetChar(f);
      break;
    case Backspace: {
      // Onto the nearest data position left of the cursor, over literals,
      // and delete there. A template literal is never deleted or moved:
      // with no data position to the left nothing happens.
      int c = f.col - 1;
      while (c >= e.FirstCol && IsLiteralCol(e, c)) --c;
      if (c >= e.FirstCol) {
        f.col = c;
        DeleteGetChar(f);
      }
      break;
    }
    case CtrlEnter:
    case Enter: f.col = e.LastCol + 1; break;
    case Home: f.col = e.FirstCol; break;
    case Memo:
      if (memo) RunMemoEditor(f);
      break;
    case PgDn:
      f.formExit = true;
      f.leaving = true;
      form_.SGExitCode = sg_exit::AtOnce;
      break;
    case End:
      if (memo) break;
      f.col = e.LastCol;
      while (f.col > e.FirstCol && CharAt(f.text, PosOf(e, f.col) - 1) == ' ') --f.col;
      while (f.col >= e.FirstCol && IsLiteralCol(e, f.col)) --f.col;
      break;
    case PgUp:
      f.formExit = true;
      f.leaving = true;
      form_.SGExitCode = sg_exit::Backward;
      break;
    case Quit:
      f.field = count + 1;
      form_.SGExitCode = sg_exit::Quit;
      return Next::Finish;
    case FirstField:
      f.field = 2;
      f.col = e.FirstCol - 1;
      f.leaving = true;
      break;
    case Left:
      --f.col;
      while (f.col >= e.FirstCol && IsLiteralCol(e, f.col)) --f.col;
      if (form_.SGConfine) {
        if (f.col < e.FirstCol) {
          f.col = e.FirstCol;
          while (f.col < e.LastCol && IsLiteralCol(e, f.col)) ++f.col;
        }
      } else if (f.field == 1 && f.col < e.FirstCol) {
        form_.SGExitCode = sg_exit::Backward;
        f.leaving = true;
      }
      break;
    case DeleteWord:
      if (!memo) DeleteWordRight(f);
      break;
    case Undo:
      LoadGetText(f);
      f.col = e.FirstCol;
      break;
    case Insert:
      screen_.SGInsert = !screen_.SGInsert;
      screen_.SetCursorShape();
      break;
    case CtrlEnd:
      f.formExit = true;
      f.leaving = true;
      form_.SGExitCode = sg_exit::Forward;
      break;
    case Down:
      if (!form_.SGConfine) f.col = e.LastCol + 1;
      break;
    case ClearEnd:
      if (!memo) ClearToEnd(f);
      break;
    case Esc:
      if (!form_.SGEscape) break;
      form_.SGExitCode = sg_exit::Escape;
      f.field = count + 1;
      return Next::Finish;
    default:
      if (f.extended) {
        // A function key: its routine, if one is installed.
        if (IsFunctionKey(code)) {
          const auto& routine = form_.SGKeyProcs[static_cast<std::size_t>(code - GetState::FirstKeyProcCode)];
          if (routine) return FunctionKey(f, routine);
        }
        break;
      }
      if (code >= FirstTyped) Typing(f, code);
      break;
  }
  return Next::Continue;
}

FormEditor::Next FormEditor::FunctionKey(FieldEdit& f, const GetState::UserProc& routine) {
  GetEntry& e = *f.e;
  // The routine is copied: it may change the key table while it runs.
  const GetState::UserProc run = routine;
  CallUserProc(run);
  form_.SGCurrentGet = e.GetNo;
  if (form_.SGRedisplay) RedrawLevel();
  RestoreLiterals(f);
  screen_.SetCursorShape();
  if (form_.SGAbort) {
    f.field = Count() + 1;
    form_.SGExitCode = sg_exit::AtOnce;
    return Next::Finish;
  }
  if (form_.SGSkip) {
    if (f.col >= e.FirstCol && f.col <= e.LastCol) f.col = e.LastCol + 1;
    return Next::Finish;
  }
  return Next::Continue;
}

void FormEditor::Typing(FieldEdit& f, std::uint8_t key) {
  GetEntry& e = *f.e;
  if (e.FieldType == _MEMO) return;
  if (f.firstKey && (e.PictureFunction == 'K' || e.ClearOnKey)) ClearOnFirstKey(f);
  PutGetChar(f, key);
  if (e.FieldType != _READONLY) ++f.col;
  f.stayedAtEnd = false;
  if (form_.SGConfirm && f.col > e.LastCol) {
    f.col = e.LastCol;
    f.stayedAtEnd = true;
  }
  if (HasTemplate(e)) {
    while (f.col <= e.LastCol && IsLiteralCol(e, f.col)) ++f.col;
  }
}

void FormEditor::RunMemoEditor(FieldEdit& f) {
  GetEntry& e = *f.e;
  auto* memo = std::get_if<MemoVar>(&e.VarPtr);
  if (!memo || !form_.SGMemoEditor) return;
  std::int32_t address = memo->get();
  PushGetLevel();
  form_.SGMemoEditor(address, e.Template ? std::string_view(*e.Template) : std::string_view());
  PopGetLevel();
  memo->get() = address;
  f.text = address == 0 ? "memo" : "MEMO";
  ShowGetText(f);
}

void FormEditor::AfterKey(FieldEdit& f, std::uint8_t code) {
  const GetEntry& e = *f.e;
  f.firstKey = false;
  f.valid = true;
  if (e.FieldType == _REAL && !f.extended && code == static_cast<std::uint8_t>(text_.DecimalPoint)) {
    DecimalPointTyped(f);
  }
  if (IsNumericType(e.FieldType) && !f.extended && code == form_keys::Enter) NumericEnter(f);
}

void FormEditor::Finish(FieldEdit& f, int& field) {
  const GetEntry& e = *f.e;
  StoreGetValue(f);
  const int count = Count();
  if (f.formExit) f.field = count + 2;
  gets_.ShowGet(f.startField, true, false);
  if (f.field >= 1 && f.field <= count) f.field += f.col > e.LastCol ? 1 : -1;
  if (f.field < 1 || f.field > count) f.field = -1;
  if (form_.SGNextField > count) {
    screen_.Errors().ReportError(error_code::BeyondRange, "SGNextField = " + IntToText(form_.SGNextField, 0) +
                                                              "\r\nValid Range = 1.." + IntToText(count, 0) + " [ReadGets]");
    return;
  }
  if (form_.SGNextField > 0) f.field = form_.SGNextField;
  form_.SGNextField = 0;
  field = f.field;
}

}  // namespace vorlix
