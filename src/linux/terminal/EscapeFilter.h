// EscapeFilter: stands between the input bytes and libtermkey, and lets only
// those escape sequences through that libtermkey 0.22 decodes safely.
//
// libtermkey's parser of CSI sequences (ESC [ or the byte 0x9B, parameter
// bytes, a final byte 0x40-0x7F) goes wrong on some of them:
// - a private marker (< = > ?) or an intermediate byte (0x20-0x2F) is kept in
//   the upper bits of the command, and the handlers of the cursor and
//   function keys (finals A-F, H, P-S, Z) index their 64-entry table with
//   the whole command: a read far out of bounds, which crashes or yields a
//   key of no known type;
// - a 17th parameter is written past the end of its 16-entry array;
// - "CSI ~" and "CSI u" without parameters, and "CSI 27 ; m ~" with fewer
//   than three, read parameters that were never set, and an empty or huge
//   code point indexes its table of control keys out of bounds.
// So a CSI sequence goes through only when it is made of digits and ";"
// alone, at most MaxParameterBytes of them, with the parameters its final
// byte needs; every other one is dropped whole. None of those is a key the
// program knows. Mouse reports (an X10 report with its three data bytes) and
// control strings (DCS and OSC, up to their string terminator or a bell)
// are dropped too: they are no keys, and libtermkey would hold them
// unfinished.
//
// The filter keeps in step with libtermkey's idea of where a key begins: a
// CSI sequence runs to the first byte 0x40-0x7F; the continuation bytes of a
// UTF-8 character begin nothing; after an Esc (Alt) the next byte begins a
// key of its own. The Esc at the end of the bytes is held until the next
// byte shows whether it begins a sequence, and an unfinished sequence is
// held until it ends; when the wait for more bytes runs out, Release() lets
// the Esc go on and drops the unfinished sequence.
//
// libtermkey reads a run of Esc by recursion, one level for each, and its
// buffer position wraps below zero when a key at the bottom of a deep
// enough run is decoded near the middle of its buffer. So no more than two
// Esc in a row reach it together: in a longer run, each of the earlier ones
// is a lone Esc, decoded at once (a place where libtermkey is forced).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class EscapeFilter {
 public:
  // The longest parameter text of a CSI sequence that goes through: it keeps
  // within libtermkey's 16 parameters, and no key needs more.
  static constexpr std::size_t MaxParameterBytes = 16;
  // The longest run of Esc that goes on to libtermkey as it is.
  static constexpr std::size_t MaxEscRun = 2;

  // What goes on to libtermkey: bytes, and the places in them after which
  // libtermkey must decode what it holds as it stands.
  struct Output {
    std::string bytes;
    std::vector<std::size_t> forceAfter;
  };

  // Appends to `out` what of `in` may go on to libtermkey.
  void Pass(std::string_view in, Output& out);
  // The wait for more bytes ran out: a held Esc goes on, an unfinished
  // sequence is dropped. The caller then forces libtermkey.
  void Release(Output& out);
  // libtermkey has decoded all it was given (it was forced): nothing of a
  // character or an Esc is pending there any more.
  void DecoderEmptied();
  // True while an Esc or an unfinished sequence waits for more bytes.
  bool Holding() const { return pendingEscs_ > 0 || state_ != State::Normal; }

  // Whether a CSI sequence, given as its parameter bytes and its final byte,
  // is one that libtermkey decodes safely.
  static bool SafeCsi(std::string_view parameters, unsigned char final);

 private:
  enum class State { Normal, Csi, Discard, String, StringEsc, MouseData };

  void Normal(unsigned char b, Output& out);
  void EndCsi(unsigned char final, Output& out);
  void Emit(unsigned char b, Output& out);
  void EmitEscs(std::size_t count, Output& out);

  State state_ = State::Normal;
  std::size_t pendingEscs_ = 0;  // a run of Esc held back, not yet given to libtermkey
  bool lastOutEsc_ = false;  // the last byte given to libtermkey is an Esc it still holds
  int utf8Needed_ = 0;       // continuation bytes still due to a UTF-8 character
  int mouseBytes_ = 0;       // data bytes of an X10 mouse report still to drop
  std::string intro_;        // the introducer of the CSI sequence being read
  std::string parameters_;   // its parameter bytes so far
};

}  // namespace vorlix
