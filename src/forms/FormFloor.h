// FormFloor: the form editor, built on a screen floor that already stands.
// It is a part of its own rather than one more floor on top, so that
// whatever holds a screen floor (a test rig of the GET table) can add the
// editor to it; ApplicationLibrary puts the two together.
#pragma once

#include "forms/FormEditor.h"
#include "screen/ScreenFloor.h"

namespace vorlix {

struct FormFloor {
  // The editor on the parts of `below`, which must outlive it.
  explicit FormFloor(ScreenFloor& below)
      : editor(below.screen, below.gets, below.form, below.keyboard, below.platform.clock, below.country, below.dates,
               below.text) {}

  FormEditor editor;
};

}  // namespace vorlix
