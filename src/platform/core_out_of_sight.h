// The guardian's end by the signal that dumped the game's core: a shell must
// see a core dumped, and the core that stays must be the game's alone.
#pragma once

namespace platform {

// Ends the process by `signal`, its own core written where only it could see
// it: a file system of its own, mounted over the place the cores go, which
// goes with it. Where that cannot be, it dumps no core at all and the end
// shows none. Never returns.
[[noreturn]] void die_dumping_out_of_sight(int signal);

// Ends the process by `signal` with no core of its own. Never returns.
[[noreturn]] void die_without_core(int signal);

}  // namespace platform
