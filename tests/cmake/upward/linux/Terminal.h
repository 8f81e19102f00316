// A fixture of the layer check: the Linux platform uses common.
#pragma once

#include "common/platform/TextScreen.h"
