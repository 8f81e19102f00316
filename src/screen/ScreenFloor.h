// ScreenFloor: the date floor with the screen library, the form editor's
// shared variables (GetState) and the GET table. The GET table is not
// started here: ScreenInit belongs to the start-up order of the run.
#pragma once

#include "common/platform/Platform.h"
#include "dates/DateFloor.h"
#include "screen/ScreenLibrary.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/gets/GetState.h"

namespace vorlix {

struct ScreenFloor : DateFloor {
  // The parts on the services of `platform`, which must outlive them.
  explicit ScreenFloor(Platform& services)
      : DateFloor(services),
        screen(console, services.heap, services.speaker, services.clock, errors),
        gets(screen, form, country, dates, text) {}

  ScreenLibrary screen;
  GetState form;
  GetDefinitions gets;
};

}  // namespace vorlix
