// The text of a GET's value, as it is shown and as the edit text of a
// field being edited.
#include "screen/pictures/ValueFormat.h"

#include <algorithm>

#include "common/text/TextHelpers.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

constexpr std::string_view TemplateCharSet = "!#9ALXYax";

// A text variable's value over 255 blanks, the template's literals put in
// at their positions, cut to the GET's width.
std::string TextValue(const GetEntry& e, const std::string& variable, const TemplateChars& chars) {
  std::string t(ShortStrMax, ' ');
  std::copy_n(variable.begin(), std::min(variable.size(), ShortStrMax), t.begin());
  if (e.Template && !e.Template->empty() && e.PictureFunction != 'M') {
    const std::string& tmpl = *e.Template;
    for (std::size_t i = 0; i < std::min(tmpl.size(), ShortStrMax); ++i) {
      if (chars.IsLiteral(tmpl[i])) t[i] = tmpl[i];
    }
  }
  t.resize(e.Width);
  return t;
}

}  // namespace

bool TemplateChars::IsTemplateChar(char c) const {
  if (TemplateCharSet.find(c) != std::string_view::npos) return true;
  return customOn && c == customMark;
}

TemplateChars TemplateCharsOf(const GetState& form) {
  return TemplateChars{form.SGCustomChars.any(), form.SGCustomMark};
}

std::string FormatGetValue(const GetEntry& e, const ValueFormat& format, const ValueLayout& layout) {
  const std::uint8_t width = e.Width;
  // The places of a number: a field's columns may be none at all, and a
  // number has at most 255.
  const auto places = layout.numbersInSpan ? static_cast<std::uint8_t>(std::clamp(e.Span(), 0, 255)) : width;
  std::string t;
  switch (e.FieldType) {
    case _LOGICAL: {
      const bool value = std::get<LogicalVar>(e.VarPtr).get() != 0;
      const std::size_t letter = value ? 1 : 0;
      t = format.YesNoLetters.size() > letter ? std::string(1, format.YesNoLetters[letter]) : std::string(" ");
      break;
    }
    case _CHAR: t = std::string(1, std::get<CharVar>(e.VarPtr).get()); break;
    case _BYTE: t = IntToText(std::get<ByteVar>(e.VarPtr).get(), places); break;
    case _SHORTINT: t = IntToText(std::get<ShortIntVar>(e.VarPtr).get(), places); break;
    case _WORD: t = IntToText(std::get<WordVar>(e.VarPtr).get(), places); break;
    case _INTEGER: t = IntToText(std::get<IntegerVar>(e.VarPtr).get(), places); break;
    case _LONGINT: t = IntToText(std::get<LongIntVar>(e.VarPtr).get(), width); break;
    case _REAL: t = RealToText(std::get<RealVar>(e.VarPtr).get(), places, e.Decimals, format.DecimalPoint); break;
    case _MEMO: t = std::get<MemoVar>(e.VarPtr).get() == 0 ? "memo" : "MEMO"; break;
    case _STRING:
    case _DATE:
    case _TIME:
    case _READONLY: {
      const std::string* value = StringOf(e.VarPtr);
      t = TextValue(e, value ? *value : std::string(), format.Chars);
      break;
    }
    default: t.clear(); break;
  }
  if (t.size() > width) t = Replicate('*', width);
  if (t.size() < width) t.resize(width, ' ');
  if (layout.pointInPlace && e.FieldType == _REAL && e.Decimals > 0 && e.Decimals < width) {
    t[width - e.Decimals - 1u] = format.DecimalPoint;
  }
  if (IsNumericType(e.FieldType) && e.PictureFunction == 'Z' && TextToReal(t, format.DecimalPoint) == 0) {
    t = Spaces(width);
  }
  return t;
}

}  // namespace vorlix
