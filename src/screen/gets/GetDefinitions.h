// GetDefinitions: the GET table and the routines that define, refine, draw
// and release GETs, and the screen library's start-up and exit steps.
//
// GETs belong to a nesting level (1 to 6). Each open level has a table of
// 128 entries; a GET is recorded by SayGet at the current level, refined by
// PICTURE and SetValid, edited by the form editor and released by ClearGets.
// Every block the table holds (a level's table, an entry, a prompt copy, a
// template) is accounted for in the heap budget: checked before it is taken
// and given back when it is released.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/ExitChain.h"
#include "common/country/CountrySettings.h"
#include "common/text/TextHelpers.h"
#include "dates/DateLibrary.h"
#include "screen/ScreenLibrary.h"
#include "screen/gets/GetEntry.h"
#include "screen/gets/GetState.h"
#include "screen/pictures/ValueFormat.h"

namespace vorlix {

class GetDefinitions {
 public:
  static constexpr int MaxLevels = 6;
  static constexpr int MaxGets = 128;
  // The heap size of a level's table: 128 pointers of 4 bytes.
  static constexpr std::size_t LevelBlockSize = 512;

  // The entries of one level; entry i (counted from 1) is [i - 1].
  using LevelTable = std::array<std::unique_ptr<GetEntry>, MaxGets>;

  GetDefinitions(ScreenLibrary& screen, GetState& form, CountrySettings& country, DateLibrary& dates,
                 TextSettings& text);
  GetDefinitions(const GetDefinitions&) = delete;
  GetDefinitions& operator=(const GetDefinitions&) = delete;

  // The GET table. Levels are counted from 1; index 0 is not used.
  std::uint8_t GetLevel = 1;
  std::array<std::uint8_t, MaxLevels + 1> GetCount{};
  std::array<std::unique_ptr<LevelTable>, MaxLevels + 1> GetTable{};

  // Delimiters given to every new GET (0 or 1 character each).
  std::string DefaultLeftDelim;
  std::string DefaultRightDelim;

  // Defines a GET at the current level and shows its prompt and value.
  // Width 0 asks for the type's default width. The variable must be of the
  // C++ type of the type code (a mismatch is refused with error 220).
  template <typename T>
  void SayGet(int column, int row, std::string_view prompt, T& variable, std::uint8_t type,
              std::uint8_t width = 0, std::uint8_t decimals = 0) {
    SayGet(column, row, prompt, BindGetVariable(variable, type), type, width, decimals);
  }
  void SayGet(int column, int row, std::string_view prompt, GetVariable variable, std::uint8_t type,
              std::uint8_t width, std::uint8_t decimals);

  // Sets or refines the picture of the GET defined last at the current level.
  void PICTURE(std::string_view picture);
  // The VALID routine of the GET defined last; nothing when there is none.
  void SetValid(GetState::UserProc routine);
  // Draws GET number `index` of the current level: unframed (prompt and value
  // in the SAY colour) or framed (delimiters, value in the GET colour, or in
  // SGActiveColor when active and that is not 0).
  void ShowGet(int index, bool framed, bool active);
  // Releases every GET of the current level; SGCurrentField := 0.
  void ClearGets();

  // The display text of a GET's value with the current settings.
  std::string FormatGetValue(const GetEntry& e) const;
  ValueFormat CurrentValueFormat() const;

  // The screen library's start-up (ScreenStartup.cpp): the level-1 table,
  // the form editor's start values, the language of the country and the
  // video start-up; links ScreenExit into the exit chain. The chain must run
  // (or be dropped) before this object goes.
  void ScreenInit(ExitChain& chain);
  // Program end: releases the GETs of every open level and the level tables,
  // and puts the cursor shape back.
  void ScreenExit();

  // Opens the table of a level (1..6) when it is not open yet. False, with
  // nothing changed, when the level is out of range or the largest free heap
  // block is smaller than a table.
  bool OpenLevel(int level);
  // Releases the GETs still defined at a level (without drawing them) and
  // its table. A level that is not open is left alone.
  void CloseLevel(int level);
  bool LevelOpen(int level) const;

  // Number of GETs at the current level (0 outside 1..6).
  int Count() const;
  // GET number `index` (from 1) of the current level, or of a level; null
  // when there is none.
  GetEntry* Entry(int index);
  const GetEntry* Entry(int index) const;
  GetEntry* Entry(int level, int index);
  const GetEntry* Entry(int level, int index) const;

  ScreenLibrary& Screen() { return screen_; }
  GetState& Form() { return form_; }

 private:
  bool CurrentLevelValid() const { return GetLevel >= 1 && GetLevel <= MaxLevels; }
  void ReleaseGets(int level);
  [[noreturn]] void Refuse(std::string_view text);  // error 220, ends the program

  ScreenLibrary& screen_;
  GetState& form_;
  CountrySettings& country_;
  DateLibrary& dates_;
  TextSettings& text_;
};

}  // namespace vorlix
