// KeyDecoder: libtermkey's keys translated into the program's key codes.
#include "linux/terminal/KeyDecoder.h"

#include <termkey.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "common/text/Cp437.h"

namespace vorlix {
namespace {

// How many bytes go to libtermkey at a time (its buffer holds 256).
constexpr std::size_t PushPiece = 64;

constexpr int Flags = TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_NOSTART | TERMKEY_FLAG_CONVERTKP;

constexpr KeyPress Char(int ch) { return KeyPress{static_cast<std::uint8_t>(ch), 0}; }
constexpr KeyPress Extended(std::uint8_t scan) { return KeyPress{0, scan}; }

// Terminal type names as terminfo files are named; anything else (a path,
// an empty name) is not looked up.
bool PlausibleTermName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '+' || c == '-';
  });
}

struct HookState {
  bool entrySeen = false;
  std::vector<std::string> loaded;  // the key strings handed on, in order
};

// Called for every terminfo string that libtermkey reads. It records whether
// the entry gave any key at all (an unknown type gives none), and hides
// these keys:
// - F13 and above: xterm's terminfo names the shifted and controlled
//   function keys that way; without them those sequences decode as
//   Shift-F1, Ctrl-F1 and so on;
// - keys that are a single control byte (the linux console calls Ctrl-Z
//   "suspend", vt100 calls 0x08 Backspace): the control codes then decode
//   the same on every terminal type;
// - keys with bytes above 127: such a key could end inside what the escape
//   filter reads as a UTF-8 character, and the two would no longer agree on
//   where the next key begins;
// - keys that begin with a printable character or a line feed: a typed
//   character is always that character (and the decoder can take such
//   bytes without the library);
// - a key whose string begins with one loaded before it, or is the
//   beginning of one: libtermkey aborts on the first kind (some entries,
//   such as att4426 and hp2392, have them) and drops the second.
const char* TerminfoHook(const char* name, const char* value, void* data) {
  auto* state = static_cast<HookState*>(data);
  if (value == nullptr) return nullptr;
  state->entrySeen = true;
  const std::string_view text(value);
  if (text.empty()) return value;
  const auto first = static_cast<unsigned char>(text[0]);
  if ((first < 0x20 || first == 0x7f) && text.size() == 1) return nullptr;
  if ((first >= 0x20 && first < 0x7f) || first == '\n') return nullptr;
  if (name != nullptr && std::strncmp(name, "key_f", 5) == 0) {
    const char* digits = name + 5;
    if (*digits != '\0' && std::all_of(digits, digits + std::strlen(digits), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::atoi(digits) >= 13)
      return nullptr;
  }
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return nullptr;
  for (const std::string& earlier : state->loaded)
    if (earlier.starts_with(text) || text.starts_with(earlier)) return nullptr;
  state->loaded.emplace_back(text);
  return value;
}

bool IsLetter(long cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }

// A typed character: its code page 437 code, when the code page has it and
// it is not one of the control codes.
std::optional<KeyPress> Typed(long cp) {
  if (cp < 32 || cp > 0x10FFFF) return std::nullopt;
  const int code = UnicodeToCp437(static_cast<char32_t>(cp));
  if (code < 32) return std::nullopt;
  return Char(code);
}

std::optional<KeyPress> UnicodeKey(long cp, int mods, KeyDecoder::Input input) {
  mods &= ~TERMKEY_KEYMOD_SHIFT;  // a shifted character is the character itself
  if (mods == 0) return Typed(cp);
  if (mods == TERMKEY_KEYMOD_CTRL) {
    // The C0 codes: Ctrl-A..Ctrl-Z 1..26, Ctrl-\ ] ^ _ 28..31. Ctrl-Space
    // (the byte 0) would read as the start of an extended key: no key.
    int code = 0;
    if (IsLetter(cp)) code = Key::Ctrl(static_cast<char>(cp));
    else if (cp >= 0x5B && cp <= 0x5F) code = static_cast<int>(cp) - 0x40;
    if (code == 0) return std::nullopt;
    if (code == Key::CtrlJ && input == KeyDecoder::Input::Pipe) return std::nullopt;  // a line feed
    return Char(code);
  }
  if (mods == TERMKEY_KEYMOD_ALT && IsLetter(cp)) return Extended(Scan::Alt(static_cast<char>(cp)));
  return std::nullopt;
}

std::optional<KeyPress> FunctionKey(int number, int mods) {
  if (number >= 1 && number <= 10) {
    switch (mods) {
      case 0: return Extended(Scan::F(number));
      case TERMKEY_KEYMOD_SHIFT: return Extended(Scan::ShiftF(number));
      case TERMKEY_KEYMOD_CTRL: return Extended(Scan::CtrlF(number));
      case TERMKEY_KEYMOD_ALT: return Extended(Scan::AltF(number));
      default: return std::nullopt;
    }
  }
  if (mods != 0) return std::nullopt;
  if (number == 11) return Extended(Scan::F11);
  if (number == 12) return Extended(Scan::F12);
  return std::nullopt;
}

// The cursor and editing keys: plain (Shift gives the same code, as on the
// PC keyboard) and with Ctrl where the PC keyboard has a code for it.
std::optional<KeyPress> MovementKey(std::uint8_t plain, std::uint8_t ctrl, int mods) {
  mods &= ~TERMKEY_KEYMOD_SHIFT;
  if (mods == 0) return Extended(plain);
  if (mods == TERMKEY_KEYMOD_CTRL && ctrl != 0) return Extended(ctrl);
  return std::nullopt;
}

std::optional<KeyPress> SymbolKey(TermKeySym sym, int mods) {
  const int unshifted = mods & ~TERMKEY_KEYMOD_SHIFT;
  switch (sym) {
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL:  // 0x7f where the terminal type calls it Delete
      return unshifted == 0 ? std::optional(Char(Key::Backspace)) : std::nullopt;
    case TERMKEY_SYM_TAB:
      if (mods == 0) return Char(Key::Tab);
      if (mods == TERMKEY_KEYMOD_SHIFT) return Extended(Scan::ShiftTab);
      return std::nullopt;
    case TERMKEY_SYM_ENTER:
    case TERMKEY_SYM_KPENTER:
      return unshifted == 0 ? std::optional(Char(Key::Enter)) : std::nullopt;
    case TERMKEY_SYM_ESCAPE:
      return Char(Key::Esc);
    case TERMKEY_SYM_SPACE:
      return unshifted == 0 ? std::optional(Char(Key::Space)) : std::nullopt;
    case TERMKEY_SYM_UP: return MovementKey(Scan::Up, 0, mods);
    case TERMKEY_SYM_DOWN: return MovementKey(Scan::Down, 0, mods);
    case TERMKEY_SYM_LEFT: return MovementKey(Scan::Left, Scan::CtrlLeft, mods);
    case TERMKEY_SYM_RIGHT: return MovementKey(Scan::Right, Scan::CtrlRight, mods);
    case TERMKEY_SYM_HOME:
    case TERMKEY_SYM_FIND:  // ESC [ 1 ~ on xterm and the VT220 family
      return MovementKey(Scan::Home, Scan::CtrlHome, mods);
    case TERMKEY_SYM_END:
    case TERMKEY_SYM_SELECT:  // ESC [ 4 ~
      return MovementKey(Scan::End, Scan::CtrlEnd, mods);
    case TERMKEY_SYM_PAGEUP: return MovementKey(Scan::PgUp, Scan::CtrlPgUp, mods);
    case TERMKEY_SYM_PAGEDOWN: return MovementKey(Scan::PgDn, Scan::CtrlPgDn, mods);
    case TERMKEY_SYM_INSERT: return MovementKey(Scan::Ins, 0, mods);
    case TERMKEY_SYM_DELETE: return MovementKey(Scan::Del, 0, mods);
    default:
      break;
  }
  if (unshifted != 0) return std::nullopt;
  // Keypad keys that the terminal type leaves unconverted.
  if (sym >= TERMKEY_SYM_KP0 && sym <= TERMKEY_SYM_KP9) return Char('0' + (sym - TERMKEY_SYM_KP0));
  switch (sym) {
    case TERMKEY_SYM_KPPLUS: return Char('+');
    case TERMKEY_SYM_KPMINUS: return Char('-');
    case TERMKEY_SYM_KPMULT: return Char('*');
    case TERMKEY_SYM_KPDIV: return Char('/');
    case TERMKEY_SYM_KPCOMMA: return Char(',');
    case TERMKEY_SYM_KPPERIOD: return Char('.');
    case TERMKEY_SYM_KPEQUALS: return Char('=');
    default: return std::nullopt;
  }
}

// An enumeration field that libtermkey filled in, read as the number it
// holds: a value outside the enumeration (which only a sequence decoded
// wrongly could leave) then gives no key rather than undefined behaviour.
template <typename Enum>
int RawValue(const Enum& field) {
  static_assert(sizeof(Enum) == sizeof(int));
  int value = 0;
  std::memcpy(&value, &field, sizeof value);
  return value;
}

// Appends the key (none, one, or for a doubled Esc two) that a decoded key gives.
void Translate(const TermKeyKey& key, KeyDecoder::Input input, std::deque<KeyPress>& keys) {
  std::optional<KeyPress> press;
  switch (RawValue(key.type)) {
    case TERMKEY_TYPE_UNICODE:
      press = UnicodeKey(key.code.codepoint, key.modifiers, input);
      break;
    case TERMKEY_TYPE_FUNCTION:
      press = FunctionKey(key.code.number, key.modifiers);
      break;
    case TERMKEY_TYPE_KEYSYM: {
      const int sym = RawValue(key.code.sym);
      if (sym <= TERMKEY_SYM_UNKNOWN || sym >= TERMKEY_N_SYMS) break;
      // Esc pressed twice within the wait time arrives as Alt-Esc.
      if (sym == TERMKEY_SYM_ESCAPE && key.modifiers == TERMKEY_KEYMOD_ALT) keys.push_back(Char(Key::Esc));
      press = SymbolKey(static_cast<TermKeySym>(sym), key.modifiers);
      break;
    }
    default:
      // Mouse reports, cursor position answers, mode reports, strings and
      // unknown sequences are no keys.
      break;
  }
  if (press) keys.push_back(*press);
}

}  // namespace

void KeyDecoder::TermKeyDeleter::operator()(TermKey* tk) const { termkey_destroy(tk); }

KeyDecoder::KeyDecoder(const std::optional<std::string>& term, Input input)
    : term_(term), filter_(input == Input::Pipe), input_(input) {}

KeyDecoder::~KeyDecoder() = default;

void KeyDecoder::EnsureOpen() {
  if (opened_) return;
  opened_ = true;
  // The terminal's own type when its terminfo entry can be read; otherwise a
  // type that knows the common xterm sequences; and if even its entry is
  // missing, libtermkey's built-in decoding of the ANSI sequences alone.
  if (term_ && PlausibleTermName(*term_) && Open(*term_, true)) return;
  if (Open(FallbackTerm, true)) return;
  Open("", false);
}

const std::string& KeyDecoder::TerminalType() {
  EnsureOpen();
  return termType_;
}

bool KeyDecoder::IsPlain(unsigned char byte) const {
  return (byte >= 0x20 && byte < 0x7f) || (byte == '\n' && input_ == Input::Pipe);
}

bool KeyDecoder::Open(const std::string& term, bool requireEntry) {
  HookState state;
  TermKey* raw = termkey_new_abstract(term.c_str(), Flags);
  if (raw == nullptr) return false;
  std::unique_ptr<TermKey, TermKeyDeleter> tk(raw);
  termkey_hook_terminfo_getstr(raw, &TerminfoHook, &state);
  const bool started = termkey_start(raw) != 0;
  // The entry is read during the start only; the hook's state ends here.
  termkey_hook_terminfo_getstr(raw, nullptr, nullptr);
  if (!started || (requireEntry && !state.entrySeen)) return false;
  tk_ = std::move(tk);
  termType_ = requireEntry ? term : std::string();
  waitTime_ = std::chrono::milliseconds(std::max(termkey_get_waittime(raw), 0));
  return true;
}

void KeyDecoder::Push(std::string_view bytes) {
  if (!opened_) {
    // Plain characters as libtermkey gives them: the character itself
    // (ASCII is code page 437 there), a line feed from a pipe no key.
    while (!bytes.empty() && IsPlain(static_cast<unsigned char>(bytes.front()))) {
      if (bytes.front() != '\n') keys_.push_back(Decoded{Char(static_cast<unsigned char>(bytes.front())), false});
      bytes.remove_prefix(1);
    }
    if (bytes.empty()) return;
    EnsureOpen();
  }
  if (!tk_) {
    DecodeWithoutLibrary(bytes);
    return;
  }
  EscapeFilter::Output passed;
  filter_.Pass(bytes, passed);
  Feed(passed);
}

void KeyDecoder::Feed(const EscapeFilter::Output& passed) {
  using Mark = EscapeFilter::Mark;
  const std::string_view bytes(passed.bytes);
  std::size_t from = 0;
  for (const EscapeFilter::Break& at : passed.breaks) {
    // Everything before a place is decoded by then, so the keys that come
    // now are those of the bytes since the last place.
    const std::size_t before = keys_.size();
    const std::size_t libraryBefore = libraryKeys_;
    FeedBytes(bytes.substr(from, at.at - from));
    ForceLibrary();
    from = at.at;
    switch (at.mark) {
      case Mark::Force:
        break;
      case Mark::SequenceEnds:
        // One key of the program from one key of libtermkey, or Esc: a
        // sequence it does not know comes apart into Alt and characters.
        if (libraryKeys_ - libraryBefore != 1 || keys_.size() == before) {
          keys_.resize(before);
          keys_.push_back(Decoded{Char(Key::Esc), false});
        }
        break;
      case Mark::PasteBegins:
        pasting_ = true;
        break;
      case Mark::PasteEnds:
        pasting_ = false;
        break;
    }
  }
  FeedBytes(bytes.substr(from));
}

void KeyDecoder::Queue(const std::deque<KeyPress>& pressed) {
  ++libraryKeys_;
  if (pasting_ && !keepPastes_) return;
  for (KeyPress press : pressed) keys_.push_back(Decoded{press, pasting_});
}

void KeyDecoder::KeepPastes(bool keep) {
  keepPastes_ = keep;
  if (keep) return;
  std::erase_if(keys_, [](const Decoded& d) { return d.pasted; });
}

void KeyDecoder::FeedBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    // A little at a time, each taken in full before the next: libtermkey's
    // read position then stays in the lower half of its buffer, where the
    // buffer is never slid under a run of Esc being read.
    const std::string_view piece = bytes.substr(0, PushPiece);
    std::size_t taken = termkey_push_bytes(tk_.get(), piece.data(), piece.size());
    if (taken > piece.size()) taken = 0;  // an error: treat as a full buffer
    bytes.remove_prefix(taken);
    Drain();
    // The buffer is full of keys that wait for more: take them as they
    // stand and go on.
    if (taken == 0) {
      ForceLibrary();
      filter_.DecoderEmptied();
    }
  }
}

KeyPress KeyDecoder::Take() {
  const KeyPress key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void KeyDecoder::Drain() {
  TermKeyKey key;
  for (;;) {
    const TermKeyResult result = termkey_getkey(tk_.get(), &key);
    if (result == TERMKEY_RES_KEY) {
      std::deque<KeyPress> pressed;
      Translate(key, input_, pressed);
      Queue(pressed);
      continue;
    }
    holding_ = (result == TERMKEY_RES_AGAIN);
    return;
  }
}

void KeyDecoder::Force() {
  holding_ = false;
  // Nothing is ever held before libtermkey is set up.
  if (!tk_) return;
  EscapeFilter::Output released;
  filter_.Release(released);
  Feed(released);
  ForceLibrary();
  filter_.DecoderEmptied();
}

void KeyDecoder::ForceLibrary() {
  holding_ = false;
  TermKeyKey key;
  while (termkey_getkey_force(tk_.get(), &key) == TERMKEY_RES_KEY) {
    std::deque<KeyPress> pressed;
    Translate(key, input_, pressed);
    Queue(pressed);
  }
}

void KeyDecoder::DecodeWithoutLibrary(std::string_view bytes) {
  // Only when libtermkey could not be set up at all: the plain ASCII keys.
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == Key::CtrlJ) {
      if (input_ == Input::Terminal) keys_.push_back(Decoded{Char(Key::CtrlJ), false});
    } else if (b == Key::Del) {
      keys_.push_back(Decoded{Char(Key::Backspace), false});
    } else if (b >= 1 && b < 127) {
      keys_.push_back(Decoded{Char(b), false});
    }
  }
}

void KeyDecoder::Discard() {
  // A held sequence is decoded first, so that nothing of it is left to
  // join the next bytes.
  Force();
  keys_.clear();
  pasting_ = false;
}

}  // namespace vorlix
