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
//
// From a terminal, a bracketed paste's markers (CSI 200 ~ and CSI 201 ~) are
// taken out and given as places where a paste begins and ends; the text
// between them goes on as typed. A cursor position report (CSI row ; column
// R) is dropped, unless it reads as a modified F3 (row 1, a column from 2 to
// 16: the cursor stands at the left edge when the program asks). A mouse
// report in UTF-8 (a data byte above 127 as a two-byte character) is dropped
// whole.
//
// From a pipe the bytes are a script's answers, not a terminal's keys: an
// Esc begins a sequence only when "[" or "O" follows it; otherwise it is a
// lone Esc, and the byte after it a key of its own. A sequence after "[" or
// "O" goes on alone, marked, and the decoder takes it as Esc when it gives
// no key; a sequence dropped here (or cut short by a control byte, or left
// unfinished) becomes a lone Esc too. There are no pastes from a pipe.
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

  // A place in the bytes given on: libtermkey decodes what it holds as it
  // stands there, and the mark tells what else the place is.
  enum class Mark {
    Force,         // nothing more
    SequenceEnds,  // from a pipe: the bytes since the last place are one sequence
    PasteBegins,   // the text of a paste follows
    PasteEnds,
  };
  struct Break {
    std::size_t at;  // after this many bytes
    Mark mark;
  };

  // What goes on to libtermkey: bytes, and the places in them, in order.
  struct Output {
    std::string bytes;
    std::vector<Break> breaks;
  };

  // `fromPipe`: the bytes come from a pipe or a file (see above).
  explicit EscapeFilter(bool fromPipe = false) : fromPipe_(fromPipe) {}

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
  enum class State { Normal, Csi, Ss3, Discard, String, StringEsc, MouseData };

  void Normal(unsigned char b, Output& out);
  void PipeNormal(unsigned char b, Output& out);
  // A byte that no Esc comes before.
  void Ordinary(unsigned char b, Output& out);
  void InCsi(unsigned char b, Output& out);
  void InSs3(unsigned char b, Output& out);
  void InMouseData(unsigned char b, Output& out);
  void EndCsi(unsigned char final, Output& out);
  // Gives on the sequence read (its introducer, parameters and final byte),
  // from a pipe alone between two places.
  void EmitSequence(unsigned char final, Output& out);
  void Emit(unsigned char b, Output& out);
  void EmitEscs(std::size_t count, Output& out);
  // An Esc that is decoded at once, as Esc.
  void EmitLoneEsc(Output& out);
  void Place(Mark mark, Output& out);
  void EndMouseReport(Output& out);
  // The sequence being read came from a pipe and began with Esc.
  bool EscFromPipe() const;

  State state_ = State::Normal;
  std::size_t pendingEscs_ = 0;  // a run of Esc held back, not yet given to libtermkey
  bool lastOutEsc_ = false;  // the last byte given to libtermkey is an Esc it still holds
  int utf8Needed_ = 0;       // continuation bytes still due to a UTF-8 character
  int mouseBytes_ = 0;       // data bytes of an X10 mouse report still to drop
  bool mouseLead_ = false;   // a data byte may be the first of a UTF-8 pair
  bool fromPipe_;
  std::string intro_;        // the introducer of the CSI sequence being read
  std::string parameters_;   // its parameter bytes so far
};

}  // namespace vorlix
