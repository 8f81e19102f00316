// A fixture of the layer check: the screen model.
#pragma once

#include <string>
