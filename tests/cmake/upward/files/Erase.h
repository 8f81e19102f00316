// A fixture of the layer check: the header of the relative include.
#pragma once
