// GetEntry: one GET, a field of a form. It records where the prompt and the
// value are shown, the caller's variable (bound by type), the picture
// template, the range, the colours and the routines attached to the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "screen/gets/GetState.h"

namespace vorlix {

// GET type codes (FieldType).
inline constexpr std::uint8_t _UNDEFINED = 0;
inline constexpr std::uint8_t _LOGICAL = 1;
inline constexpr std::uint8_t _BYTE = 2;
inline constexpr std::uint8_t _CHAR = 3;
inline constexpr std::uint8_t _DATE = 4;
inline constexpr std::uint8_t _TIME = 5;
inline constexpr std::uint8_t _REAL = 6;
inline constexpr std::uint8_t _STRING = 7;
inline constexpr std::uint8_t _WORD = 8;
inline constexpr std::uint8_t _INTEGER = 9;
inline constexpr std::uint8_t _SHORTINT = 10;
inline constexpr std::uint8_t _LONGINT = 11;
inline constexpr std::uint8_t _MEMO = 12;
inline constexpr std::uint8_t _READONLY = 13;
inline constexpr std::uint8_t LastFieldType = _READONLY;

// True for the types whose value is a number: byte, real, word, integer,
// shortint and longint.
constexpr bool IsNumericType(std::uint8_t type) {
  return type == _BYTE || type == _REAL || type == _WORD || type == _INTEGER || type == _SHORTINT ||
         type == _LONGINT;
}

// A reference to the caller's variable, tagged with the type code it serves,
// so that two codes over the same C++ type (logical and byte) stay apart.
template <std::uint8_t Code, typename T>
class FieldRef {
 public:
  static constexpr std::uint8_t TypeCode = Code;
  using ValueType = T;

  explicit FieldRef(T& variable) : variable_(&variable) {}
  T& get() const { return *variable_; }

 private:
  T* variable_;
};

using LogicalVar = FieldRef<_LOGICAL, std::uint8_t>;   // 0 = false, else true
using ByteVar = FieldRef<_BYTE, std::uint8_t>;
using CharVar = FieldRef<_CHAR, char>;
using DateVar = FieldRef<_DATE, std::string>;
using TimeVar = FieldRef<_TIME, std::string>;
using RealVar = FieldRef<_REAL, double>;
using StringVar = FieldRef<_STRING, std::string>;
using WordVar = FieldRef<_WORD, std::uint16_t>;
using IntegerVar = FieldRef<_INTEGER, std::int16_t>;
using ShortIntVar = FieldRef<_SHORTINT, std::int8_t>;
using LongIntVar = FieldRef<_LONGINT, std::int32_t>;
using MemoVar = FieldRef<_MEMO, std::int32_t>;         // 0 = empty memo
using ReadOnlyVar = FieldRef<_READONLY, std::string>;

// No variable. Its storage is a null pointer, the size of a bound one's, so
// that a GetVariable is fully initialised whatever it holds.
struct UnboundVar {
  const void* none = nullptr;
};

// The variable of a GET. The alternative's index is its type code; an
// unbound variable (UnboundVar) has index 0, _UNDEFINED.
using GetVariable = std::variant<UnboundVar, LogicalVar, ByteVar, CharVar, DateVar, TimeVar, RealVar,
                                 StringVar, WordVar, IntegerVar, ShortIntVar, LongIntVar, MemoVar, ReadOnlyVar>;

static_assert(std::variant_size_v<GetVariable> == LastFieldType + 1u);
static_assert(std::is_same_v<std::variant_alternative_t<_BYTE, GetVariable>, ByteVar>);
static_assert(std::is_same_v<std::variant_alternative_t<_REAL, GetVariable>, RealVar>);
static_assert(std::is_same_v<std::variant_alternative_t<_READONLY, GetVariable>, ReadOnlyVar>);

// Binds a variable to a type code. A type code that does not describe a
// variable of that C++ type gives an unbound variable.
inline GetVariable BindGetVariable(std::uint8_t& v, std::uint8_t type) {
  if (type == _LOGICAL) return LogicalVar(v);
  if (type == _BYTE) return ByteVar(v);
  return {};
}
inline GetVariable BindGetVariable(char& v, std::uint8_t type) {
  if (type == _CHAR) return CharVar(v);
  return {};
}
inline GetVariable BindGetVariable(std::string& v, std::uint8_t type) {
  switch (type) {
    case _DATE: return DateVar(v);
    case _TIME: return TimeVar(v);
    case _STRING: return StringVar(v);
    case _READONLY: return ReadOnlyVar(v);
    default: return {};
  }
}
inline GetVariable BindGetVariable(double& v, std::uint8_t type) {
  if (type == _REAL) return RealVar(v);
  return {};
}
inline GetVariable BindGetVariable(std::uint16_t& v, std::uint8_t type) {
  if (type == _WORD) return WordVar(v);
  return {};
}
inline GetVariable BindGetVariable(std::int16_t& v, std::uint8_t type) {
  if (type == _INTEGER) return IntegerVar(v);
  return {};
}
inline GetVariable BindGetVariable(std::int8_t& v, std::uint8_t type) {
  if (type == _SHORTINT) return ShortIntVar(v);
  return {};
}
inline GetVariable BindGetVariable(std::int32_t& v, std::uint8_t type) {
  if (type == _LONGINT) return LongIntVar(v);
  if (type == _MEMO) return MemoVar(v);
  return {};
}

// The text variable of a date, time, string or read-only GET; null for the
// variables of the other types. The variable is the caller's, so a const
// GetVariable still gives it to be written.
template <typename V>
std::string* StringIn(const V&) {
  return nullptr;
}
template <std::uint8_t Code>
std::string* StringIn(const FieldRef<Code, std::string>& variable) {
  return &variable.get();
}
inline std::string* StringOf(const GetVariable& variable) {
  return std::visit([](const auto& v) { return StringIn(v); }, variable);
}

// The picture function letter of a GET that has none.
inline constexpr char NoPictureFunction = static_cast<char>(255);

struct GetEntry {
  // Heap sizes that the GET table accounts for: one entry record, and the
  // capacity of the range bound texts.
  static constexpr std::size_t BlockSize = 73;
  static constexpr std::size_t RangeTextMax = 14;

  std::string PromptText;                // the GET's own copy of the prompt
  std::optional<std::string> Template;   // the picture template; none when absent
  std::uint16_t TemplateSize = 0;        // size of the template block, 0 when none
  char PictureFunction = NoPictureFunction;
  std::uint8_t StdColor = 0;             // prompt and delimiters
  std::uint8_t EnhColor = 0;             // the value while the form is read
  int Row = 0;                           // window-relative
  int PromptCol = 0;
  int FirstCol = 0;                      // first column of the value
  GetVariable VarPtr;                    // the caller's variable
  int LastCol = 0;                       // last column of the value
  std::uint8_t Decimals = 0;
  std::string LeftDelim;                 // at most 1 character each
  std::string RightDelim;
  bool DisplayOnly = false;
  bool Required = false;
  bool RangeOn = false;
  bool ClearOnKey = false;
  std::string RangeLow;                  // at most 14 characters each
  std::string RangeHigh;
  std::uint8_t FieldType = _UNDEFINED;
  GetState::UserProc WhenProc;    // none at definition
  GetState::UserProc ValidProc;   // set by SetValid
  std::uint8_t GetNo = 0;                // ordinal within its level
  std::uint8_t Width = 0;                // display width of the value

  bool HasTemplate() const { return Template.has_value(); }
  // The columns of the value, FirstCol to LastCol. A picture's template
  // may make them more or fewer than Width.
  int Span() const { return LastCol - FirstCol + 1; }
};

}  // namespace vorlix
