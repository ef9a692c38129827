// Runtime: what only the program's lifecycle knows: the check points where a
// pending error is reported, and the end of the run.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/run_end.h"

namespace runtime {

using console::ProgramPosition;
using console::RunEnded;
using console::RuntimeError;

class Runtime {
  public:
    explicit Runtime(console::Console& console);

    // Runs `statements` until they end the run. On the terminal the process
    // ends inside; a page or a test comes back here. A failing platform
    // passes through.
    void run(const std::function<void()>& statements);

    // The run's first statement: the console's run state and the
    // floating-point mode.
    void begin_run();
    // Ends the run with the error report when a numeric fault is pending.
    void check_statement_end(ProgramPosition position);
    [[noreturn]] void end_program();

  private:
    console::Console& m_console;
};

}  // namespace runtime
