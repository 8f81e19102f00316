// A fixture of the layer check: dates use common.
#pragma once

#include "common/errors/Report.h"
