// GetState: the shared variables of the GETs, set and read by the GET
// definitions and by the form editor above them. Application routines
// attached to GETs take no arguments and talk to the editor through these
// variables. Plain data with the values in force at program load; the screen
// library's start-up (GetDefinitions::ScreenInit) gives some of them their
// start values.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/keyboard/KeyCodes.h"

namespace vorlix {

// The values of SGExitCode.
namespace sg_exit {
inline constexpr std::uint8_t Forward = 0;     // Ctrl-End, or forward past the last field
inline constexpr std::uint8_t Quit = 1;        // Ctrl-Q
inline constexpr std::uint8_t Escape = 2;      // Esc
inline constexpr std::uint8_t TimeOut = 3;     // no key within SGTimeout seconds
inline constexpr std::uint8_t Backward = 254;  // PgUp, or backward out of the first field
inline constexpr std::uint8_t AtOnce = 255;    // PgDn, an exit key or a routine's SGAbort
}  // namespace sg_exit

struct GetState {
  // A routine of the application: a WHEN, VALID or function-key routine.
  using UserProc = std::function<void()>;
  // The memo editor: called with the memo reference (which it may change)
  // and the GET's template text.
  using MemoEditor = std::function<void(std::int32_t& memo, std::string_view templateText)>;

  // Function-key routines for the scan codes F1 (59) to Alt-F10 (113):
  // SGKeyProcs[code - FirstKeyProcCode]. All empty (cleared at start-up).
  static constexpr int FirstKeyProcCode = Scan::F1;
  static constexpr int KeyProcCount = Scan::AltF10 - Scan::F1 + 1;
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

  // How the last form ended.
  // The code of the last key the edit loop read: the character for an
  // ordinary key (9 for Tab), the editor's own code for an extended key.
  std::uint8_t SGLastKey = 0;
  // How the form ended: one of the sg_exit codes above.
  std::uint8_t SGExitCode = sg_exit::Forward;

  // What the routines attached to a field see and set.
  // The edit text of the field being edited; it lives only while the field
  // is edited.
  std::string* SGEditText = nullptr;
  bool SGValid = false;      // true before a VALID routine runs; false refuses
  bool SGAbort = false;      // end the form at once
  bool SGSkip = false;       // leave the field (from a WHEN routine: skip it)
  bool SGRedisplay = false;  // redraw every GET of the level afterwards
  std::uint8_t SGCurrentGet = 0;  // GetNo of the GET being edited
  std::uint8_t SGFieldType = 0;   // its FieldType
  bool SGModified = false;   // its text changed by typing or deleting

  // Settings of the edit loop.
  std::bitset<256> SGExitKeys;       // key codes that end the form at once
  std::uint16_t SGTimeout = 0;       // seconds without a key; 0 = never
  bool SGConfine = false;            // the cursor keys cannot leave the field
  bool SGConfirm = false;            // typing past the end does not leave
  bool SGPrintableOnly = false;      // only printable characters are taken
  bool SGRangeMessage = true;        // show the range message on a failed range
  std::uint8_t SGMessageRow = 1;     // screen row of the range message

  // Per GET level (1 to 6; index 0 unused): the edit text of the field being
  // edited at that level while a routine called from it runs.
  static constexpr int LevelCount = 6;
  std::array<std::string*, LevelCount + 1> LevelEditText{};
};

}  // namespace vorlix
