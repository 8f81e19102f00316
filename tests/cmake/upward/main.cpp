// A fixture of the layer check: the entry point may use the Linux platform.
#include "linux/Terminal.h"
#include "forms/Editor.h"

int main() { return 0; }
