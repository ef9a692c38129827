// A signal's default action, set again: for the signals the program takes
// over for a while and then lets do what they would have done.
#pragma once

namespace platform {

// Safe in a signal handler.
void set_default_action(int signal);
// The default action, then the signal raised and unblocked: a fatal signal
// ends the process by itself, as if nobody had caught it, and a stop is
// taken once, however many of the same were sent meanwhile.
void raise_with_default_action(int signal);

}  // namespace platform
