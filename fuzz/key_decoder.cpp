// Fuzz target: the key decoder, for each input kind (terminal, pipe) and a
// few terminal types (unset, empty, unknown among them), in two ways:
// - any bytes, split into reads of any length, with waits that run out in
//   between: every key must be one the keyboard layer knows, and nothing may
//   be held once the last wait has run out;
// - a random run of known keys and malformed sequences, split the same way:
//   the keys that come out must be exactly the keys that went in. From a
//   pipe an Esc is Esc and the byte after it a key of its own unless a key
//   sequence the decoder knows follows, and any other sequence is Esc: the
//   run then holds only what a pipe gives as a terminal does, and an Esc
//   before a key of its own.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/keyboard/KeyCodes.h"
#include "linux/terminal/KeyDecoder.h"

namespace {

using vorlix::KeyDecoder;
using vorlix::KeyPress;
namespace Key = vorlix::Key;
namespace Scan = vorlix::Scan;

void Fail(const char* what) {
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

// The extended keys of the keyboard layer (0 and the scan code).
const std::set<int>& ScanCodes() {
  static const std::set<int> codes = [] {
    std::set<int> s = {Scan::ShiftTab, Scan::Home,     Scan::Up,        Scan::PgUp,    Scan::Left,
                       Scan::Right,    Scan::End,      Scan::Down,      Scan::PgDn,    Scan::Ins,
                       Scan::Del,      Scan::CtrlLeft, Scan::CtrlRight, Scan::CtrlEnd, Scan::CtrlPgDn,
                       Scan::CtrlHome, Scan::CtrlPgUp, Scan::F11,       Scan::F12};
    for (int n = 1; n <= 10; ++n) s.insert({Scan::F(n), Scan::ShiftF(n), Scan::CtrlF(n), Scan::AltF(n)});
    for (std::uint8_t alt : Scan::AltLetters) s.insert(alt);
    return s;
  }();
  return codes;
}

bool Known(KeyPress key, KeyDecoder::Input input) {
  if (key.ch != 0) return key.scan == 0 && (key.ch != Key::CtrlJ || input == KeyDecoder::Input::Terminal);
  return ScanCodes().count(key.scan) == 1;
}

void TakeAll(KeyDecoder& decoder, std::vector<KeyPress>& keys) {
  while (decoder.HasKey()) keys.push_back(decoder.Take());
}

struct Token {
  std::string bytes;
  std::vector<KeyPress> keys;  // as from a terminal; a line feed is no key from a pipe
  bool pipeAlike = true;       // a pipe gives the same keys
};

KeyPress Ch(std::uint8_t c) { return KeyPress{c, 0}; }
KeyPress Ext(std::uint8_t s) { return KeyPress{0, s}; }

// Keys that decode the same for every terminal type used here.
const std::vector<Token>& Tokens() {
  static const std::vector<Token> tokens = {
      {"\r", {Ch(Key::Enter)}}, {"\t", {Ch(Key::Tab)}}, {"\x7f", {Ch(Key::Backspace)}},
      {"\x08", {Ch(Key::Backspace)}}, {"\n", {Ch(Key::CtrlJ)}}, {"\x01", {Ch(Key::CtrlA)}},
      {"\x11", {Ch(Key::CtrlQ)}}, {"\x1a", {Ch(Key::CtrlZ)}}, {"\x1bq", {Ext(Scan::Alt('q'))}, false},
      {"\x1bm", {Ext(Scan::Alt('m'))}, false}, {"\xc3\xa4", {Ch(132)}}, {"\xe2\x95\x90", {Ch(205)}},
      {"\xe2\x82\xac", {}},
      {"\x1b[Z", {Ext(Scan::ShiftTab)}}, {"\x1b[A", {Ext(Scan::Up)}}, {"\x1bOB", {Ext(Scan::Down)}},
      {"\x1b[1;5D", {Ext(Scan::CtrlLeft)}}, {"\x1b[1;5F", {Ext(Scan::CtrlEnd)}}, {"\x1b[5;5~", {Ext(Scan::CtrlPgUp)}},
      {"\x1b[3~", {Ext(Scan::Del)}}, {"\x1bOP", {Ext(Scan::F1)}}, {"\x1b[21~", {Ext(Scan::F10)}},
      {"\x1b[24~", {Ext(Scan::F12)}}, {"\x1b[1;2P", {Ext(Scan::ShiftF1)}}, {"\x1b[15;5~", {Ext(Scan::CtrlF(5))}},
      {"\x1b[1;3S", {Ext(Scan::AltF(4))}}, {"\x9b" "A", {Ext(Scan::Up)}, false}, {"\x1b[M !!", {}, false},
      {"\x1b[?5;1R", {}, false}, {"\x1b]0;t\x07", {}, false}, {"\x1bP1$r\x1b\\", {}, false},
      {"\x1b\x1b[\"Z", {}, false},
  };
  return tokens;
}

// What only a pipe gives: an Esc before a byte that begins no sequence is
// Esc, and that byte a key of its own.
const std::vector<Token>& PipeTokens() {
  static const std::vector<Token> tokens = {
      {"\x1bq", {Ch(Key::Esc), Ch('q')}},
      {"\x1b\r", {Ch(Key::Esc), Ch(Key::Enter)}},
      {"\x1b\n", {Ch(Key::Esc)}},
      {"\x1b.", {Ch(Key::Esc), Ch('.')}},
  };
  return tokens;
}

// A CSI sequence with a private marker or an intermediate byte: never a key.
std::string MalformedCsi(FuzzedDataProvider& data) {
  std::string s = data.ConsumeBool() ? "\x1b[" : "\x9b";
  const bool marker = data.ConsumeBool();
  if (marker) s += static_cast<char>(data.ConsumeIntegralInRange<int>('<', '?'));
  const int n = data.ConsumeIntegralInRange<int>(0, 6);
  for (int i = 0; i < n; ++i) s += static_cast<char>(data.ConsumeIntegralInRange<int>(0x30, 0x3B));
  if (!marker || data.ConsumeBool()) s += static_cast<char>(data.ConsumeIntegralInRange<int>(0x20, 0x2F));
  s += static_cast<char>(data.ConsumeIntegralInRange<int>(0x40, 0x7E));
  return s;
}

std::optional<std::string> TermOf(int choice) {
  switch (choice) {
    case 0: return std::nullopt;
    case 1: return std::string();
    case 2: return std::string("xterm");
    case 3: return std::string("linux");
    case 4: return std::string("vt100");
    default: return std::string("no-such-terminal");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool modelled = data.ConsumeBool();
  const auto input = data.ConsumeBool() ? KeyDecoder::Input::Terminal : KeyDecoder::Input::Pipe;
  KeyDecoder decoder(TermOf(data.ConsumeIntegralInRange<int>(0, 5)), input);
  std::vector<KeyPress> keys;

  if (!modelled) {
    while (data.remaining_bytes() > 0) {
      const std::string chunk = data.ConsumeBytesAsString(data.ConsumeIntegralInRange<std::size_t>(0, 300));
      decoder.Push(chunk);
      if (data.ConsumeBool()) decoder.Force();  // the wait ran out
      TakeAll(decoder, keys);
    }
    decoder.Force();
    TakeAll(decoder, keys);
    if (decoder.Holding()) Fail("bytes held after the wait ran out");
    for (KeyPress key : keys)
      if (!Known(key, input)) Fail("a key the keyboard layer does not know");
    decoder.Force();
    if (decoder.HasKey()) Fail("a key appeared after everything was taken");
    return 0;
  }

  // Known keys and malformed sequences, and the keys they must give.
  std::string stream;
  std::vector<std::size_t> boundaries;
  std::vector<KeyPress> expected;
  const int count = data.ConsumeIntegralInRange<int>(0, 40);
  for (int i = 0; i < count && data.remaining_bytes() > 0; ++i) {
    const bool pipe = input == KeyDecoder::Input::Pipe;
    const int kind = data.ConsumeIntegralInRange<int>(0, 2);
    if (kind == 0) {
      const char c = static_cast<char>(data.ConsumeIntegralInRange<int>(0x20, 0x7E));
      stream += c;
      expected.push_back(Ch(static_cast<unsigned char>(c)));
    } else if (kind == 1 || pipe) {
      const std::vector<Token>& from = pipe && kind == 2 ? PipeTokens() : Tokens();
      const Token& t = from[data.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
      if (pipe && !t.pipeAlike) continue;
      stream += t.bytes;
      for (KeyPress k : t.keys)
        if (k.ch != 10 || !pipe) expected.push_back(k);
    } else {
      stream += MalformedCsi(data);
    }
    boundaries.push_back(stream.size());
  }
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t n = std::min(stream.size() - at, data.ConsumeIntegralInRange<std::size_t>(1, 16));
    decoder.Push(std::string_view(stream).substr(at, n));
    at += n;
    // A wait that runs out between two keys changes nothing.
    bool between = false;
    for (std::size_t b : boundaries) between = between || b == at;
    if (between && data.ConsumeBool()) decoder.Force();
    TakeAll(decoder, keys);
  }
  decoder.Force();
  TakeAll(decoder, keys);
  if (decoder.Holding()) Fail("bytes held after the wait ran out");
  if (keys.size() != expected.size()) Fail("not the keys that went in (count)");
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].ch != expected[i].ch || keys[i].scan != expected[i].scan) Fail("not the keys that went in");
  return 0;
}
