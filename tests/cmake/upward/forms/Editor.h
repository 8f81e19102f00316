// A fixture of the layer check: forms use the screen.
#pragma once

#include "screen/Boxes.h"
