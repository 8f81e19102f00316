// KeyCodes: the codes of the keys, named once for everything that sends,
// decodes or acts on them. A key is a character (the control characters
// below, or a code page 437 character) or an extended key: the character 0
// followed by the key's scan code, as the PC keyboard numbers them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlix {

// The character codes of the control keys: Ctrl with a letter gives the
// letter's place in the alphabet; Backspace, Tab, Enter and Esc have codes
// of their own among them.
namespace Key {
inline constexpr std::uint8_t CtrlA = 1;
inline constexpr std::uint8_t CtrlB = 2;
inline constexpr std::uint8_t CtrlC = 3;
inline constexpr std::uint8_t CtrlD = 4;
inline constexpr std::uint8_t CtrlE = 5;
inline constexpr std::uint8_t CtrlF = 6;
inline constexpr std::uint8_t CtrlG = 7;
inline constexpr std::uint8_t CtrlH = 8;
inline constexpr std::uint8_t CtrlI = 9;
inline constexpr std::uint8_t CtrlJ = 10;
inline constexpr std::uint8_t CtrlK = 11;
inline constexpr std::uint8_t CtrlL = 12;
inline constexpr std::uint8_t CtrlM = 13;
inline constexpr std::uint8_t CtrlN = 14;
inline constexpr std::uint8_t CtrlO = 15;
inline constexpr std::uint8_t CtrlP = 16;
inline constexpr std::uint8_t CtrlQ = 17;
inline constexpr std::uint8_t CtrlR = 18;
inline constexpr std::uint8_t CtrlS = 19;
inline constexpr std::uint8_t CtrlT = 20;
inline constexpr std::uint8_t CtrlU = 21;
inline constexpr std::uint8_t CtrlV = 22;
inline constexpr std::uint8_t CtrlW = 23;
inline constexpr std::uint8_t CtrlX = 24;
inline constexpr std::uint8_t CtrlY = 25;
inline constexpr std::uint8_t CtrlZ = 26;
inline constexpr std::uint8_t Backspace = CtrlH;
inline constexpr std::uint8_t Tab = CtrlI;
inline constexpr std::uint8_t CtrlEnter = CtrlJ;  // a line feed
inline constexpr std::uint8_t Enter = CtrlM;      // a carriage return
inline constexpr std::uint8_t Esc = 27;
inline constexpr std::uint8_t Space = 32;
inline constexpr std::uint8_t Del = 127;  // what many terminals send for Backspace

// Ctrl with a letter (either case).
constexpr std::uint8_t Ctrl(char letter) {
  return static_cast<std::uint8_t>((letter >= 'a' ? letter - 'a' : letter - 'A') + CtrlA);
}
}  // namespace Key

// The scan codes of the extended keys.
namespace Scan {
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PgUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PgDn = 81;
inline constexpr std::uint8_t Ins = 82;
inline constexpr std::uint8_t Del = 83;
inline constexpr std::uint8_t ShiftF1 = 84;
inline constexpr std::uint8_t CtrlF1 = 94;
inline constexpr std::uint8_t AltF1 = 104;
inline constexpr std::uint8_t AltF10 = 113;
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlEnd = 117;
inline constexpr std::uint8_t CtrlPgDn = 118;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t CtrlPgUp = 132;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;

// The function keys F1..F10, alone and with Shift, Ctrl or Alt: each group
// numbers its ten keys in a row.
constexpr std::uint8_t F(int n) { return static_cast<std::uint8_t>(F1 + n - 1); }
constexpr std::uint8_t ShiftF(int n) { return static_cast<std::uint8_t>(ShiftF1 + n - 1); }
constexpr std::uint8_t CtrlF(int n) { return static_cast<std::uint8_t>(CtrlF1 + n - 1); }
constexpr std::uint8_t AltF(int n) { return static_cast<std::uint8_t>(AltF1 + n - 1); }
static_assert(F(10) == F10 && AltF(10) == AltF10);

// Alt with a letter: the scan code of the letter's key, A..Z.
inline constexpr std::array<std::uint8_t, 26> AltLetters = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};
constexpr std::uint8_t Alt(char letter) {
  return AltLetters[static_cast<std::size_t>(letter >= 'a' ? letter - 'a' : letter - 'A')];
}
}  // namespace Scan

}  // namespace vorlix
