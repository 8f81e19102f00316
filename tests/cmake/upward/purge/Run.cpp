// A fixture of the layer check: the purge program reaches the Linux platform.
#include "forms/Editor.h"
#include "linux/Terminal.h"
