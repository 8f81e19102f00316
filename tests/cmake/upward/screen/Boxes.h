// A fixture of the layer check: the screen reaches up to the forms.
#pragma once
#include "dates/Dates.h"
#include "forms/Editor.h"
