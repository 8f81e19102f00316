// TerminalCodeset: line-drawing characters and iconv conversion for a
// terminal whose codeset is not UTF-8.
#include "linux/terminal/TerminalCodeset.h"

#include <langinfo.h>

extern "C" {  // the header declares C functions without saying so
#include <unibilium.h>
}

#include <algorithm>
#include <cctype>
#include <clocale>
#include <locale.h>

namespace vorlix {
namespace {

// The line-drawing character (as terminfo's acsc names them) of a frame
// character, and the ASCII character drawn without the set; 0 for others.
struct Frame {
  char acs;
  char ascii;
};

// Single, double and mixed lines share one entry because the set has only one weight of line: both
// U+2500 and U+2550 give 'q', or '-' without the set.
Frame FrameOf(char32_t cp) {
  switch (cp) {
    case U'─': case U'═': return {'q', '-'};
    case U'│': case U'║': return {'x', '|'};
    case U'┌': case U'╒': case U'╓': case U'╔': return {'l', '+'};
    case U'┐': case U'╕': case U'╖': case U'╗': return {'k', '+'};
    case U'└': case U'╘': case U'╙': case U'╚': return {'m', '+'};
    case U'┘': case U'╛': case U'╜': case U'╝': return {'j', '+'};
    case U'├': case U'╞': case U'╟': case U'╠': return {'t', '+'};
    case U'┤': case U'╡': case U'╢': case U'╣': return {'u', '+'};
    case U'┬': case U'╤': case U'╥': case U'╦': return {'w', '+'};
    case U'┴': case U'╧': case U'╨': case U'╩': return {'v', '+'};
    case U'┼': case U'╪': case U'╫': case U'╬': return {'n', '+'};
    case U'░': case U'▒': case U'▓': return {'a', '#'};
    case U'█': case U'▄': case U'▀': case U'▌': case U'▐': return {'0', '#'};
    default: return {0, 0};
  }
}

// Takes one whole character. The lead byte picks the length, and the size checks keep the reads
// inside the view. For example E2 94 80 gives 0x2000 | 0x500 | 0 = U+2500.
char32_t DecodeUtf8(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (b(0) < 0x80) return b(0);
  if (b(0) < 0xE0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (b(0) < 0xF0 && s.size() >= 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if (s.size() >= 4) return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  return 0;
}

bool IsC1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

}  // namespace

TerminalCodeset::TerminalCodeset(const std::string& codeset, const std::optional<std::string>& term) {
  // If iconv lacks the codeset this is (iconv_t)-1, and Append then writes `?` for what is neither
  // ASCII nor a frame character.
  convert_ = ::iconv_open(codeset.c_str(), "UTF-8");
  unibi_term* entry = term && !term->empty() ? unibi_from_term(term->c_str()) : nullptr;
  // acs_ stays all zero here, so frame characters come out in their ASCII form.
  if (entry == nullptr) return;
  const char* acsc = unibi_get_str(entry, unibi_acs_chars);
  const char* on = unibi_get_str(entry, unibi_enter_alt_charset_mode);
  const char* off = unibi_get_str(entry, unibi_exit_alt_charset_mode);
  // All three strings are needed: a table without the sequences that enter and leave the set could
  // not be used.
  if (acsc != nullptr && on != nullptr && off != nullptr) {
    if (const char* ready = unibi_get_str(entry, unibi_ena_acs)) enacs_ = ready;
    smacs_ = on;
    rmacs_ = off;
    // acsc is a list of pairs, the standard name and then this terminal's own character for it. An
    // odd last character is ignored.
    for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2) {
      const auto name = static_cast<unsigned char>(p[0]);
      const auto shown = static_cast<unsigned char>(p[1]);
      // The bound keeps the index inside acs_. A C1 character leaves its slot 0, which means the
      // ASCII form.
      if (name < 128 && !IsC1(shown)) acs_[name] = static_cast<char>(shown);
    }
  }
  // The strings belong to the entry, so it is freed only after they have been copied into the
  // members.
  unibi_destroy(entry);
}

TerminalCodeset::~TerminalCodeset() {
  if (convert_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(convert_);
}

std::string TerminalCodeset::LocaleCodeset() {
  // The environment's locale, read without changing the program's own.
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  // newlocale fails when the environment names a locale that is not installed.
  if (locale == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";  // the C locale's
  const char* codeset = ::nl_langinfo_l(CODESET, locale);
  // Copied before freelocale, since the text may belong to the locale.
  std::string name = codeset != nullptr ? codeset : "";
  ::freelocale(locale);
  return name;
}

// Case, hyphens and underscores are ignored, so "UTF-8" and "utf8" both match.
bool TerminalCodeset::IsUtf8(std::string_view codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf8";
}

void TerminalCodeset::EndLineDrawing(std::string& out) {
  if (!lineDrawing_) return;
  out += rmacs_;
  lineDrawing_ = false;
}

// The line-drawing state lasts from call to call, so a run of frame characters is entered once and
// left at the first other character.
void TerminalCodeset::Append(std::string& out, std::string_view utf8, int columns) {
  const char32_t cp = DecodeUtf8(utf8);
  const Frame frame = FrameOf(cp);
  if (frame.acs != 0) {
    const char shown = acs_[static_cast<unsigned char>(frame.acs)];
    if (shown != 0) {
      if (!lineDrawing_) out += smacs_;
      lineDrawing_ = true;
      out += shown;
      return;
    }
    // Inside the set a '+' could show as some other glyph, so the set is left first.
    EndLineDrawing(out);
    out += frame.ascii;
    return;
  }
  EndLineDrawing(out);
  if (cp < 0x80 && !utf8.empty()) {
    out += utf8;
    return;
  }
  std::string converted;
  if (convert_ != reinterpret_cast<iconv_t>(-1)) {
    // A result too long for the buffer makes iconv fail, and the character becomes `?`.
    char buffer[16];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    ::iconv(convert_, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(convert_, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) && inLeft == 0) {
      // The shift back is written after the character and moves `end`, so the copy below takes
      // both.
      char* end = to;
      std::size_t endLeft = toLeft;
      ::iconv(convert_, nullptr, nullptr, &end, &endLeft);  // a stateful codeset's shift back
      converted.assign(buffer, end);
    }
  }
  // One C1 byte rejects the whole result: in windows-1252 the euro sign is 0x80, so it is written
  // as `?`.
  const bool usable = !converted.empty() && std::none_of(converted.begin(), converted.end(), [](char c) {
    return IsC1(static_cast<unsigned char>(c));
  });
  // A character the codeset lacks shows as `?` in each of its columns, so
  // that the cursor stands where the renderer counts it.
  if (!usable) converted.assign(static_cast<std::size_t>(std::max(columns, 1)), '?');
  out += converted;
}

}  // namespace vorlix
