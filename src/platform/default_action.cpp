// Default actions: sigaction() and sigprocmask() only, so a handler may use them.
#include "platform/default_action.h"

#include <signal.h>

namespace platform {

void set_default_action(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
}

void raise_with_default_action(int signal) {
    set_default_action(signal);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    // Raised while held back, so that one sent meanwhile is the same one:
    // unblocked first, a stop sent by others in between would be taken, and
    // the raised one again after the continue.
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

}  // namespace platform
