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
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal);
}

}  // namespace platform
