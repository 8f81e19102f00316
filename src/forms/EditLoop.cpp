// The keys of a field's visit: reading them (with the time-out and the exit
// keys), the key map that turns each into operations on the field's text and
// moves between fields, typing, function-key routines and the memo editor.
// Whatever a key changed is drawn once, when it has been acted on.
#include "forms/FieldVisit.h"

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

bool FieldVisit::WaitForKey() {
  if (form_.SGTimeout == 0 || keyboard_.KeyAvailable()) return true;
  const std::int32_t start = screen_.SecondsToday();
  for (;;) {
    context_.clock.Wait(PollMilliseconds);
    if (keyboard_.KeyAvailable()) return true;
    std::int32_t elapsed = screen_.SecondsToday() - start;
    // Past midnight the seconds start again from 0.
    if (elapsed < 0) elapsed += SecondsPerDay;
    if (elapsed >= form_.SGTimeout) return false;
  }
}

FieldVisit::Next FieldVisit::ReadAndAct() {
  text_.OntoData();
  PlaceCursor();
  form_.SGCurrentGet = e_.GetNo;
  if (!WaitForKey()) {
    field_ = Count() + 1;
    form_.SGExitCode = sg_exit::TimeOut;
    return Next::Finish;
  }

  const std::uint8_t key = keyboard_.GetKey();
  form_.SGLastKey = key;
  keyRead_ = true;
  // Keys again decide the direction in which skipped fields are passed.
  context_.skipDownward = false;
  // An exit key ends the form without checks or VALID routine. Code 0 in the
  // set stands for every extended key: the form ends before the scan code is
  // read, which the application may then read itself.
  if (form_.SGExitKeys[key]) {
    form_.SGAbort = true;
    return Next::AfterChecks;
  }
  std::uint8_t code = key == form_keys::Tab ? form_keys::Down : key;
  if (e_.FieldType == _REAL && key != 0 && text_.RealKeyDropped(key)) code = 0;
  extended_ = false;
  if (key == 0) {
    const std::uint8_t scan = keyboard_.GetKey();
    const auto high = static_cast<std::uint8_t>(scan + 128);
    if (form_.SGExitKeys[high] || form_.SGExitKeys[scan]) {
      form_.SGLastKey = form_.SGExitKeys[high] ? high : scan;
      form_.SGAbort = true;
      return Next::AfterChecks;
    }
    code = FormEditor::TranslateScanCode(scan, extended_);
    form_.SGLastKey = code;
  }
  // A key dropped by the filters does nothing, even with code 0 in the set.
  if (code != 0 && form_.SGExitKeys[code]) {
    form_.SGAbort = true;
    return Next::AfterChecks;
  }
  FieldChange change;
  if (e_.PictureFunction == 'M' && !extended_) {
    if (code == ' ') change |= text_.NextChoice();
    if (!ChoiceFieldKey(code)) code = 0;
  }

  keyCol_ = text_.Col();
  const Next next = Act(code, change);
  if (next != Next::Finish) AfterKey(code, change);
  Show(change);
  if (next == Next::Finish) return Next::Finish;

  prevKey_ = form_.SGLastKey;
  if (!text_.Inside() || field_ > Count()) leaving_ = true;
  if (code == form_keys::Esc || !leaving_) return Next::Continue;
  return Next::Checks;
}

FieldVisit::Next FieldVisit::Act(std::uint8_t code, FieldChange& change) {
  using namespace form_keys;
  const bool memo = e_.FieldType == _MEMO;
  const bool confine = form_.SGConfine;
  const int count = Count();
  switch (code) {
    case 0:
    case CtrlLeft:
    case CtrlRight: break;
    case WordLeft:
      if (!memo) text_.WordLeft();
      break;
    case LastField:
      field_ = count - 1;
      text_.PastEnd();
      leaving_ = true;
      break;
    case Right:
      if (memo) {
        text_.PastEnd();
      } else {
        text_.Right(confine);
      }
      break;
    case Up:
      if (confine) break;
      text_.BeforeStart();
      if (field_ == 1) LeaveBackward();
      break;
    case WordRight:
      if (!memo) text_.WordRight();
      break;
    case Delete:
      if (!memo) change |= text_.Delete();
      break;
    case Backspace: change |= text_.Backspace(); break;
    case CtrlEnter:
    case Enter: text_.PastEnd(); break;
    case Home: text_.Home(); break;
    case Memo:
      if (memo) change |= RunMemoEditor();
      break;
    case PgDn: EndForm(sg_exit::AtOnce); break;
    case End:
      if (!memo) text_.End();
      break;
    case PgUp: EndForm(sg_exit::Backward); break;
    case Quit:
      field_ = count + 1;
      form_.SGExitCode = sg_exit::Quit;
      return Next::Finish;
    case FirstField:
      field_ = 2;
      text_.BeforeStart();
      leaving_ = true;
      break;
    case Left:
      text_.Left(confine);
      if (field_ == 1 && text_.Col() < e_.FirstCol) LeaveBackward();
      break;
    case DeleteWord:
      if (!memo) change |= text_.DeleteWord();
      break;
    case Undo:
      change |= text_.Load();
      text_.Home();
      break;
    case Insert:
      screen_.SGInsert = !screen_.SGInsert;
      screen_.SetCursorShape();
      break;
    case CtrlEnd: EndForm(sg_exit::Forward); break;
    case Down:
      if (!confine) text_.PastEnd();
      break;
    case ClearEnd:
      if (!memo) change |= text_.ClearToEnd();
      break;
    case Esc:
      if (!form_.SGEscape) break;
      form_.SGExitCode = sg_exit::Escape;
      field_ = count + 1;
      return Next::Finish;
    default:
      if (extended_) {
        // A function key: its routine, if one is installed.
        if (IsFunctionKey(code)) {
          const auto& routine = form_.SGKeyProcs[static_cast<std::size_t>(code - GetState::FirstKeyProcCode)];
          if (routine) return FunctionKey(routine, change);
        }
        break;
      }
      if (code >= FirstTyped) change |= Typing(code);
      break;
  }
  return Next::Continue;
}

void FieldVisit::EndForm(std::uint8_t exitCode) {
  formExit_ = true;
  leaving_ = true;
  form_.SGExitCode = exitCode;
}

void FieldVisit::LeaveBackward() {
  form_.SGExitCode = sg_exit::Backward;
  leaving_ = true;
}

FieldVisit::Next FieldVisit::FunctionKey(const GetState::UserProc& routine, FieldChange& change) {
  // The routine is copied: it may change the key table while it runs.
  const GetState::UserProc run = routine;
  editor_.CallUserProc(run);
  form_.SGCurrentGet = e_.GetNo;
  if (form_.SGRedisplay) editor_.RedrawLevel();
  change |= text_.RestoreLiterals();
  screen_.SetCursorShape();
  if (form_.SGAbort) {
    field_ = Count() + 1;
    form_.SGExitCode = sg_exit::AtOnce;
    return Next::Finish;
  }
  if (form_.SGSkip) {
    if (text_.Inside()) text_.PastEnd();
    return Next::Finish;
  }
  return Next::Continue;
}

FieldChange FieldVisit::Typing(std::uint8_t key) {
  FieldChange change;
  if (e_.FieldType == _MEMO) return change;
  if (firstKey_ && (e_.PictureFunction == 'K' || e_.ClearOnKey)) change |= text_.Clear();
  const bool onLastCol = text_.Col() == e_.LastCol;
  const FieldChange put = text_.Put(key, screen_.SGInsert);
  change |= put;
  // A character taken in the last column with confirmation on rings the
  // bell: the field is not left.
  if (put.modified) {
    typed_ = true;
    if (onLastCol && form_.SGConfirm) screen_.Beep();
  }
  stayedAtEnd_ = text_.AfterTyping(form_.SGConfirm);
  return change;
}

FieldChange FieldVisit::RunMemoEditor() {
  auto* memo = std::get_if<MemoVar>(&e_.VarPtr);
  if (!memo || !form_.SGMemoEditor) return {};
  std::int32_t address = memo->get();
  editor_.PushGetLevel();
  form_.SGMemoEditor(address, e_.Template ? std::string_view(*e_.Template) : std::string_view());
  editor_.PopGetLevel();
  memo->get() = address;
  text_.SetRules(RulesNow());
  // "memo" or "MEMO", as the value shows.
  return text_.Load();
}

void FieldVisit::AfterKey(std::uint8_t code, FieldChange& change) {
  using namespace form_keys;
  firstKey_ = false;
  if (e_.FieldType == _REAL && !extended_ && code == static_cast<std::uint8_t>(text_.Rules().decimalPoint)) {
    change |= text_.PointTyped();
  }
  if (IsNumericType(e_.FieldType) && !extended_ && code == Enter && typed_) {
    // Enter keeps what was typed left of the cursor, unless the cursor was
    // moved before it or confirmation kept it on the filled last column.
    const std::uint8_t p = prevKey_;
    const bool moved = p == Right || p == Backspace || p == Home || p == End || p == Left;
    const bool keptAtEnd = keyCol_ == e_.LastCol && stayedAtEnd_;
    change |= text_.EnterNumber(moved || keptAtEnd ? std::nullopt : std::optional<int>(keyCol_));
  }
}

}  // namespace vorlix
