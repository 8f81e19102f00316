// Picture templates and the display text of a GET's value.
//
// A template says, position by position, what may be typed into a field:
// "!", "#", "9", "A", "L", "X", "Y", "a" and "x" are template characters
// (and the custom mark, while custom characters are defined); every other
// character is a literal, shown at its position and never typed over.
#pragma once

#include <string>
#include <string_view>

#include "screen/gets/GetEntry.h"
#include "screen/gets/GetState.h"

namespace vorlix {

struct TemplateChars {
  bool customOn = false;   // the custom mark counts as a template character
  char customMark = '|';

  bool IsTemplateChar(char c) const;
  bool IsLiteral(char c) const { return !IsTemplateChar(c); }
};

// The template characters in force for the form editor's settings.
TemplateChars TemplateCharsOf(const GetState& form);

// What FormatGetValue reads besides the GET.
struct ValueFormat {
  char DecimalPoint = '.';
  std::string_view YesNoLetters = "NY";  // [0] no, [1] yes
  TemplateChars Chars;
};

// How FormatGetValue lays the text out. A GET is shown (ShowGet) with the
// defaults; the form editor makes the edit text of the field being edited
// with EditLayout. Both blank a number that reads as 0 under "Z".
struct ValueLayout {
  // Byte, word, integer, shortint and real values right-aligned in the
  // field's columns (GetEntry::Span) rather than in Width; a longint always
  // takes Width. The text is then cut or padded to Width as ever.
  bool numbersInSpan = false;
  // A real with decimals keeps its decimal point at its template position,
  // among the asterisks too when the number does not fit.
  bool pointInPlace = false;
};

inline constexpr ValueLayout EditLayout{true, true};

// The text of the GET's value, exactly Width characters: numbers
// right-aligned ("*" when they do not fit, blank at 0 under the picture
// function "Z"), texts cut or padded with the template's literals in place.
std::string FormatGetValue(const GetEntry& e, const ValueFormat& format, const ValueLayout& layout = {});

}  // namespace vorlix
