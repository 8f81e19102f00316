// The number of terminal cells a Unicode character takes, from a table of
// the combining and other zero-width characters and of the East Asian wide
// and emoji ranges. The table is the program's own, so that a width does
// not depend on the user's locale (a cron job runs without one) and the
// screen model lays a name out the same way on every machine.
#pragma once

namespace vorlix {

// 0 for a combining mark or another character without a cell of its own
// (format characters such as the zero-width joiner, variation selectors,
// direction controls), 2 for an East Asian wide or fullwidth character and
// an emoji shown as one, 1 for every other character.
int CharacterWidth(char32_t codepoint);

// Whether a wide character's width is one that terminals have agreed on
// for long (the East Asian ranges); the width of an emoji varies with a
// terminal's age.
bool WidthIsSettled(char32_t codepoint);

}  // namespace vorlix
