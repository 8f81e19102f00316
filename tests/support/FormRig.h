// The form editor on the in-memory platform: the GET table rig's library
// with the form editor added (FormFloor), read by the scripted keys. Esc is
// allowed unless a test says otherwise, so that a form whose keys run out
// ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/keyboard/KeyCodes.h"
#include "common/keyboard/Keyboard.h"
#include "memory/MemoryPlatform.h"
#include "forms/FormEditor.h"
#include "forms/FormFloor.h"
#include "support/GetsRig.h"
#include "support/KeyText.h"

namespace vorlix::testsupport {

struct FormRig : GetsRig {
  FormRig() { editor.AllowEscape(); }

  // How often the bell was asked for (silent with the settings at load, it
  // still stops the speaker once).
  int Beeps() const { return static_cast<int>(std::count(speaker.calls.begin(), speaker.calls.end(), "nosound")); }
  // Types texts and named keys in turn: Type("12", Key::Enter).
  template <typename... Parts>
  void Type(const Parts&... parts) {
    keys.Type(KeyText(parts...));
  }
  // Presses an extended key: Press(Scan::PgDn).
  void Press(std::uint8_t scanCode) { keys.Extended(scanCode); }
  // Characters of a row, absolute columns from..to, as typed (code page 437).
  std::string Row(int row, int from = 1, int to = TextScreen::Columns) const {
    return screen.RowText(row).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  }
  std::uint8_t AttrAt(int row, int col) const { return screen.At(row, col).attr; }

  Keyboard& keyboard = library.keyboard;
  FormFloor forms{library};
  FormEditor& editor = forms.editor;
};

}  // namespace vorlix::testsupport
