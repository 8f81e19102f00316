// DefaultAction: set, unblock, raise.
#include "linux/system/DefaultAction.h"

#include <signal.h>

namespace vorlix {

// The default action goes in first, since a pending signal is delivered at the unblocking.
void RaiseWithDefaultAction(int sig) {
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // Inside its own handler the signal is blocked, and the raise would stay pending until the
  // handler returned.
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);
}

}  // namespace vorlix
