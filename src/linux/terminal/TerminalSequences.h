// TerminalSequences: the control sequences that the terminal front-end and
// its renderer write, by name. Sequences with numbers in them are the CSI
// prefix, the numbers and the final character, written where they are made.
#pragma once

#include <string_view>

namespace vorlix::terminal {

inline constexpr std::string_view Csi = "\x1b[";  // the prefix of a control sequence
inline constexpr std::string_view Bell = "\a";
inline constexpr std::string_view LineEnd = "\r\n";

// Final characters of the sequences made with numbers.
inline constexpr char CursorTo = 'H';        // CSI row ; column H
inline constexpr char CursorToColumn = 'G';  // CSI column G
inline constexpr char CursorForward = 'C';   // CSI n C
inline constexpr char CursorBack = 'D';      // CSI n D
inline constexpr char SetScrollRegion = 'r';  // CSI top ; bottom r
inline constexpr char SetAttributes = 'm';   // CSI codes m (SGR)

// Index: a line feed that scrolls at the region's bottom, without a
// carriage return.
inline constexpr std::string_view Index = "\x1b" "D";
inline constexpr std::string_view ResetScrollRegion = "\x1b[r";
inline constexpr std::string_view ResetAttributes = "\x1b[0m";
inline constexpr std::string_view EraseToLineEnd = "\x1b[K";  // the cursor stays
inline constexpr std::string_view EraseBelow = "\x1b[J";      // to the screen's end
inline constexpr std::string_view AutowrapOff = "\x1b[?7l";
inline constexpr std::string_view AutowrapOn = "\x1b[?7h";
inline constexpr std::string_view CursorHidden = "\x1b[?25l";
inline constexpr std::string_view CursorShown = "\x1b[?25h";
inline constexpr std::string_view CursorUnderline = "\x1b[4 q";  // steady underline
inline constexpr std::string_view CursorBlock = "\x1b[2 q";      // steady block
inline constexpr std::string_view CursorDefault = "\x1b[0 q";    // the terminal's own
// The keypad and cursor keys back from application mode.
inline constexpr std::string_view KeypadReset = "\x1b[?1l\x1b>";
// Bracketed paste: the terminal sends a paste between CSI 200 ~ and CSI 201 ~.
inline constexpr std::string_view BracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view BracketedPasteOff = "\x1b[?2004l";
// The terminal answers with the cursor position: CSI row ; column R.
inline constexpr std::string_view AskCursorPosition = "\x1b[6n";

}  // namespace vorlix::terminal
