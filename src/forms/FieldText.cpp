// The text of the field being edited: made from the variable, typed
// characters checked by field type and template and put in (overwrite or
// insert, with the template's literals standing still), deletion and word
// movement, the multiple-choice field, the number handling, and the text
// stored back into the variable.
#include "forms/FieldText.h"

#include <algorithm>

#include "common/text/TextHelpers.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

// Keeps two pieces of state for the field, the edit text and the cursor column, and lets every
// operation work on them. Load fills the text from the variable, the editing operations change it
// in place, and Store converts it back by field type. Columns are turned into text positions
// counted from 1, so the cursor may stand outside the field without touching the text. Operations
// that alter the text return a FieldChange, from which the caller beeps, notes the modification
// and draws.
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Letters: A-Z, a-z and the code page 437 letters 128-154 and 160-167.
bool IsLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 154) || (c >= 160 && c <= 167);
}

// Matches the exact byte, so upper and lower case differ; a caller that wants either case must
// convert the key first.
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

FieldChange& FieldChange::operator|=(const FieldChange& later) {
  refused = refused || later.refused;
  modified = modified || later.modified;
  whole = whole || later.whole;
  // The columns become one span around both changes: 3..4 and 8..9 give 3..9. An empty span is
  // left out, because its default first of 0 would otherwise win the minimum.
  if (later.HasColumns()) {
    first = HasColumns() ? std::min(first, later.first) : later.first;
    last = HasColumns() ? std::max(last, later.last) : later.last;
  }
  return *this;
}

// The GET is held by reference and must outlive this object.
FieldText::FieldText(const GetEntry& e, FieldRules rules) : e_(e), rules_(std::move(rules)), col_(e.FirstCol) {}

char FieldText::At(int pos) const {
  // Both ends are guarded, so cursor loops may probe position 0 or one past the text. A loop that
  // skips blanks needs its own bound, since the blanks outside the text go on without end.
  return pos >= 1 && pos <= static_cast<int>(text_.size()) ? text_[static_cast<std::size_t>(pos - 1)] : ' ';
}

char FieldText::TemplateAt(int pos) const {
  // The 0 marks a position without a rule, for instance past the end of a template shorter than
  // the field. Accepts then checks no template character, and IsLiteralCol counts the column as
  // data.
  if (!e_.Template || pos < 1 || pos > static_cast<int>(e_.Template->size())) return 0;
  return (*e_.Template)[static_cast<std::size_t>(pos - 1)];
}

bool FieldText::IsLiteralCol(int col) const {
  // The choice list of a multiple-choice field is no position template.
  if (e_.PictureFunction == 'M') return false;
  const char t = TemplateAt(PosOf(col));
  return t != 0 && rules_.chars.IsLiteral(t);
}

int FieldText::LiteralStop() const {
  // The search starts right of the cursor, so the cursor's own column is not tested. With template
  // 99/99 from column 10 and the cursor on 10, the result is 12.
  for (int c = col_ + 1; c <= e_.LastCol; ++c) {
    if (IsLiteralCol(c)) return c;
  }
  return 0;
}

ValueFormat FieldText::Format() const { return ValueFormat{rules_.decimalPoint, rules_.yesNoLetters, rules_.chars}; }

FieldChange FieldText::Whole() const {
  FieldChange change;
  change.whole = true;
  return change;
}

// Making the text and storing it back.

FieldChange FieldText::Load() {
  // Replaces the text alone: the cursor and the remembered choice stay, and modified is not set,
  // because loading is no edit.
  text_ = FormatGetValue(e_, Format(), EditLayout);
  return Whole();
}

void FieldText::Store() const {
  const char dp = rules_.decimalPoint;
  const std::string& t = text_;
  // Each std::get needs the variable reference to hold the alternative that belongs to the field
  // type; a mismatch throws.
  switch (e_.FieldType) {
    case _LOGICAL: {
      const auto c = UpperCase(static_cast<std::uint8_t>(At(1)));
      auto& v = std::get<LogicalVar>(e_.VarPtr).get();
      // The letter is capitalised before the lookup, and the false set is tried first. A character
      // in neither set leaves the variable as it was.
      if (In(rules_.logicalFalseLetters, c)) {
        v = 0;
      } else if (In(rules_.logicalTrueLetters, c)) {
        v = 1;
      }
      break;
    }
    case _BYTE:
      // Out-of-range numbers stop at the nearest limit: 300 is stored as 255 and -5 as 0. SHORTINT
      // below does the same with -128 and 127.
      std::get<ByteVar>(e_.VarPtr).get() = static_cast<std::uint8_t>(std::clamp<int>(TextToInt(t, dp), 0, 255));
      break;
    case _CHAR: std::get<CharVar>(e_.VarPtr).get() = At(1); break;
    case _DATE:
    case _TIME:
    case _STRING: {
      std::string value = t;
      // A string field with Decimals set is stored trimmed, with varying length; other text is
      // stored at exactly Width characters. With Width 5, " ab  " becomes "ab" in the first case
      // and stays as it is in the second.
      if (e_.FieldType == _STRING && e_.Decimals != 0) {
        value = TrimLeft(TrimRight(value)).substr(0, e_.Width);
      } else {
        value.resize(e_.Width, ' ');
      }
      if (std::string* v = StringOf(e_.VarPtr)) *v = value;
      break;
    }
    case _REAL: std::get<RealVar>(e_.VarPtr).get() = TextToReal(t, dp); break;
    case _WORD:
      // Keeps the low 16 bits instead of clamping, so 65537 is stored as 1.
      std::get<WordVar>(e_.VarPtr).get() = static_cast<std::uint16_t>(static_cast<std::uint32_t>(TextToLong(t, dp)) & 0xFFFFu);
      break;
    case _INTEGER: std::get<IntegerVar>(e_.VarPtr).get() = TextToInt(t, dp); break;
    case _SHORTINT:
      std::get<ShortIntVar>(e_.VarPtr).get() = static_cast<std::int8_t>(std::clamp<std::int32_t>(TextToLong(t, dp), -128, 127));
      break;
    case _LONGINT: std::get<LongIntVar>(e_.VarPtr).get() = TextToLong(t, dp); break;
    default: break;  // memo and read-only fields are never written back
  }
}

// Typing.

bool FieldText::Accepts(std::uint8_t key) const {
  const auto dp = static_cast<std::uint8_t>(rules_.decimalPoint);
  const bool digitOrBlank = IsDigit(key) || key == ' ';
  // A key must pass the field type, then the template character under the cursor, then the
  // printable setting. Passing one gate does not excuse it from the next.
  switch (e_.FieldType) {
    case _LOGICAL:
      if (!In(rules_.logicalLetters, key)) return false;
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
  if (HasTemplate()) {
    const char t = TemplateAt(PosOf(col_));
    if (t != 0) {
      bool ok = false;
      switch (t) {
        case '9': ok = digitOrBlank; break;
        case '#': ok = digitOrBlank || key == '-' || key == dp; break;
        case 'A':
        case 'a': ok = IsLetter(key); break;
        case 'L': ok = In(rules_.logicalLetters, key); break;
        // The key is capitalised for this lookup, while the logical letters above are compared as
        // typed.
        case 'Y': ok = In(rules_.yesNoLetters, UpperCase(key)); break;
        case 'X':
        case 'x':
        case '!': ok = true; break;
        default:
          // The custom mark takes its own characters; a literal takes none.
          ok = rules_.chars.customOn && t == rules_.chars.customMark && rules_.customChars[key];
          break;
      }
      if (!ok) return false;
    }
  }
  if (rules_.printableOnly && (key < 32 || key > 126) && !PrintableException(key)) return false;
  return true;
}

FieldChange FieldText::Put(std::uint8_t key, bool insert) {
  FieldChange change;
  if (e_.FieldType == _READONLY) return change;
  if (!Accepts(key)) {
    change.refused = true;
    return change;
  }
  change.modified = true;
  const int pos = PosOf(col_);
  const char t = HasTemplate() ? TemplateAt(pos) : 0;
  // Conversion comes after Accepts, which has judged the key as typed.
  if (t == '!' || t == 'A' || t == 'Y' || e_.PictureFunction == '!') key = UpperCase(key);
  const int size = static_cast<int>(text_.size());
  if (pos >= 1 && pos <= size) {
    if (!insert) {
      text_[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
      change.first = change.last = col_;
    } else {
      // The characters up to the next literal (or the end of the field) move
      // right; the last of them falls off.
      const int stop = LiteralStop();
      // With template 999-9999 and text 123-4567, inserting 9 at the first position gives last = 3
      // and the text 912-4567. The copy runs from the right so that no character is overwritten
      // before it has moved.
      const int last = std::min(stop != 0 ? PosOf(stop) - 1 : PosOf(e_.LastCol), size);
      for (int i = last; i > pos; --i) text_[static_cast<std::size_t>(i - 1)] = text_[static_cast<std::size_t>(i - 2)];
      text_[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
      change.first = col_;
      change.last = e_.LastCol;
    }
  }
  // May land on a literal or on LastCol + 1; AfterTyping settles where the cursor finally stands.
  ++col_;
  return change;
}

bool FieldText::AfterTyping(bool confirm) {
  bool kept = false;
  // Done before the literals are skipped. With template (99) on columns 1..4, typing at column 3
  // moves to 4, which is a literal, and then to 5, out of the field even with confirm.
  if (confirm && col_ > e_.LastCol) {
    col_ = e_.LastCol;
    kept = true;
  }
  while (col_ <= e_.LastCol && IsLiteralCol(col_)) ++col_;
  return kept;
}

FieldChange FieldText::Clear() {
  text_ = Spaces(e_.Width);
  return RestoreLiterals();
}

FieldChange FieldText::RestoreLiterals() {
  // In a multiple-choice field the template is the list of choices, so copying it into the text
  // would destroy the value.
  if (e_.PictureFunction != 'M' && e_.FieldType != _MEMO && HasTemplate()) {
    const int n = std::min<int>(e_.Width, static_cast<int>(text_.size()));
    for (int pos = 1; pos <= n; ++pos) {
      const char t = TemplateAt(pos);
      if (t != 0 && rules_.chars.IsLiteral(t)) text_[static_cast<std::size_t>(pos - 1)] = t;
    }
  }
  return Whole();
}

// Deleting.

FieldChange FieldText::Delete() {
  // A template literal stays where it is: deleting at one does nothing.
  if (e_.FieldType == _READONLY || IsLiteralCol(col_)) return {};
  FieldChange change = Whole();
  change.modified = true;
  const int pos = PosOf(col_);
  const int size = static_cast<int>(text_.size());
  if (pos >= 1 && pos <= size) {
    // The characters up to the next literal (or the end of the text) move
    // left; a blank comes in at the end of that run.
    const int stop = LiteralStop();
    // Since the stop lies right of the cursor, last is at least pos and the index below stays
    // valid. Deleting at the first position of 123-4567 gives "23 -4567".
    const int last = stop != 0 ? std::min(PosOf(stop) - 1, size) : size;
    for (int i = pos; i < last; ++i) text_[static_cast<std::size_t>(i - 1)] = text_[static_cast<std::size_t>(i)];
    text_[static_cast<std::size_t>(last - 1)] = ' ';
  }
  return change;
}

FieldChange FieldText::Backspace() {
  // Searches with a local column so that the cursor stays put when only literals lie to the left.
  int c = col_ - 1;
  while (c >= e_.FirstCol && IsLiteralCol(c)) --c;
  if (c < e_.FirstCol) return {};
  col_ = c;
  return Delete();
}

FieldChange FieldText::DeleteWord() {
  const auto under = [this] { return static_cast<std::uint8_t>(At(PosOf(col_))); };
  // The character under the cursor decides what is removed: a run of blanks, or letters and
  // digits. The cursor stands still while the text moves to it, so "ab cd" becomes " cd  ",
  // keeping the blank after the word.
  const bool blanks = under() == ' ';
  FieldChange change;
  bool changed = false;
  do {
    const std::string before = text_;
    change |= Delete();
    // Ends the loop when a deletion has no effect, as on a literal or when nothing but blanks
    // remains; without it a blank field would loop for ever.
    changed = text_ != before;
  } while (changed && (blanks ? under() == ' ' : (IsLetter(under()) || IsDigit(under()))));
  return change;
}

FieldChange FieldText::ClearToEnd() {
  if (e_.FieldType == _READONLY) return {};
  for (int pos = std::max(PosOf(col_), 1); pos <= static_cast<int>(text_.size()); ++pos) {
    text_[static_cast<std::size_t>(pos - 1)] = ' ';
  }
  // The loop blanks literals too, so they must be put back afterwards.
  FieldChange change = RestoreLiterals();
  change.modified = true;
  return change;
}

// The multiple-choice field.

FieldChange FieldText::NextChoice() {
  const std::string list = e_.Template.value_or(std::string());
  // Each choice is expected to end in a semicolon, so Red;Green;Blue; counts as three.
  const int choices = CharCount(';', list);
  // The text is looked up while no choice is remembered; after that the counter alone decides.
  // Text not found in the list leaves 0, and the first choice comes next.
  if (choice_ == 0) {
    const std::string current = TrimRight(text_);
    if (!current.empty()) {
      const std::size_t found = list.find(current + ";");
      if (found == 0) {
        choice_ = 1;
      } else if (found != std::string::npos) {
        // Counts the semicolons before the match: Green is found at index 4 with one before it,
        // giving 2, and the step below then moves on to Blue.
        choice_ = 1 + static_cast<int>(std::count(list.begin(), list.begin() + static_cast<long>(found), ';'));
      }
    }
  }
  ++choice_;
  if (choice_ > choices) choice_ = 1;
  const std::size_t from = choice_ == 1 ? 0 : CharPosN(choice_ - 1, ';', list);
  const std::size_t to = CharPosN(choice_, ';', list);
  // For Green, from is 4 and to is 10, so five characters are taken. Without a closing semicolon
  // the rest of the list is used, and the minimum keeps substr from throwing.
  std::string text = to > from ? list.substr(from, to - 1 - from) : list.substr(std::min(from, list.size()));
  text.resize(e_.Width, ' ');
  text_ = std::move(text);
  return Whole();
}

// Numbers.

bool FieldText::RealKeyDropped(std::uint8_t key) const {
  const char dp = rules_.decimalPoint;
  const int i = PosOf(col_);
  int p = 0;
  if (e_.Template) {
    const std::size_t at = e_.Template->find(dp);
    if (at != std::string::npos) p = static_cast<int>(at) + 1;
  }
  // With template 999.99, p is 4: a point is let through up to position 5 and dropped from 6 on.
  if (key == static_cast<std::uint8_t>(dp)) return e_.Decimals == 0 || (p != 0 && i - 1 > p);
  if (key == '-') {
    const std::size_t at = text_.find('-');
    const int m = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    // With no minus in the text m is 0, so a minus is let through at position 1 alone; otherwise
    // it may stand up to one place right of the existing one. Right of the template's point it is
    // dropped.
    return (p != 0 && i > p) || i - 1 > m;
  }
  return false;
}

FieldChange FieldText::PointTyped() {
  const char dp = rules_.decimalPoint;
  const std::size_t at = text_.find(dp);
  // Whatever stood after an existing point is discarded; the decimals start afresh.
  const std::string whole = TrimLeft(TrimRight(at == std::string::npos ? text_ : text_.substr(0, at)));
  const char first = whole.empty() ? ' ' : whole[0];
  const double value = TextToReal(whole, dp);
  text_ = RealToText(value, e_.Span(), e_.Decimals, dp);
  // A minus sign typed before the point survives the reformatting of 0.
  if (first == '-' && value == 0 && e_.Decimals > 0) {
    const std::size_t point = text_.find(dp);
    // The sign replaces the character just left of the point.
    if (point != std::string::npos && point > 0) text_[point - 1] = '-';
  }
  // On columns 1..6 with two decimals this is column 4, just before the decimals.
  col_ = e_.LastCol - e_.Decimals;
  return Whole();
}

FieldChange FieldText::EnterNumber(std::optional<int> cutAt) {
  if (text_.size() <= 1) return {};
  if (cutAt) {
    // The cut column itself goes too: with FirstCol 10 and a cut at 13, three characters remain.
    // The clamp covers a column outside the field.
    const int left = std::clamp(PosOf(*cutAt) - 1, 0, static_cast<int>(text_.size()));
    text_ = TrimLeft(TrimRight(text_.substr(0, static_cast<std::size_t>(left))));
  }
  text_ = RealToText(TextToReal(text_, rules_.decimalPoint), e_.Span(), e_.Decimals, rules_.decimalPoint);
  return Whole();
}

bool FieldText::HoldsData() const {
  int count = 0;
  for (int pos = 1; pos <= e_.Span(); ++pos) count += At(pos) != ' ' ? 1 : 0;
  if (count > 0 && e_.Template) {
    // Takes the template's own marks off the count, so an empty date showing two slashes comes to
    // 0. Blank literals were not counted above and are not subtracted.
    for (char c : *e_.Template) count -= (rules_.chars.IsLiteral(c) && c != ' ') ? 1 : 0;
  }
  return count > 0;
}

// Moving the cursor.

void FieldText::End() {
  // On columns 1..5, "abc  " puts the cursor on 4, while a full field keeps it on LastCol.
  col_ = e_.LastCol;
  while (col_ > e_.FirstCol && At(PosOf(col_) - 1) == ' ') --col_;
  while (col_ >= e_.FirstCol && IsLiteralCol(col_)) --col_;
}

void FieldText::Right(bool confine) {
  ++col_;
  while (col_ <= e_.LastCol && IsLiteralCol(col_)) ++col_;
  if (confine && col_ > e_.LastCol) col_ = e_.LastCol;
}

void FieldText::Left(bool confine) {
  --col_;
  while (col_ >= e_.FirstCol && IsLiteralCol(col_)) --col_;
  if (confine && col_ < e_.FirstCol) {
    col_ = e_.FirstCol;
    // The first column may be a literal: with template (99), moving left from column 2 runs out of
    // the field and comes back to 2.
    OntoData();
  }
}

void FieldText::WordRight() {
  if (e_.FieldType == _READONLY || col_ == e_.LastCol) return;
  // Bounds both loops below, because At returns blanks beyond the text.
  const int w = e_.Width;
  int i = PosOf(col_);
  while (!(At(i) == ' ' || i >= w)) ++i;
  while (!(At(i) != ' ' || i >= w)) ++i;
  col_ = i <= w ? e_.FirstCol + i - 1 : e_.LastCol;
  if (At(PosOf(col_)) == ' ') {
    // No further word: onto the last non-blank character.
    int j = PosOf(col_);
    while (j > 1 && At(j) == ' ') --j;
    col_ = At(j) == ' ' ? e_.FirstCol : e_.FirstCol + j - 1;
  }
  OntoData();
}

void FieldText::WordLeft() {
  if (e_.FieldType == _READONLY || col_ == e_.FirstCol) return;
  // Leaves the current word, crosses the blanks, then runs through the word before. From the d of
  // "ab cd" the cursor therefore goes to a, not to c.
  int i = PosOf(col_);
  while (i > 1 && At(i) != ' ') --i;
  while (i > 1 && At(i) == ' ') --i;
  while (i > 1 && At(i) != ' ') --i;
  // Steps from the blank before the word onto its first character; a word starting at position 1
  // needs no step.
  if (At(i) == ' ') ++i;
  col_ = e_.FirstCol + i - 1;
  OntoData();
}

void FieldText::OntoData() {
  while (col_ < e_.LastCol && IsLiteralCol(col_)) ++col_;
}

}  // namespace vorlix
