// FormEditorState: the form editor's shared variables that the GET
// definitions also read or set. Application routines attached to GETs take
// no arguments and talk to the editor through these variables. Plain data
// with the values in force at program load; the screen library's start-up
// (GetDefinitions::ScreenInit) gives some of them their start values.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vorlix {

struct FormEditorState {
  // A routine of the application: a WHEN, VALID or function-key routine.
  using UserProc = std::function<void()>;
  // The memo editor: called with the memo reference (which it may change)
  // and the GET's template text.
  using MemoEditor = std::function<void(std::int32_t& memo, std::string_view templateText)>;

  // Function-key routines for the extended key codes 59 to 113:
  // SGKeyProcs[code - FirstKeyProcCode]. All empty (cleared at start-up).
  static constexpr int FirstKeyProcCode = 59;
  static constexpr int KeyProcCount = 55;
  std::array<UserProc, KeyProcCount> SGKeyProcs{};

  // Number of the field to go to next; 0 = none.
  std::uint8_t SGNextField = 0;
  // After the form: blank the delimiters and show the values in each GET's
  // own colour. Set true at start-up.
  bool SGClearAfterRead = false;
  // Esc ends the form (otherwise Esc is ignored).
  bool SGEscape = false;
  // Number of the field being edited; 0 outside the form.
  std::uint8_t SGCurrentField = 0;
  // The editor for memo fields; none unless the application installs one.
  MemoEditor SGMemoEditor;

  // Characters allowed at the custom template position, and the template
  // character that marks that position. While the set is not empty the mark
  // counts as a template character.
  std::bitset<256> SGCustomChars;
  char SGCustomMark = '|';
};

}  // namespace vorlix
