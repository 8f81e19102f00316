// FieldText: the text of the field being edited and the rules it is edited
// by. It holds the edit text and the cursor column of one field, reads the
// GET's type, width, columns, template and picture function, and keeps what
// each type and template position accepts (with the country's letters, the
// custom characters and the printable-only setting), template literals that
// never move, overwrite and insert, deletion, words, the multiple-choice
// list and the number handling; and it makes the text from the variable and
// stores it back. Each editing operation says what it refused and which part
// of the field it changed; the form editor beeps and draws from that. It
// draws nothing, reads no key and knows nothing of the form.
//
// Columns are the GET's own: position i of the text (from 1) stands at
// column FirstCol + i - 1. The cursor may stand outside the field: FirstCol
// - 1 or less means leaving it backward, LastCol + 1 or more forward.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/gets/GetEntry.h"
#include "screen/pictures/ValueFormat.h"

namespace vorlix {

// What a field's text is edited by besides its GET: the settings of the
// country and of the form as they stand.
struct FieldRules {
  TemplateChars chars;             // the template characters in force
  char decimalPoint = '.';
  std::string yesNoLetters;        // [0] no, [1] yes
  std::string logicalLetters;      // taken by a logical field and at "L"
  std::string logicalTrueLetters;  // stored as true
  std::string logicalFalseLetters; // stored as false
  std::bitset<256> customChars;    // taken at the custom mark
  bool printableOnly = false;      // only printable characters are taken
};

// What an editing operation did, for the editor to show. Changes made one
// after the other (by the operations of one key) add up with |=.
struct FieldChange {
  bool refused = false;   // the key or command was refused: the bell
  bool modified = false;  // the text was changed by typing or deleting
  bool whole = false;     // the whole text is drawn again, from FirstCol
  int first = 0;          // the columns first..last are drawn again, one by
  int last = -1;          // one (none when last < first)
  bool HasColumns() const { return first <= last; }
  bool Draws() const { return whole || HasColumns(); }
  FieldChange& operator|=(const FieldChange& later);
};

class FieldText {
 public:
  // The text is empty and the cursor on the first column until Load.
  FieldText(const GetEntry& e, FieldRules rules);

  // The edit text. Application routines may change it through SGEditText.
  std::string& Text() { return text_; }
  const std::string& Text() const { return text_; }
  // The character at a position (from 1); a blank beyond the text.
  char At(int pos) const;
  int Col() const { return col_; }
  bool Inside() const { return col_ >= e_.FirstCol && col_ <= e_.LastCol; }

  // The rules in force; an application routine may have changed the
  // settings they come from.
  const FieldRules& Rules() const { return rules_; }
  void SetRules(FieldRules rules) { rules_ = std::move(rules); }

  // The text made from the variable, as the value's edit text.
  FieldChange Load();
  // The text written back into the variable (never for memo and read-only).
  void Store() const;
  // The text set to exactly Width characters, as editing needs it.
  void FitWidth() { text_.resize(e_.Width, ' '); }

  // Typing: the key checked by type and template and put at the cursor
  // (overwriting, or inserting up to the next literal), the cursor one
  // column on. A refused key leaves text and cursor alone; a read-only
  // field takes nothing and refuses nothing.
  FieldChange Put(std::uint8_t key, bool insert);
  // The cursor after a typed key: with `confirm` it is kept on the last
  // column (true when it was); then on over literals, so that a literal in
  // the last column leaves the field.
  bool AfterTyping(bool confirm);
  // The text blanked with the template's literals in place.
  FieldChange Clear();
  FieldChange RestoreLiterals();

  // Deleting. Delete does nothing on a literal; Backspace deletes at the
  // nearest data position left of the cursor, over literals, and does
  // nothing when there is none.
  FieldChange Delete();
  FieldChange Backspace();
  FieldChange DeleteWord();
  FieldChange ClearToEnd();

  // The multiple-choice field: the text becomes the choice after the
  // current one, cycling through the list.
  FieldChange NextChoice();

  // Numbers. RealKeyDropped: a decimal point or minus sign that a real
  // field drops where it cannot stand. PointTyped: the whole part laid out
  // again and the cursor onto the decimals. EnterNumber: the text (cut left
  // of the column `cutAt`, when given) read as a number and laid out again.
  bool RealKeyDropped(std::uint8_t key) const;
  FieldChange PointTyped();
  FieldChange EnterNumber(std::optional<int> cutAt);

  // True when the field holds data besides the template's own literals.
  bool HoldsData() const;

  // Moving the cursor.
  void MoveTo(int col) { col_ = col; }
  void Home() { col_ = e_.FirstCol; }
  void PastEnd() { col_ = e_.LastCol + 1; }
  void BeforeStart() { col_ = e_.FirstCol - 1; }
  // Just right of the last non-blank character, then left over literals.
  void End();
  // One column, over literals; `confine` keeps the cursor in the field.
  void Right(bool confine);
  void Left(bool confine);
  void WordLeft();
  void WordRight();
  // Right over literals, not past the last column.
  void OntoData();

 private:
  int PosOf(int col) const { return col - e_.FirstCol + 1; }
  bool HasTemplate() const { return e_.Template && !e_.Template->empty(); }
  // The template character at a position (from 1); 0 when there is none.
  char TemplateAt(int pos) const;
  bool IsLiteralCol(int col) const;
  // The column of the first literal right of the cursor; 0 when there is
  // none up to LastCol.
  int LiteralStop() const;
  bool Accepts(std::uint8_t key) const;
  ValueFormat Format() const;
  FieldChange Whole() const;

  const GetEntry& e_;
  FieldRules rules_;
  std::string text_;
  int col_;
  // The choice shown in a multiple-choice field; 0 until the first blank.
  int choice_ = 0;
};

}  // namespace vorlix
