// DefaultAction: a signal given its ordinary course, from a handler or at the
// end of the program: the default action set, the signal unblocked and
// raised, so that the process ends (or stops) by it and its parent sees so.
#pragma once

namespace vorlix {

// Sets the default action of `sig`, unblocks it and raises it: the signal
// takes its course before this returns, if it returns (a stop returns at the
// continue). Async-signal-safe.
void RaiseWithDefaultAction(int sig);

}  // namespace vorlix
