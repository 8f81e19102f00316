// KeyDecoder: turns the bytes that arrive on standard input into the keys of
// the program (KeyPress: a code page 437 character, or 0 and a scan code).
// The escape sequences are decoded by libtermkey with the terminfo entry of
// the terminal type, behind an EscapeFilter that keeps away the sequences
// libtermkey mishandles; the decoder does no I/O, so any byte sequence can be
// fed to it and its keys read back.
//
// Bytes go in with Push(); complete keys queue up and come out with Take().
// An incomplete sequence (a lone Esc, the start of a sequence) is held until
// more bytes come or Force() is called; the caller calls Force() once
// WaitTime() has passed without more input, or at the end of the input.
//
// From a terminal, the text of a bracketed paste decodes as typed keys that
// are marked as pasted; unless KeepPastes(true) was called they are dropped
// as they come. From a pipe, a sequence begun by Esc that gives no key (one
// unknown, or dropped by the filter) is Esc: see EscapeFilter.
//
// libtermkey and the terminfo entry are set up only when the first byte
// comes that is not a plain character (printable ASCII, or from a pipe a
// line feed): until then every byte is a key of its own, decoded here
// exactly as libtermkey decodes it, since no key string of the entry may
// begin with such a byte (see the terminfo hook). A run that is only ever
// answered "Y" needs no terminfo at all.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/KeySource.h"
#include "linux/terminal/EscapeFilter.h"

struct TermKey;

namespace vorlix {

class KeyDecoder {
 public:
  // Where the bytes come from. From a terminal in raw mode a line feed is
  // Ctrl-J (10); from a pipe or a file it ends an answer's line and is no key.
  enum class Input { Terminal, Pipe };

  // `term` is the value of TERM (nothing when it is unset). Unset, empty,
  // malformed or without a usable terminfo entry, the decoder works as for
  // FallbackTerm.
  explicit KeyDecoder(const std::optional<std::string>& term, Input input = Input::Terminal);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  static constexpr const char* FallbackTerm = "xterm";

  void Push(std::string_view bytes);
  bool HasKey() const { return !keys_.empty(); }
  // The next complete key; only when HasKey().
  KeyPress Take();
  // The next complete key, left in place; only when HasKey().
  KeyPress Peek() const { return keys_.front().key; }
  // Drops every key decoded and every byte held; a paste under way is
  // taken to be over.
  void Discard();
  // Whether the keys of a paste are kept (false at the start: dropped).
  // Turned off, it drops the pasted keys waiting and the rest of the paste.
  void KeepPastes(bool keep);
  // True between the markers of a paste.
  bool Pasting() const { return pasting_; }
  // True while bytes are held that may still grow into a longer sequence.
  bool Holding() const { return holding_ || filter_.Holding(); }
  // Decodes what is held as it stands: a lone Esc becomes Esc.
  void Force();
  // How long to wait for more bytes before forcing (libtermkey's 50 ms).
  std::chrono::milliseconds WaitTime() const { return waitTime_; }

  // The terminal type whose terminfo entry is in use ("" when none is).
  const std::string& TerminalType();

 private:
  struct TermKeyDeleter {
    void operator()(TermKey* tk) const;
  };

  // Sets up libtermkey the first time it is needed.
  void EnsureOpen();
  bool Open(const std::string& term, bool requireEntry);
  // Whether a byte decodes as a key of its own whatever comes after it.
  bool IsPlain(unsigned char byte) const;
  // Gives filtered bytes to libtermkey and takes the keys it completes.
  void Feed(const EscapeFilter::Output& passed);
  void FeedBytes(std::string_view bytes);
  void Drain();
  // Has libtermkey decode what it holds as it stands.
  void ForceLibrary();
  void DecodeWithoutLibrary(std::string_view bytes);
  // Queues the keys that one key of libtermkey gives.
  void Queue(const std::deque<KeyPress>& pressed);

  struct Decoded {
    KeyPress key;
    bool pasted;
  };

  std::optional<std::string> term_;
  bool opened_ = false;
  std::unique_ptr<TermKey, TermKeyDeleter> tk_;
  EscapeFilter filter_;
  Input input_;
  std::string termType_;
  std::deque<Decoded> keys_;
  bool holding_ = false;
  std::size_t libraryKeys_ = 0;  // the keys libtermkey gave, counted
  bool pasting_ = false;
  bool keepPastes_ = false;
  std::chrono::milliseconds waitTime_{50};
};

}  // namespace vorlix
