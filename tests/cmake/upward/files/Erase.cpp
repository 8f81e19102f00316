// A fixture of the layer check: a relative include.
#include "Erase.h"
