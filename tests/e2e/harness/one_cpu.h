// Pinning the tests that race a signal against the game's steps to one CPU.
#pragma once

#include <sched.h>

namespace e2e {

// Pins this process, and so every child it starts from now on, to the CPU it
// runs on. On one CPU the test reads a frame as soon as the program writes it,
// as on a one-core machine, so a signal sent then meets the program right
// after the write: the moments between two of its steps become reachable.
inline void run_on_one_cpu() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
}

}  // namespace e2e
