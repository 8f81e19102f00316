// EscapeFilter: the byte-by-byte reading of escape sequences ahead of
// libtermkey, and the test of a CSI sequence.
#include "linux/terminal/EscapeFilter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorlix {
namespace {

constexpr unsigned char EscByte = 0x1B;
constexpr unsigned char CsiByte = 0x9B;        // the 8-bit CSI
constexpr unsigned char DcsByte = 0x90;        // 8-bit control strings
constexpr unsigned char OscByte = 0x9D;
constexpr unsigned char StringEndByte = 0x9C;  // ST, or ESC backslash
constexpr unsigned char BellByte = 0x07;       // ends a control string too, as xterm takes it
constexpr long MaxCodePoint = 0x10FFFF;
constexpr int MouseDataBytes = 3;              // button, column, row

bool IsFinal(unsigned char b) { return b >= 0x40 && b < 0x80; }
bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// The parameters as libtermkey reads them: an empty one is -1, an empty last
// one is not counted.
std::vector<long> Parameters(std::string_view text) {
  std::vector<long> values;
  bool present = false;
  for (char c : text) {
    if (c == ';') {
      if (!present) values.push_back(-1);
      present = false;
      continue;
    }
    if (!present) values.push_back(0);
    present = true;
    // At most MaxParameterBytes digits: no overflow, but held below the
    // largest code point plus one, which is all the tests need.
    values.back() = std::min(values.back() * 10 + (c - '0'), MaxCodePoint + 1);
  }
  return values;
}

bool IsCodePoint(long value) { return value >= 0 && value <= MaxCodePoint; }

// libtermkey reads "CSI ... M" with fewer than three parameters and no marker
// as an X10 mouse report, whose three data bytes follow the final byte.
bool IsX10Mouse(std::string_view parameters, unsigned char final) {
  if (final != 'M') return false;
  if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') return false;
  int count = 0;
  bool present = false;
  for (char c : parameters) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b <= 0x2F) return false;  // an intermediate byte: another command
    if (IsDigit(b)) {
      present = true;
    } else if (b == ';') {
      ++count;
      present = false;
    }
  }
  if (present) ++count;
  return count < 3;
}

}  // namespace

bool EscapeFilter::SafeCsi(std::string_view parameters, unsigned char final) {
  if (!IsFinal(final) || parameters.size() > MaxParameterBytes) return false;
  if (!std::all_of(parameters.begin(), parameters.end(),
                   [](char c) { return IsDigit(static_cast<unsigned char>(c)) || c == ';'; }))
    return false;
  // Mouse reports are no keys.
  if (final == 'M' || final == 'm') return false;
  const std::vector<long> values = Parameters(parameters);
  // A cursor position report that came late; a modified F3 has row 1 and
  // its modifiers, from 2, in the column.
  if (final == 'R' && values.size() >= 2 && !(values.size() == 2 && values[0] == 1 && values[1] >= 2 && values[1] <= 16))
    return false;
  // A key given by its code point: the code point must be there and valid.
  if (final == 'u') return !values.empty() && IsCodePoint(values[0]);
  if (final == '~') {
    if (values.empty()) return false;
    // "CSI 27 ; modifiers ; code point ~"
    if (values[0] == 27) return values.size() >= 3 && IsCodePoint(values[2]);
  }
  return true;
}

void EscapeFilter::Emit(unsigned char b, Output& out) {
  out.bytes.push_back(static_cast<char>(b));
  lastOutEsc_ = b == EscByte;
}

void EscapeFilter::Place(Mark mark, Output& out) { out.breaks.push_back(Break{out.bytes.size(), mark}); }

void EscapeFilter::EmitLoneEsc(Output& out) {
  Emit(EscByte, out);
  Place(Mark::Force, out);
  lastOutEsc_ = false;
}

bool EscapeFilter::EscFromPipe() const {
  return fromPipe_ && !intro_.empty() && static_cast<unsigned char>(intro_[0]) == EscByte;
}

void EscapeFilter::Pass(std::string_view in, Output& out) {
  for (char c : in) {
    const auto b = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Normal:
        if (fromPipe_) PipeNormal(b, out);
        else Normal(b, out);
        break;
      case State::Csi:
        InCsi(b, out);
        break;
      case State::Ss3:
        InSs3(b, out);
        break;
      case State::Discard:
        if (IsFinal(b)) {
          state_ = State::Normal;
          if (EscFromPipe()) EmitLoneEsc(out);
        }
        break;
      case State::String:
        if (b == StringEndByte || b == BellByte) state_ = State::Normal;
        else if (b == EscByte) state_ = State::StringEsc;
        break;
      case State::StringEsc:
        if (b == '\\' || b == StringEndByte || b == BellByte) state_ = State::Normal;
        else if (b != EscByte) state_ = State::String;
        break;
      case State::MouseData:
        InMouseData(b, out);
        break;
    }
  }
}

void EscapeFilter::InCsi(unsigned char b, Output& out) {
  if (IsFinal(b)) {
    EndCsi(b, out);
    return;
  }
  // From a pipe a control byte or a byte above 127 cuts the sequence short:
  // it was Esc, and the byte is read afresh.
  if (EscFromPipe() && (b < 0x20 || b >= 0x80)) {
    state_ = State::Normal;
    EmitLoneEsc(out);
    PipeNormal(b, out);
    return;
  }
  parameters_.push_back(static_cast<char>(b));
  if (parameters_.size() > MaxParameterBytes) state_ = State::Discard;
}

void EscapeFilter::InSs3(unsigned char b, Output& out) {
  // Only from a pipe: ESC O and one printable byte.
  state_ = State::Normal;
  if (b >= 0x20 && b < 0x7f) {
    EmitSequence(b, out);
    return;
  }
  EmitLoneEsc(out);
  PipeNormal(b, out);
}

void EscapeFilter::InMouseData(unsigned char b, Output& out) {
  // In the UTF-8 form of the reports a value above 95 is a two-byte
  // character: its second byte is no data byte of its own.
  if (mouseLead_) {
    mouseLead_ = false;
    const bool second = b >= 0x80 && b < 0xC0;
    if (mouseBytes_ == 0) {
      EndMouseReport(out);
      if (!second) Pass(std::string_view(reinterpret_cast<const char*>(&b), 1), out);
      return;
    }
    if (second) return;
  }
  --mouseBytes_;
  mouseLead_ = b >= 0xC2 && b <= 0xDF;
  if (mouseBytes_ == 0 && !mouseLead_) EndMouseReport(out);
}

void EscapeFilter::EndMouseReport(Output& out) {
  state_ = State::Normal;
  mouseLead_ = false;
  if (EscFromPipe()) EmitLoneEsc(out);
}

void EscapeFilter::Normal(unsigned char b, Output& out) {
  // A continuation byte of a UTF-8 character begins nothing.
  if (utf8Needed_ > 0 && b >= 0x80 && b < 0xC0) {
    --utf8Needed_;
    Emit(b, out);
    return;
  }
  utf8Needed_ = 0;
  if (b == EscByte) {
    if (pendingEscs_ == MaxEscRun) {
      // The earliest of the run is a lone Esc, decoded at once.
      EmitLoneEsc(out);
    } else {
      ++pendingEscs_;
    }
    return;
  }
  // After an Esc, held here or already with libtermkey: "[" begins a CSI
  // sequence, "P" and "]" a control string. The sequence takes the Esc
  // before it, and one more before that (Alt with the key), so that both go
  // or stay with it.
  if ((pendingEscs_ > 0 || lastOutEsc_) && (b == '[' || b == 'P' || b == ']')) {
    const std::size_t own = pendingEscs_;
    EmitEscs(pendingEscs_ - own, out);
    pendingEscs_ = 0;
    intro_.assign(own, static_cast<char>(EscByte));
    intro_.push_back(static_cast<char>(b));
    parameters_.clear();
    state_ = b == '[' ? State::Csi : State::String;
    return;
  }
  EmitEscs(pendingEscs_, out);
  pendingEscs_ = 0;
  Ordinary(b, out);
}

void EscapeFilter::PipeNormal(unsigned char b, Output& out) {
  if (utf8Needed_ > 0 && b >= 0x80 && b < 0xC0) {
    --utf8Needed_;
    Emit(b, out);
    return;
  }
  utf8Needed_ = 0;
  if (pendingEscs_ > 0) {
    pendingEscs_ = 0;
    if (b == '[' || b == 'O') {
      intro_ = {static_cast<char>(EscByte), static_cast<char>(b)};
      parameters_.clear();
      state_ = b == '[' ? State::Csi : State::Ss3;
      return;
    }
    EmitLoneEsc(out);
  }
  if (b == EscByte) {
    pendingEscs_ = 1;
    return;
  }
  Ordinary(b, out);
}

void EscapeFilter::Ordinary(unsigned char b, Output& out) {
  if (b == CsiByte) {
    intro_.assign(1, static_cast<char>(b));
    parameters_.clear();
    state_ = State::Csi;
    return;
  }
  if (b == DcsByte || b == OscByte) {
    state_ = State::String;
    return;
  }
  Emit(b, out);
  // The UTF-8 lead bytes as libtermkey reads them, up to six-byte forms.
  if (b >= 0xC0 && b <= 0xFD) utf8Needed_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
}

void EscapeFilter::EndCsi(unsigned char final, Output& out) {
  state_ = State::Normal;
  if (IsX10Mouse(parameters_, final)) {
    mouseBytes_ = MouseDataBytes;
    mouseLead_ = false;
    state_ = State::MouseData;
    return;
  }
  if (!fromPipe_ && final == '~' && (parameters_ == "200" || parameters_ == "201")) {
    // A paste's marker; an Esc before its own (Alt) is a lone Esc.
    if (intro_.size() > 2) EmitLoneEsc(out);
    Place(parameters_ == "200" ? Mark::PasteBegins : Mark::PasteEnds, out);
    return;
  }
  if (!SafeCsi(parameters_, final)) {
    if (EscFromPipe()) EmitLoneEsc(out);
    return;
  }
  EmitSequence(final, out);
}

void EscapeFilter::EmitSequence(unsigned char final, Output& out) {
  const bool alone = EscFromPipe();
  if (alone) Place(Mark::Force, out);
  for (char c : intro_) Emit(static_cast<unsigned char>(c), out);
  for (char c : parameters_) Emit(static_cast<unsigned char>(c), out);
  Emit(final, out);
  if (alone) {
    Place(Mark::SequenceEnds, out);
    lastOutEsc_ = false;
  }
}

void EscapeFilter::EmitEscs(std::size_t count, Output& out) {
  for (std::size_t i = 0; i < count; ++i) Emit(EscByte, out);
}

void EscapeFilter::Release(Output& out) {
  // From a pipe an Esc, or a sequence begun by one and left unfinished, is Esc.
  const bool esc = fromPipe_ && (pendingEscs_ > 0 || (state_ != State::Normal && EscFromPipe()));
  if (!fromPipe_) EmitEscs(pendingEscs_, out);
  pendingEscs_ = 0;
  state_ = State::Normal;
  parameters_.clear();
  mouseBytes_ = 0;
  mouseLead_ = false;
  if (esc) EmitLoneEsc(out);
}

void EscapeFilter::DecoderEmptied() {
  lastOutEsc_ = false;
  utf8Needed_ = 0;
}

}  // namespace vorlix
