// ApplicationLibrary: the whole application library of one run on the
// services of a Platform: console, exit chain, errors, text settings,
// keyboard, dates, country settings, screen library, GET table and form
// editor, each part wired to the parts below it in one place. Nothing is
// started here; Runtime starts the parts in order.
#pragma once

#include "common/platform/Platform.h"
#include "forms/FormFloor.h"
#include "screen/ScreenFloor.h"

namespace vorlix {

struct ApplicationLibrary : ScreenFloor, FormFloor {
  // The parts on the services of `platform`, which must outlive them.
  explicit ApplicationLibrary(Platform& services) : ScreenFloor(services), FormFloor(static_cast<ScreenFloor&>(*this)) {}
};

}  // namespace vorlix
