// Platform: the services one run of the program uses, as one bundle: the
// Linux ones in the program (LinuxSystem::Services), the in-memory ones in
// tests (MemoryPlatform::Services).
#pragma once

#include "common/platform/Clock.h"
#include "common/platform/ConsoleEvents.h"
#include "common/platform/Environment.h"
#include "common/platform/FileSystem.h"
#include "common/platform/HeapBudget.h"
#include "common/platform/KeySource.h"
#include "common/platform/RunControl.h"
#include "common/platform/Speaker.h"
#include "common/platform/TextScreen.h"

namespace vorlix {

struct Platform {
  TextScreen& screen;
  Clock& clock;
  Speaker& speaker;
  Environment& environment;
  HeapBudget& heap;
  KeySource& keys;
  FileSystem& files;
  // Who hears the console's events (the front-end's); none in tests that
  // do not listen.
  ConsoleEvents* consoleEvents = nullptr;
  // What may stop a run from outside (signals, a failed output); none in
  // tests that do not set one.
  RunControl* run = nullptr;
};

}  // namespace vorlix
