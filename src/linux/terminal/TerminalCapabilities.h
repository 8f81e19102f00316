// TerminalCapabilities: the control sequences a terminal type has, taken
// from its terminfo entry, for the renderer and the front-end.
//
// Each sequence that the program has a fixed form for (TerminalSequences.h)
// is sent in that form where the entry's own string contains it, in the
// entry's form where it does not, and not at all where the entry lacks the
// capability. A terminal type without an entry (TERM unset, empty or
// unknown) gets the fixed forms throughout, as an xterm-like terminal would.
#pragma once

#include <optional>
#include <string>

namespace vorlix {

struct TerminalCapabilities {
  // Cursor shapes (Ss with 4 and 2, Se); empty: the shape is left alone.
  std::string cursorUnderline;
  std::string cursorBlock;
  std::string cursorDefault;
  // Cursor visibility (cnorm, or cvvis without it; civis).
  std::string cursorShown;
  std::string cursorHidden;
  // Autowrap (smam, rmam); both or neither.
  std::string autowrapOn;
  std::string autowrapOff;
  // The keypad back from application mode (rmkx).
  std::string keypadOff;
  // The scroll region (csr). Without it the renderer never sets a region.
  bool scrollRegion = true;
  // csr's own form, where it is not CSI top ; bottom r; empty otherwise.
  std::string scrollRegionForm;
  // Bright colours (SGR 90-97 and 100-107): entries of 16 colours or more.
  bool brightColours = true;
  // Writing the last column of the bottom row scrolls the screen (am
  // without xenl): then, unless autowrap can be turned off, that cell is
  // never drawn.
  bool wrapScrollsAtEnd = false;

  // The fixed forms: a terminal type without an entry.
  static TerminalCapabilities Fallback();
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
  // The entry of the terminal type; Fallback() without one.
  static TerminalCapabilities Of(const std::optional<std::string>& term);

  bool HasAutowrapControl() const { return !autowrapOn.empty() && !autowrapOff.empty(); }
  // The sequence that sets the scroll region to terminal rows top-bottom
  // (from 1); empty without csr.
  std::string ScrollRegion(int top, int bottom) const;
  // The sequence that sets the whole screen of `rows` rows as the region.
  std::string FullScrollRegion(int rows) const;
};

}  // namespace vorlix
