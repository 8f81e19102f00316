// FormKeys: the form editor's own key codes. The edit loop turns an extended
// key (0 and a scan code) into one byte, so that every key it acts on is a
// single code; ordinary keys keep their character code. Most of the codes
// are the control character that also gives the key (Ctrl-D is Right).
#pragma once

#include <cstdint>

#include "common/keyboard/KeyCodes.h"

namespace vorlix::form_keys {

inline constexpr std::uint8_t WordLeft = Key::CtrlA;
inline constexpr std::uint8_t CtrlRight = Key::CtrlB;   // from Ctrl-Right; does nothing
inline constexpr std::uint8_t LastField = Key::CtrlC;
inline constexpr std::uint8_t Right = Key::CtrlD;       // Right, Ctrl-D
inline constexpr std::uint8_t Up = Key::CtrlE;          // Up, Shift-Tab, Ctrl-E
inline constexpr std::uint8_t WordRight = Key::CtrlF;
inline constexpr std::uint8_t Delete = Key::CtrlG;      // Del, Ctrl-G
inline constexpr std::uint8_t Backspace = Key::Backspace;
inline constexpr std::uint8_t Tab = Key::Tab;
inline constexpr std::uint8_t CtrlEnter = Key::CtrlEnter;
inline constexpr std::uint8_t Home = Key::CtrlK;        // Home, Ctrl-K
inline constexpr std::uint8_t Memo = Key::CtrlL;        // Ctrl-Home, Ctrl-L
inline constexpr std::uint8_t Enter = Key::Enter;
inline constexpr std::uint8_t PgDn = Key::CtrlN;        // PgDn, Ctrl-N
inline constexpr std::uint8_t End = Key::CtrlO;         // End, Ctrl-O
inline constexpr std::uint8_t PgUp = Key::CtrlP;        // PgUp, Ctrl-P
inline constexpr std::uint8_t Quit = Key::CtrlQ;
inline constexpr std::uint8_t FirstField = Key::CtrlR;
inline constexpr std::uint8_t Left = Key::CtrlS;        // Left, Ctrl-S
inline constexpr std::uint8_t DeleteWord = Key::CtrlT;
inline constexpr std::uint8_t Undo = Key::CtrlU;
inline constexpr std::uint8_t Insert = Key::CtrlV;      // Ins, Ctrl-V
inline constexpr std::uint8_t CtrlEnd = Key::CtrlW;     // Ctrl-End, Ctrl-W
inline constexpr std::uint8_t Down = Key::CtrlX;        // Down, Tab, Ctrl-X
inline constexpr std::uint8_t ClearEnd = Key::CtrlY;
inline constexpr std::uint8_t CtrlLeft = Key::CtrlZ;    // from Ctrl-Left; does nothing
inline constexpr std::uint8_t Esc = Key::Esc;
// The first code of an ordinary character that is typed into a field.
inline constexpr std::uint8_t FirstTyped = 28;
// Function keys keep their scan code: F1 to Alt-F10.
inline constexpr std::uint8_t FirstFunctionKey = Scan::F1;
inline constexpr std::uint8_t LastFunctionKey = Scan::AltF10;

}  // namespace vorlix::form_keys
