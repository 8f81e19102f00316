// The GET table: SayGet with the defaults of each type, SetValid, ShowGet,
// ClearGets and the level tables.
#include "screen/gets/GetDefinitions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/country/DateFormats.h"
#include "common/errors/ErrorCodes.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

// What a GET's type gives it when it is defined.
struct TypeDefaults {
  std::uint8_t width = 1;
  bool rangeOn = false;
  std::string low, high;
  std::optional<std::string> templateText;
  bool refused = false;  // the arguments cannot make a GET of this type
};

void SetRange(TypeDefaults& d, std::string low, std::string high) {
  d.rangeOn = true;
  d.low = std::move(low);
  d.high = std::move(high);
}

// The date template of a date-format code, with four- or two-digit years.
std::string DateTemplate(std::uint8_t dateFormat, bool century) {
  const std::string year = century ? "9999" : "99";
  if (DateOrderOf(dateFormat) == DateOrder::YearMonthDay) return year + ".99.99";
  switch (dateFormat) {
    case date_format::MonthDayYear:
    case date_format::UnitedKingdom: return "99/99/" + year;
    case date_format::Italy: return "99-99-" + year;
    default: return "99.99." + year;
  }
}

// The whole-number types: the width a GET gets when none is given, and the
// range its value is checked against. A field as wide as the type's widest
// value (the longer of its bounds) checks the type's whole range; from
// `narrowest` up to one less, the bound that no longer fits becomes the
// widest number that does (width 2 of a byte: 0 to 99; width 5 of an
// integer: -9999 to 32767); a narrower field checks no range.
struct WholeNumberType {
  std::uint8_t type;
  std::uint8_t defaultWidth;
  std::uint8_t narrowest;
  std::string_view low;
  std::string_view high;
};

constexpr std::array<WholeNumberType, 5> WholeNumberTypes{{
    // type      default  narrowest  low            high
    {_BYTE,      3,       2,         "0",           "255"},
    {_WORD,      5,       2,         "0",           "65535"},
    {_INTEGER,   6,       5,         "-32768",      "32767"},
    {_SHORTINT,  3,       3,         "-128",        "127"},
    {_LONGINT,   11,      10,        "-2147483648", "2147483647"},
}};

// The width and range of a whole-number GET asked for with width `w` (0: none).
void SetWholeNumberDefaults(TypeDefaults& d, const WholeNumberType& t, std::uint8_t w) {
  d.width = w == 0 ? t.defaultWidth : w;
  const std::size_t full = std::max(t.low.size(), t.high.size());
  if (d.width >= full) {
    SetRange(d, std::string(t.low), std::string(t.high));
  } else if (d.width >= t.narrowest) {
    if (t.low.front() == '-') {
      SetRange(d, '-' + std::string(d.width - 1u, '9'), std::string(t.high));
    } else {
      SetRange(d, std::string(t.low), std::string(d.width, '9'));
    }
  }
}

TypeDefaults DefaultsOf(std::uint8_t type, std::uint8_t w, std::uint8_t decimals, std::size_t variableLength,
                        const DateLibrary& dates, char decimalPoint) {
  TypeDefaults d;
  const auto whole = std::find_if(WholeNumberTypes.begin(), WholeNumberTypes.end(),
                                  [type](const WholeNumberType& t) { return t.type == type; });
  if (whole != WholeNumberTypes.end()) {
    SetWholeNumberDefaults(d, *whole, w);
    return d;
  }
  switch (type) {
    case _LOGICAL:
    case _CHAR: d.width = 1; break;
    case _REAL: {
      d.width = w;
      // The separator stands at position w - decimals: there must be one.
      if (decimals > 0 && decimals >= w) d.refused = true;
      std::string t(w, '#');
      if (decimals > 0 && decimals < w) t[static_cast<std::size_t>(w - decimals - 1)] = decimalPoint;
      d.templateText = std::move(t);
      break;
    }
    case _STRING:
    case _READONLY:
      d.width = w != 0 ? w : static_cast<std::uint8_t>(std::min(variableLength, ShortStrMax));
      break;
    case _DATE: {
      // The width argument only chooses the default (0) or must hold the template.
      std::string t = DateTemplate(dates.DateFormat, dates.CenturyDisplay);
      d.width = static_cast<std::uint8_t>(t.size());
      if (w != 0 && w < t.size()) d.refused = true;
      d.templateText = std::move(t);
      break;
    }
    case _TIME:
      d.width = w == 5 ? 5 : 8;
      if (w != 0 && w < 5) d.refused = true;
      d.templateText = d.width == 5 ? "99:99" : "99:99:99";
      break;
    case _MEMO: d.width = 4; break;
    default: d.refused = true; break;
  }
  return d;
}

std::size_t VariableLength(const GetVariable& variable) {
  const std::string* text = StringOf(variable);
  return text ? text->size() : 0;
}

}  // namespace

GetDefinitions::GetDefinitions(ScreenLibrary& screen, GetState& form, CountrySettings& country,
                               DateLibrary& dates, TextSettings& text)
    : screen_(screen), form_(form), country_(country), dates_(dates), text_(text) {}

void GetDefinitions::Refuse(std::string_view text) { screen_.Errors().ReportError(error_code::InvalidParameter, text); }

void GetDefinitions::SayGet(int column, int row, std::string_view promptText, GetVariable variable,
                            std::uint8_t type, std::uint8_t width, std::uint8_t decimals) {
  if (GetLevel > MaxLevels) {
    screen_.SayAt(column, row, "SayGet nesting limit exceeded");
    return;
  }
  if (CurrentLevelValid() && GetCount[GetLevel] + 1 > MaxGets) {
    screen_.SayAt(column, row, "Too many GETs");
    return;
  }
  if (type == _MEMO && !form_.SGMemoEditor) Refuse("Memo unit not linked into program. [SayGet]");
  if (type == _UNDEFINED) Refuse("\"_UNDEFINED\" field type specified [SayGet]");
  // A type code out of range, a variable of another type, or no open level.
  if (type > LastFieldType || variable.index() != type || !LevelOpen(GetLevel)) Refuse("[SayGet]");
  const std::string prompt = ShortStr(promptText);
  const TypeDefaults defaults =
      DefaultsOf(type, width, decimals, VariableLength(variable), dates_, text_.DecimalPoint);
  if (defaults.refused) Refuse("[SayGet]");
  if (screen_.ZeroBasedCoords) screen_.ConvertCoords(column, row);

  // The entry, the prompt copy and the template block, each checked against
  // the largest free block before it is taken.
  HeapBudget& heap = screen_.Heap();
  const std::size_t sizes[] = {GetEntry::BlockSize, prompt.size() + 1,
                               defaults.templateText ? defaults.templateText->size() + 1 : 0};
  std::size_t taken = 0;
  for (std::size_t size : sizes) {
    if (size == 0) continue;
    if (!heap.Has(size)) {
      heap.Give(taken);
      screen_.ConsoleOutput().MoveCursor(column, row);
      screen_.Errors().ReportError(error_code::InsufficientMemory, "[SayGet]");
    }
    heap.Take(size);
    taken += size;
  }

  const int n = ++GetCount[GetLevel];
  auto entry = std::make_unique<GetEntry>();
  GetEntry& e = *entry;
  e.Row = row;
  e.PromptCol = column;
  e.PromptText = prompt;
  e.FieldType = type;
  e.VarPtr = variable;
  e.LeftDelim = DefaultLeftDelim.substr(0, 1);
  e.RightDelim = DefaultRightDelim.substr(0, 1);
  e.StdColor = screen_.StandardColor;
  e.EnhColor = screen_.EnhancedColor;
  e.FirstCol = column + static_cast<int>(prompt.size());
  e.Decimals = type == _TIME ? 0 : decimals;
  e.GetNo = static_cast<std::uint8_t>(n);
  e.PictureFunction = NoPictureFunction;
  e.Width = defaults.width;
  e.RangeOn = defaults.rangeOn;
  e.RangeLow = defaults.low;
  e.RangeHigh = defaults.high;
  if (defaults.templateText) {
    e.Template = defaults.templateText;
    e.TemplateSize = static_cast<std::uint16_t>(sizes[2]);
  }
  if (!DefaultLeftDelim.empty()) ++e.FirstCol;
  e.LastCol = e.FirstCol + e.Width - 1;
  (*GetTable[GetLevel])[static_cast<std::size_t>(n - 1)] = std::move(entry);

  ShowGet(n, false, false);
  if (e.LastCol < TextScreen::Columns) screen_.ConsoleOutput().MoveCursor(e.LastCol + 2, e.Row);
}

void GetDefinitions::SetValid(GetState::UserProc routine) {
  if (GetEntry* e = Entry(Count())) e->ValidProc = std::move(routine);
}

void GetDefinitions::ShowGet(int index, bool framed, bool active) {
  const GetEntry* e = Entry(index);
  if (!e) return;
  const std::string text = FormatGetValue(*e);
  const int row = screen_.WindowRow(e->Row);
  if (!framed) {
    if (!e->PromptText.empty()) screen_.WriteCells(e->PromptText, row, screen_.WindowCol(e->PromptCol), e->StdColor);
    screen_.WriteCells(text, row, screen_.WindowCol(e->FirstCol), e->StdColor);
  } else {
    if (!e->LeftDelim.empty()) screen_.WriteCells(e->LeftDelim, row, screen_.WindowCol(e->FirstCol - 1), e->StdColor);
    if (!e->RightDelim.empty()) screen_.WriteCells(e->RightDelim, row, screen_.WindowCol(e->LastCol + 1), e->StdColor);
    const std::uint8_t attr = active && screen_.SGActiveColor != 0 ? screen_.SGActiveColor : e->EnhColor;
    screen_.WriteCells(text, row, screen_.WindowCol(e->FirstCol), attr);
  }
  screen_.RefreshScreen();
}

void GetDefinitions::ClearGets() {
  if (!CurrentLevelValid()) return;
  if (GetCount[GetLevel] > 0) {
    if (!form_.SGClearAfterRead) {
      for (int i = 1; i <= GetCount[GetLevel]; ++i) ShowGet(i, true, false);
    }
    ReleaseGets(GetLevel);
  }
  form_.SGCurrentField = 0;
}

void GetDefinitions::ReleaseGets(int level) {
  LevelTable* table = GetTable[static_cast<std::size_t>(level)].get();
  const int count = GetCount[static_cast<std::size_t>(level)];
  GetCount[static_cast<std::size_t>(level)] = 0;
  if (!table) return;
  HeapBudget& heap = screen_.Heap();
  // Templates first, then prompts and entries, each from the last GET back.
  for (int i = count; i >= 1; --i) {
    if (GetEntry* e = (*table)[static_cast<std::size_t>(i - 1)].get(); e && e->TemplateSize > 0) {
      heap.Give(e->TemplateSize);
      e->Template.reset();
      e->TemplateSize = 0;
    }
  }
  for (int i = count; i >= 1; --i) {
    auto& slot = (*table)[static_cast<std::size_t>(i - 1)];
    if (!slot) continue;
    heap.Give(slot->PromptText.size() + 1);
    heap.Give(GetEntry::BlockSize);
    slot.reset();
  }
}

std::string GetDefinitions::FormatGetValue(const GetEntry& e) const {
  return ::vorlix::FormatGetValue(e, CurrentValueFormat());
}

ValueFormat GetDefinitions::CurrentValueFormat() const {
  return ValueFormat{text_.DecimalPoint, country_.YesNoLetters, TemplateCharsOf(form_)};
}

bool GetDefinitions::OpenLevel(int level) {
  if (level < 1 || level > MaxLevels) return false;
  if (LevelOpen(level)) return true;
  HeapBudget& heap = screen_.Heap();
  if (heap.LargestFreeBlock() < LevelBlockSize) return false;
  heap.Take(LevelBlockSize);
  GetTable[static_cast<std::size_t>(level)] = std::make_unique<LevelTable>();
  GetCount[static_cast<std::size_t>(level)] = 0;
  return true;
}

void GetDefinitions::CloseLevel(int level) {
  if (!LevelOpen(level)) return;
  ReleaseGets(level);
  GetTable[static_cast<std::size_t>(level)].reset();
  screen_.Heap().Give(LevelBlockSize);
}

bool GetDefinitions::LevelOpen(int level) const {
  return level >= 1 && level <= MaxLevels && GetTable[static_cast<std::size_t>(level)] != nullptr;
}

int GetDefinitions::Count() const { return CurrentLevelValid() ? GetCount[GetLevel] : 0; }

GetEntry* GetDefinitions::Entry(int index) { return Entry(GetLevel, index); }
const GetEntry* GetDefinitions::Entry(int index) const { return Entry(GetLevel, index); }

GetEntry* GetDefinitions::Entry(int level, int index) {
  return const_cast<GetEntry*>(static_cast<const GetDefinitions*>(this)->Entry(level, index));
}

const GetEntry* GetDefinitions::Entry(int level, int index) const {
  if (!LevelOpen(level)) return nullptr;
  if (index < 1 || index > GetCount[static_cast<std::size_t>(level)]) return nullptr;
  return (*GetTable[static_cast<std::size_t>(level)])[static_cast<std::size_t>(index - 1)].get();
}

}  // namespace vorlix
