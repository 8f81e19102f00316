// Fuzz target: PICTURE and the display text of a GET's value, for every field
// type, width, number of decimals, picture and value. The text must be
// exactly the field's width and show the value as its type shows it:
// numbers right-aligned (asterisks when they do not fit, blank at 0 under
// "Z"), texts with the template's literals in place. Drawing the GET, framed
// or not, must stay on the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ProgramEnd.h"
#include "common/errors/ErrorCodes.h"
#include "memory/MemoryPlatform.h"
#include "common/text/TextHelpers.h"
#include "screen/ScreenFloor.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/gets/GetState.h"
#include "screen/pictures/TextRoutines.h"
#include "support/GetsRig.h"

namespace {

using namespace vorlix;
using Variables = testsupport::GetVariables;

void Fail(const char* what, const std::string& shown) {
  std::fprintf(stderr, "pictures: %s (shown \"%s\")\n", what, shown.c_str());
  std::abort();
}

// The GET table and the parts below it on the in-memory platform.
struct Rig : MemoryPlatform, ScreenFloor {
  Rig() : ScreenFloor(Services()) {}
};

// A number as the field shows it: right-aligned, asterisks when too wide,
// blank under "Z" when it reads as 0.
std::string ShownNumber(const std::string& text, const GetEntry& e, char point) {
  std::string t = text.size() > e.Width ? std::string(e.Width, '*') : text;
  if (e.PictureFunction == 'Z' && TextToReal(t, point) == 0) t = std::string(e.Width, ' ');
  t.resize(e.Width, ' ');
  return t;
}

std::string Expected(const GetEntry& e, const Variables& v, const ValueFormat& f) {
  auto cut = [&](std::string t) {
    if (t.size() > e.Width) t = std::string(e.Width, '*');
    t.resize(e.Width, ' ');
    return t;
  };
  auto textValue = [&](const std::string& value) {
    std::string t(e.Width, ' ');
    for (std::size_t i = 0; i < t.size() && i < value.size(); ++i) t[i] = value[i];
    if (e.HasTemplate() && !e.Template->empty() && e.PictureFunction != 'M')
      for (std::size_t i = 0; i < t.size() && i < e.Template->size(); ++i)
        if (f.Chars.IsLiteral((*e.Template)[i])) t[i] = (*e.Template)[i];
    return t;
  };
  switch (e.FieldType) {
    case _LOGICAL: return cut(std::string(1, f.YesNoLetters[v.logical != 0 ? 1 : 0]));
    case _CHAR: return cut(std::string(1, v.ch));
    case _BYTE: return ShownNumber(IntToText(v.byte, e.Width), e, f.DecimalPoint);
    case _WORD: return ShownNumber(IntToText(v.word, e.Width), e, f.DecimalPoint);
    case _INTEGER: return ShownNumber(IntToText(v.integer, e.Width), e, f.DecimalPoint);
    case _SHORTINT: return ShownNumber(IntToText(v.shortint, e.Width), e, f.DecimalPoint);
    case _LONGINT: return ShownNumber(IntToText(v.longint, e.Width), e, f.DecimalPoint);
    case _REAL: return ShownNumber(RealToText(v.real, e.Width, e.Decimals, f.DecimalPoint), e, f.DecimalPoint);
    case _MEMO: return cut(v.memo == 0 ? "memo" : "MEMO");
    case _DATE: return textValue(v.date);
    case _TIME: return textValue(v.time);
    case _STRING: return textValue(v.text);
    default: return textValue(v.readonly);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  Rig rig;
  if (data.ConsumeBool()) rig.form.SGMemoEditor = [](std::int32_t&, std::string_view) {};
  rig.text.DecimalPoint = data.ConsumeBool() ? '.' : ',';
  rig.dates.DateFormat = data.ConsumeIntegralInRange<std::uint8_t>(0, date_format::Last);
  rig.dates.CenturyDisplay = data.ConsumeBool();
  if (data.ConsumeBool()) {
    for (char c : data.ConsumeRandomLengthString(4)) rig.form.SGCustomChars.set(static_cast<unsigned char>(c));
    rig.form.SGCustomMark = data.ConsumeIntegral<char>();
  }
  Variables v;
  const auto type = data.ConsumeIntegralInRange<std::uint8_t>(1, LastFieldType);
  const auto width = data.ConsumeIntegralInRange<std::uint8_t>(0, 90);
  const auto decimals = data.ConsumeIntegralInRange<std::uint8_t>(0, 20);
  const int column = data.ConsumeIntegralInRange<int>(1, 80);
  const int row = data.ConsumeIntegralInRange<int>(1, 25);
  v.logical = data.ConsumeIntegral<std::uint8_t>();
  v.byte = data.ConsumeIntegral<std::uint8_t>();
  v.ch = data.ConsumeIntegral<char>();
  v.real = data.ConsumeBool() ? data.ConsumeFloatingPoint<double>() : data.ConsumeIntegral<std::int32_t>() / 1000.0;
  v.word = data.ConsumeIntegral<std::uint16_t>();
  v.integer = data.ConsumeIntegral<std::int16_t>();
  v.shortint = data.ConsumeIntegral<std::int8_t>();
  v.longint = data.ConsumeIntegral<std::int32_t>();
  v.memo = data.ConsumeIntegral<std::int32_t>();
  const std::string prompt = data.ConsumeRandomLengthString(20);
  const std::string picture = data.ConsumeRandomLengthString(40);
  const std::string value = data.ConsumeRandomLengthString(100);
  v.date = v.time = v.text = v.readonly = value;

  try {
    rig.gets.ScreenInit(rig.exitChain);
    rig.gets.SayGet(column, row, prompt, v.For(type), type, width, decimals);
    if (!picture.empty()) rig.gets.PICTURE(picture);
  } catch (const ProgramEnd& end) {
    // A definition the library refuses (220) ends the program: fine.
    if (end.status != error_code::InvalidParameter)
      Fail("SayGet or PICTURE ended with another code", std::to_string(end.status));
    return 0;
  }
  const int level = rig.gets.GetLevel;
  const int count = rig.gets.GetCount[static_cast<std::size_t>(level)];
  if (count == 0) return 0;
  const GetEntry& e = *(*rig.gets.GetTable[static_cast<std::size_t>(level)])[static_cast<std::size_t>(count - 1)];
  const ValueFormat format = rig.gets.CurrentValueFormat();
  const std::string shown = rig.gets.FormatGetValue(e);
  if (shown.size() != e.Width) Fail("not exactly the field's width", shown);
  if (shown != Expected(e, v, format)) Fail("not the value as its type shows it", shown);
  rig.gets.ShowGet(count, true, data.ConsumeBool());
  rig.gets.ShowGet(count, false, false);
  return 0;
}
