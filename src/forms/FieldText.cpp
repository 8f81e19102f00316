// The text of the field being edited: made from the variable and drawn,
// typed characters checked by field type and template and put in (overwrite
// or insert, with the template's literals standing still), deletion and word
// movement, the multiple-choice field, the number handling, and the text
// stored back into the variable.
#include <algorithm>

#include "forms/FormEditor.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Letters: A-Z, a-z and the code page 437 letters 128-154 and 160-167.
bool IsLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 154) || (c >= 160 && c <= 167);
}

bool In(std::string_view set, std::uint8_t c) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

// The characters above 126 (and one below 32) that count as printable.
bool PrintableException(std::uint8_t c) {
  switch (c) {
    case 21:
    case 129:
    case 132:
    case 142:
    case 148:
    case 153:
    case 154:
    case 225: return true;
    default: return false;
  }
}

}  // namespace

// Helpers shared by the editing routines.

char FormEditor::CharAt(const std::string& text, int pos) {
  return pos >= 1 && pos <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(pos - 1)] : ' ';
}

char FormEditor::TemplateAt(const GetEntry& e, int pos) {
  if (!e.Template || pos < 1 || pos > static_cast<int>(e.Template->size())) return 0;
  return (*e.Template)[static_cast<std::size_t>(pos - 1)];
}

bool FormEditor::IsLiteralCol(const GetEntry& e, int col) const {
  // The choice list of a multiple-choice field is no position template.
  if (e.PictureFunction == 'M') return false;
  const char t = TemplateAt(e, PosOf(e, col));
  return t != 0 && chars_.IsLiteral(t);
}

std::uint8_t FormEditor::ActiveColor(const GetEntry& e) const {
  return screen_.SGActiveColor != 0 ? screen_.SGActiveColor : e.EnhColor;
}

void FormEditor::ScreenPos(const GetEntry& e, int col, int& row, int& screenCol) const {
  row = e.Row;
  if (col > TextScreen::Columns) {
    row += (col - 1) / TextScreen::Columns;
    col = (col - 1) % TextScreen::Columns + 1;
  }
  row = screen_.WindowRow(row);
  screenCol = screen_.WindowCol(col);
}

int FormEditor::LiteralStop(const FieldEdit& f) const {
  for (int c = f.col + 1; c <= f.e->LastCol; ++c) {
    if (IsLiteralCol(*f.e, c)) return c;
  }
  return 0;
}

// Making and drawing the text.

void FormEditor::LoadGetText(FieldEdit& f) {
  const ValueFormat format{text_.DecimalPoint, country_.YesNoLetters, chars_};
  f.text = FormatGetValue(*f.e, format, EditLayout);
  ShowGetText(f);
}

void FormEditor::ShowGetText(const FieldEdit& f) {
  const GetEntry& e = *f.e;
  int row = 0, col = 0;
  ScreenPos(e, e.FirstCol, row, col);
  screen_.WriteCells(f.text, row, col, ActiveColor(e));
}

void FormEditor::ShowGetChar(const FieldEdit& f, int col) {
  const GetEntry& e = *f.e;
  int row = 0, screenCol = 0;
  ScreenPos(e, col, row, screenCol);
  screen_.WriteCells(std::string(1, CharAt(f.text, PosOf(e, col))), row, screenCol, ActiveColor(e));
}

void FormEditor::RestoreLiterals(FieldEdit& f) {
  const GetEntry& e = *f.e;
  if (e.PictureFunction != 'M' && e.FieldType != _MEMO && HasTemplate(e)) {
    const int n = std::min<int>(e.Width, static_cast<int>(f.text.size()));
    for (int pos = 1; pos <= n; ++pos) {
      const char t = TemplateAt(e, pos);
      if (t != 0 && chars_.IsLiteral(t)) f.text[static_cast<std::size_t>(pos - 1)] = t;
    }
  }
  ShowGetText(f);
}

void FormEditor::ClearOnFirstKey(FieldEdit& f) {
  f.text = Spaces(f.e->Width);
  RestoreLiterals(f);
}

// Typing.

bool FormEditor::Accepts(const FieldEdit& f, std::uint8_t key) const {
  const GetEntry& e = *f.e;
  const auto dp = static_cast<std::uint8_t>(text_.DecimalPoint);
  const bool digitOrBlank = IsDigit(key) || key == ' ';
  switch (e.FieldType) {
    case _LOGICAL:
      if (!In(country_.LogicalLetters, key)) return false;
      break;
    case _BYTE:
    case _WORD:
      if (!digitOrBlank) return false;
      break;
    case _INTEGER:
    case _SHORTINT:
    case _LONGINT:
      if (!digitOrBlank && key != '-') return false;
      break;
    case _REAL:
      if (!digitOrBlank && key != '-' && key != dp) return false;
      break;
    default: break;
  }
  if (HasTemplate(e)) {
    const char t = TemplateAt(e, PosOf(e, f.col));
    if (t != 0) {
      bool ok = false;
      switch (t) {
        case '9': ok = digitOrBlank; break;
        case '#': ok = digitOrBlank || key == '-' || key == dp; break;
        case 'A':
        case 'a': ok = IsLetter(key); break;
        case 'L': ok = In(country_.LogicalLetters, key); break;
        case 'Y': ok = In(country_.YesNoLetters, UpperCase(key)); break;
        case 'X':
        case 'x':
        case '!': ok = true; break;
        default:
          // The custom mark takes its own characters; a literal takes none.
          ok = chars_.customOn && t == chars_.customMark && form_.SGCustomChars[key];
          break;
      }
      if (!ok) return false;
    }
  }
  if (form_.SGPrintableOnly && (key < 32 || key > 126) && !PrintableException(key)) return false;
  return true;
}

bool FormEditor::PutGetChar(FieldEdit& f, std::uint8_t key) {
  const GetEntry& e = *f.e;
  if (e.FieldType == _READONLY) return false;
  if (!Accepts(f, key)) {
    screen_.Beep();
    --f.col;
    return false;
  }
  f.typed = true;
  form_.SGModified = true;
  const int pos = PosOf(e, f.col);
  const char t = HasTemplate(e) ? TemplateAt(e, pos) : 0;
  if (t == '!' || t == 'A' || t == 'Y' || e.PictureFunction == '!') key = UpperCase(key);
  const int size = static_cast<int>(f.text.size());
  if (pos >= 1 && pos <= size) {
    if (!screen_.SGInsert) {
      f.text[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
      ShowGetChar(f, f.col);
    } else {
      // The characters up to the next literal (or the end of the field) move
      // right; the last of them falls off.
      const int stop = LiteralStop(f);
      const int last = std::min(stop != 0 ? PosOf(e, stop) - 1 : PosOf(e, e.LastCol), size);
      for (int i = last; i > pos; --i) f.text[static_cast<std::size_t>(i - 1)] = f.text[static_cast<std::size_t>(i - 2)];
      f.text[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
      for (int c = f.col; c <= e.LastCol; ++c) ShowGetChar(f, c);
    }
  }
  if (f.col == e.LastCol && form_.SGConfirm) screen_.Beep();
  return true;
}

// Deleting and moving by words.

void FormEditor::DeleteGetChar(FieldEdit& f) {
  const GetEntry& e = *f.e;
  // A template literal stays where it is: deleting at one does nothing.
  if (e.FieldType == _READONLY || IsLiteralCol(e, f.col)) return;
  form_.SGModified = true;
  const int pos = PosOf(e, f.col);
  const int size = static_cast<int>(f.text.size());
  if (pos >= 1 && pos <= size) {
    // The characters up to the next literal (or the end of the text) move
    // left; a blank comes in at the end of that run.
    const int stop = LiteralStop(f);
    const int last = stop != 0 ? std::min(PosOf(e, stop) - 1, size) : size;
    for (int i = pos; i < last; ++i) f.text[static_cast<std::size_t>(i - 1)] = f.text[static_cast<std::size_t>(i)];
    f.text[static_cast<std::size_t>(last - 1)] = ' ';
  }
  ShowGetText(f);
}

void FormEditor::WordRight(FieldEdit& f) {
  const GetEntry& e = *f.e;
  if (e.FieldType == _READONLY || f.col == e.LastCol) return;
  const int w = e.Width;
  int i = PosOf(e, f.col);
  while (!(CharAt(f.text, i) == ' ' || i >= w)) ++i;
  while (!(CharAt(f.text, i) != ' ' || i >= w)) ++i;
  f.col = i <= w ? e.FirstCol + i - 1 : e.LastCol;
  if (CharAt(f.text, PosOf(e, f.col)) == ' ') {
    // No further word: onto the last non-blank character.
    int j = PosOf(e, f.col);
    while (j > 1 && CharAt(f.text, j) == ' ') --j;
    f.col = CharAt(f.text, j) == ' ' ? e.FirstCol : e.FirstCol + j - 1;
  }
  if (HasTemplate(e)) {
    while (f.col < e.LastCol && IsLiteralCol(e, f.col)) ++f.col;
  }
}

void FormEditor::WordLeft(FieldEdit& f) {
  const GetEntry& e = *f.e;
  if (e.FieldType == _READONLY || f.col == e.FirstCol) return;
  int i = PosOf(e, f.col);
  while (i > 1 && CharAt(f.text, i) != ' ') --i;
  while (i > 1 && CharAt(f.text, i) == ' ') --i;
  while (i > 1 && CharAt(f.text, i) != ' ') --i;
  if (CharAt(f.text, i) == ' ') ++i;
  f.col = e.FirstCol + i - 1;
  if (HasTemplate(e)) {
    while (f.col < e.LastCol && IsLiteralCol(e, f.col)) ++f.col;
  }
}

void FormEditor::DeleteWordRight(FieldEdit& f) {
  const GetEntry& e = *f.e;
  const auto under = [&] { return static_cast<std::uint8_t>(CharAt(f.text, PosOf(e, f.col))); };
  const bool blanks = under() == ' ';
  bool changed = false;
  do {
    const std::string before = f.text;
    DeleteGetChar(f);
    changed = f.text != before;
  } while (changed && (blanks ? under() == ' ' : (IsLetter(under()) || IsDigit(under()))));
}

void FormEditor::ClearToEnd(FieldEdit& f) {
  const GetEntry& e = *f.e;
  if (e.FieldType == _READONLY) return;
  form_.SGModified = true;
  for (int pos = std::max(PosOf(e, f.col), 1); pos <= static_cast<int>(f.text.size()); ++pos) {
    f.text[static_cast<std::size_t>(pos - 1)] = ' ';
  }
  RestoreLiterals(f);
}

// The multiple-choice field.

void FormEditor::NextChoice(FieldEdit& f) {
  const GetEntry& e = *f.e;
  const std::string list = e.Template.value_or(std::string());
  const int choices = CharCount(';', list);
  if (f.choice == 0) {
    const std::string current = TrimRight(f.text);
    if (!current.empty()) {
      const std::size_t found = list.find(current + ";");
      if (found == 0) {
        f.choice = 1;
      } else if (found != std::string::npos) {
        f.choice = 1 + static_cast<int>(std::count(list.begin(), list.begin() + static_cast<long>(found), ';'));
      }
    }
  }
  ++f.choice;
  if (f.choice > choices) f.choice = 1;
  const std::size_t from = f.choice == 1 ? 0 : CharPosN(f.choice - 1, ';', list);
  const std::size_t to = CharPosN(f.choice, ';', list);
  std::string text = to > from ? list.substr(from, to - 1 - from) : list.substr(std::min(from, list.size()));
  text.resize(e.Width, ' ');
  f.text = std::move(text);
  ShowGetText(f);
}

// Numbers.

bool FormEditor::RealKeyDropped(const FieldEdit& f, std::uint8_t key) const {
  const GetEntry& e = *f.e;
  const char dp = text_.DecimalPoint;
  const int i = PosOf(e, f.col);
  int p = 0;
  if (e.Template) {
    const std::size_t at = e.Template->find(dp);
    if (at != std::string::npos) p = static_cast<int>(at) + 1;
  }
  if (key == static_cast<std::uint8_t>(dp)) return e.Decimals == 0 || (p != 0 && i - 1 > p);
  if (key == '-') {
    const std::size_t at = f.text.find('-');
    const int m = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    return (p != 0 && i > p) || i - 1 > m;
  }
  return false;
}

void FormEditor::DecimalPointTyped(FieldEdit& f) {
  const GetEntry& e = *f.e;
  const char dp = text_.DecimalPoint;
  const std::size_t at = f.text.find(dp);
  const std::string whole = TrimLeft(TrimRight(at == std::string::npos ? f.text : f.text.substr(0, at)));
  const char first = whole.empty() ? ' ' : whole[0];
  const double value = TextToReal(whole, dp);
  f.text = RealToText(value, Span(e), e.Decimals, dp);
  // A minus sign typed before the point survives the reformatting of 0.
  if (first == '-' && value == 0 && e.Decimals > 0) {
    const std::size_t point = f.text.find(dp);
    if (point != std::string::npos && point > 0) f.text[point - 1] = '-';
  }
  ShowGetText(f);
  f.col = e.LastCol - e.Decimals;
}

void FormEditor::NumericEnter(FieldEdit& f) {
  const GetEntry& e = *f.e;
  if (!f.typed || f.text.size() <= 1) return;
  const std::uint8_t p = f.prevKey;
  const bool moved = p == form_keys::Right || p == form_keys::Backspace || p == form_keys::Home ||
                     p == form_keys::End || p == form_keys::Left;
  const bool keptAtEnd = f.keyCol == e.LastCol && f.stayedAtEnd;
  if (!moved && !keptAtEnd) {
    const int left = std::clamp(PosOf(e, f.keyCol) - 1, 0, static_cast<int>(f.text.size()));
    f.text = TrimLeft(TrimRight(f.text.substr(0, static_cast<std::size_t>(left))));
  }
  f.text = RealToText(TextToReal(f.text, text_.DecimalPoint), Span(e), e.Decimals, text_.DecimalPoint);
  ShowGetText(f);
}

// Storing back.

void FormEditor::StoreGetValue(FieldEdit& f) {
  GetEntry& e = *f.e;
  const char dp = text_.DecimalPoint;
  const std::string& t = f.text;
  switch (e.FieldType) {
    case _LOGICAL: {
      const auto c = UpperCase(static_cast<std::uint8_t>(CharAt(t, 1)));
      auto& v = std::get<LogicalVar>(e.VarPtr).get();
      if (In(country_.LogicalFalseLetters, c)) {
        v = 0;
      } else if (In(country_.LogicalTrueLetters, c)) {
        v = 1;
      }
      break;
    }
    case _BYTE:
      std::get<ByteVar>(e.VarPtr).get() = static_cast<std::uint8_t>(std::clamp<int>(TextToInt(t, dp), 0, 255));
      break;
    case _CHAR: std::get<CharVar>(e.VarPtr).get() = CharAt(t, 1); break;
    case _DATE:
    case _TIME:
    case _STRING: {
      std::string value = t;
      if (e.FieldType == _STRING && e.Decimals != 0) {
        value = TrimLeft(TrimRight(value)).substr(0, e.Width);
      } else {
        value.resize(e.Width, ' ');
      }
      if (std::string* v = StringOf(e.VarPtr)) *v = value;
      break;
    }
    case _REAL: std::get<RealVar>(e.VarPtr).get() = TextToReal(t, dp); break;
    case _WORD:
      std::get<WordVar>(e.VarPtr).get() = static_cast<std::uint16_t>(static_cast<std::uint32_t>(TextToLong(t, dp)) & 0xFFFFu);
      break;
    case _INTEGER: std::get<IntegerVar>(e.VarPtr).get() = TextToInt(t, dp); break;
    case _SHORTINT:
      std::get<ShortIntVar>(e.VarPtr).get() = static_cast<std::int8_t>(std::clamp<std::int32_t>(TextToLong(t, dp), -128, 127));
      break;
    case _LONGINT: std::get<LongIntVar>(e.VarPtr).get() = TextToLong(t, dp); break;
    default: break;  // memo and read-only fields are never written back
  }
}

}  // namespace vorlix
