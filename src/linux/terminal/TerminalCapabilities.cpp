// TerminalCapabilities: reads the sequences of a terminal type from its
// terminfo entry through unibilium.
#include "linux/terminal/TerminalCapabilities.h"

extern "C" {  // the header declares C functions without saying so
#include <unibilium.h>
}

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "linux/terminal/TerminalSequences.h"

namespace vorlix {
namespace {

// A terminfo string run with up to two numbers; empty for no string.
std::string Run(const char* form, int first = 0, int second = 0) {
  if (form == nullptr) return {};
  unibi_var_t params[9] = {};
  params[0] = unibi_var_from_num(first);
  params[1] = unibi_var_from_num(second);
  std::array<char, 256> buffer{};
  const std::size_t n = unibi_run(form, params, buffer.data(), buffer.size());
  return std::string(buffer.data(), std::min(n, buffer.size()));
}

// The fixed form where the entry's string contains it, the entry's string
// where it does not, nothing where the entry has none.
std::string Pick(const std::string& entry, std::string_view fixed) {
  if (entry.empty()) return {};
  if (entry.find(fixed) != std::string::npos) return std::string(fixed);
  return entry;
}

// An extended string capability (such as Ss) by name; nullptr when absent.
const char* ExtendedString(const unibi_term* entry, const char* name) {
  for (std::size_t i = 0; i < unibi_count_ext_str(entry); ++i) {
    const char* found = unibi_get_ext_str_name(entry, i);
    if (found != nullptr && std::strcmp(found, name) == 0) return unibi_get_ext_str(entry, i);
  }
  return nullptr;
}

std::string FixedScrollRegion(int top, int bottom) {
  std::string s(terminal::Csi);
  s += std::to_string(top);
  s += ';';
  s += std::to_string(bottom);
  s += terminal::SetScrollRegion;
  return s;
}

TerminalCapabilities FromEntry(const unibi_term* entry) {
  TerminalCapabilities caps;
  const char* shape = ExtendedString(entry, "Ss");
  if (shape != nullptr) {
    caps.cursorUnderline = Pick(Run(shape, 4), terminal::CursorUnderline);
    caps.cursorBlock = Pick(Run(shape, 2), terminal::CursorBlock);
    // Se gives the terminal's own shape back, which a shape of 0 is in
    // the fixed form.
    const std::string reset = Run(ExtendedString(entry, "Se"));
    const bool fixedForm = !reset.empty() && Run(shape, 0) == terminal::CursorDefault;
    caps.cursorDefault = fixedForm ? std::string(terminal::CursorDefault) : reset;
  }
  const char* normal = unibi_get_str(entry, unibi_cursor_normal);
  if (normal == nullptr) normal = unibi_get_str(entry, unibi_cursor_visible);
  caps.cursorShown = Pick(Run(normal), terminal::CursorShown);
  caps.cursorHidden = Pick(Run(unibi_get_str(entry, unibi_cursor_invisible)), terminal::CursorHidden);
  const std::string on = Pick(Run(unibi_get_str(entry, unibi_enter_am_mode)), terminal::AutowrapOn);
  const std::string off = Pick(Run(unibi_get_str(entry, unibi_exit_am_mode)), terminal::AutowrapOff);
  if (!on.empty() && !off.empty()) {
    caps.autowrapOn = on;
    caps.autowrapOff = off;
  }
  caps.keypadOff = Pick(Run(unibi_get_str(entry, unibi_keypad_local)), terminal::KeypadReset);
  const char* region = unibi_get_str(entry, unibi_change_scroll_region);
  caps.scrollRegion = region != nullptr;
  // csr counts rows from 0.
  if (region != nullptr && Run(region, 1, 9) != FixedScrollRegion(2, 10)) caps.scrollRegionForm = region;
  caps.brightColours = unibi_get_num(entry, unibi_max_colors) >= 16;
  caps.wrapScrollsAtEnd =
      unibi_get_bool(entry, unibi_auto_right_margin) > 0 && unibi_get_bool(entry, unibi_eat_newline_glitch) <= 0;
  return caps;
}

}  // namespace

TerminalCapabilities TerminalCapabilities::Fallback() {
  TerminalCapabilities caps;
  caps.cursorUnderline = terminal::CursorUnderline;
  caps.cursorBlock = terminal::CursorBlock;
  caps.cursorDefault = terminal::CursorDefault;
  caps.cursorShown = terminal::CursorShown;
  caps.cursorHidden = terminal::CursorHidden;
  caps.autowrapOn = terminal::AutowrapOn;
  caps.autowrapOff = terminal::AutowrapOff;
  caps.keypadOff = terminal::KeypadReset;
  return caps;
}

TerminalCapabilities TerminalCapabilities::Of(const std::optional<std::string>& term) {
  if (!term || term->empty()) return Fallback();
  unibi_term* entry = unibi_from_term(term->c_str());
  if (entry == nullptr) return Fallback();
  TerminalCapabilities caps = FromEntry(entry);
  unibi_destroy(entry);
  return caps;
}

std::string TerminalCapabilities::ScrollRegion(int top, int bottom) const {
  if (!scrollRegion) return {};
  if (scrollRegionForm.empty()) return FixedScrollRegion(top, bottom);
  return Run(scrollRegionForm.c_str(), top - 1, bottom - 1);
}

std::string TerminalCapabilities::FullScrollRegion(int rows) const {
  if (!scrollRegion) return {};
  if (scrollRegionForm.empty()) return std::string(terminal::ResetScrollRegion);
  return ScrollRegion(1, rows);
}

}  // namespace vorlix
