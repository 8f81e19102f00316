// The display text of a GET's value.
#include "screen/pictures/ValueFormat.h"

#include <algorithm>

#include "common/text/TextHelpers.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

constexpr std::string_view kTemplateChars = "!#9ALXYax";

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
  if (kTemplateChars.find(c) != std::string_view::npos) return true;
  return customOn && c == customMark;
}

TemplateChars TemplateCharsOf(const GetState& form) {
  return TemplateChars{form.SGCustomChars.any(), form.SGCustomMark};
}

std::string FormatGetValue(const GetEntry& e, const ValueFormat& format) {
  const std::uint8_t width = e.Width;
  std::string t;
  switch (e.FieldType) {
    case _LOGICAL: {
      const bool value = std::get<LogicalVar>(e.VarPtr).get() != 0;
      const std::size_t letter = value ? 1 : 0;
      t = format.YesNoLetters.size() > letter ? std::string(1, format.YesNoLetters[letter]) : std::string(" ");
      break;
    }
    case _CHAR: t = std::string(1, std::get<CharVar>(e.VarPtr).get()); break;
    case _BYTE: t = IntToText(std::get<ByteVar>(e.VarPtr).get(), width); break;
    case _SHORTINT: t = IntToText(std::get<ShortIntVar>(e.VarPtr).get(), width); break;
    case _WORD: t = IntToText(std::get<WordVar>(e.VarPtr).get(), width); break;
    case _INTEGER: t = IntToText(std::get<IntegerVar>(e.VarPtr).get(), width); break;
    case _LONGINT: t = IntToText(std::get<LongIntVar>(e.VarPtr).get(), width); break;
    case _REAL: t = RealToText(std::get<RealVar>(e.VarPtr).get(), width, e.Decimals, format.DecimalPoint); break;
    case _MEMO: t = std::get<MemoVar>(e.VarPtr).get() == 0 ? "memo" : "MEMO"; break;
    case _STRING: t = TextValue(e, std::get<StringVar>(e.VarPtr).get(), format.Chars); break;
    case _DATE: t = TextValue(e, std::get<DateVar>(e.VarPtr).get(), format.Chars); break;
    case _TIME: t = TextValue(e, std::get<TimeVar>(e.VarPtr).get(), format.Chars); break;
    case _READONLY: t = TextValue(e, std::get<ReadOnlyVar>(e.VarPtr).get(), format.Chars); break;
    default: t.clear(); break;
  }
  if (t.size() > width) t = Replicate('*', width);
  if (IsNumericType(e.FieldType) && e.PictureFunction == 'Z' && TextToReal(t, format.DecimalPoint) == 0) {
    t = Spaces(width);
  }
  if (t.size() < width) t.resize(width, ' ');
  return t;
}

}  // namespace vorlix
