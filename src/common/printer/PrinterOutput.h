// PrinterOutput: the printer channel of the application library. This
// program opens it at start-up and closes it at exit but never prints, so the
// channel holds no more than its open state.
#pragma once

#include "common/ExitChain.h"

namespace vorlix {

class PrinterOutput {
 public:
  // Opens the channel and links its closing into the exit chain.
  void Start(ExitChain& chain) {
    open_ = true;
    chain.Link([this] { Close(); });
  }
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace vorlix
