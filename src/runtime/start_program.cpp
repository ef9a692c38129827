// start_program: settings, handlers, the memory check, then the game; every
// run comes back here through end_program and exits with status 0.
#include "runtime/start_program.h"

#include <new>

#include "runtime/runtime.h"
#include "runtime/settings.h"

namespace runtime {

int start_program(const char* const* environment, ProgramHost& host) {
    // Read as the console always did; this hardware offers neither choice,
    // so neither setting changes anything here.
    [[maybe_unused]] const Settings settings = read_settings(environment);
    host.install_handlers();
    try {
        host.obtain_memory();
    } catch (const std::bad_alloc&) {
        host.write_message("Program too big to fit in memory");
        host.remove_handlers();
        return 0;
    }
    host.take_console();
    try {
        host.run_game();
    } catch (const RunEnded&) {
    }
    host.give_back_console();
    host.remove_handlers();
    return 0;
}

}  // namespace runtime
