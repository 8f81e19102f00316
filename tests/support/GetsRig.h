// The GET table on the in-memory platform: the screen rig's library with
// names for the country settings, the date library, the form editor's shared
// variables and the GET table, the screen library started (ScreenInit)
// unless a test asks otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "common/ExitChain.h"
#include "common/ProgramEnd.h"
#include "common/country/CountrySettings.h"
#include "common/platform/ConsoleEvents.h"
#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/gets/GetState.h"
#include "support/ScreenRig.h"

namespace vorlix::testsupport {

// One variable of every GET type.
struct GetVariables {
  std::uint8_t logical = 0;
  std::uint8_t byte = 0;
  char ch = ' ';
  std::string date;
  std::string time;
  double real = 0;
  std::string text;
  std::uint16_t word = 0;
  std::int16_t integer = 0;
  std::int8_t shortint = 0;
  std::int32_t longint = 0;
  std::int32_t memo = 0;
  std::string readonly;

  // The variable that serves a type code.
  GetVariable For(std::uint8_t type) {
    switch (type) {
      case _LOGICAL: return BindGetVariable(logical, type);
      case _BYTE: return BindGetVariable(byte, type);
      case _CHAR: return BindGetVariable(ch, type);
      case _DATE: return BindGetVariable(date, type);
      case _TIME: return BindGetVariable(time, type);
      case _REAL: return BindGetVariable(real, type);
      case _STRING: return BindGetVariable(text, type);
      case _WORD: return BindGetVariable(word, type);
      case _INTEGER: return BindGetVariable(integer, type);
      case _SHORTINT: return BindGetVariable(shortint, type);
      case _LONGINT: return BindGetVariable(longint, type);
      case _MEMO: return BindGetVariable(memo, type);
      case _READONLY: return BindGetVariable(readonly, type);
      default: return {};
    }
  }
};

// Notes where the cursor stood when the halt report rang its bell, before
// the report moved it.
struct CursorAtHalt : ConsoleEvents {
  explicit CursorAtHalt(TextScreen& s) : screen(s) {}
  void BellRung() override {
    row = screen.CursorRow();
    col = screen.CursorCol();
  }
  TextScreen& screen;
  int row = 0, col = 0;
};

struct GetsRig : ScreenRig {
  explicit GetsRig(bool start = true) {
    console.SetEvents(&halt);
    if (start) gets.ScreenInit(chain);
  }

  // Runs a call that must end the program; the error is in `errors`.
  template <typename F>
  bool Ends(F&& call) {
    try {
      call();
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }

  CursorAtHalt halt{screen};
  TextSettings& text = library.text;
  DateLibrary& dates = library.dates;
  CountrySettings& country = library.country;
  GetState& form = library.form;
  GetDefinitions& gets = library.gets;
  ExitChain& chain = library.exitChain;
  GetVariables vars;
};

}  // namespace vorlix::testsupport
