// A fixture of the layer check: common uses only common.
#pragma once

#include "common/platform/TextScreen.h"
