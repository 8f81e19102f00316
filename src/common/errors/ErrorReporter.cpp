// ErrorReporter: filled in with the halt report.
#include "common/errors/ErrorReporter.h"
