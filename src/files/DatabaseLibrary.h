// DatabaseLibrary: the work areas of the database layer. This program opens
// none; the library still empties its work-area table at start-up and, at
// exit, closes whatever is open and puts the file-sharing retry settings back
// to their defaults (3 retries, pause count 1).
#pragma once

#include <array>

#include "common/ExitChain.h"

namespace vorlix {

class DatabaseLibrary {
 public:
  static constexpr int WorkAreas = 35;

  void Start(ExitChain& chain) {
    WorkAreaOpen.fill(false);
    chain.Link([this] { Exit(); });
  }
  void Exit() {
    WorkAreaOpen.fill(false);
    SharingRetries = 3;
    SharingPause = 1;
  }

  std::array<bool, WorkAreas + 1> WorkAreaOpen{};  // 1..35 used
  int SharingRetries = 3;
  int SharingPause = 1;
};

}  // namespace vorlix
