// Runtime: what only the program's lifecycle knows: the check points where a
// pending error is reported, the error report, and the end of the run.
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

    // Runs `statements` until they end the run, then writes the error report
    // when the run ended with an error. A failing platform passes through.
    void run(const std::function<void()>& statements);

    // The run's first statement: the console's run state and the
    // floating-point mode.
    void begin_run();
    // Ends the run with the error report when a numeric fault is pending.
    void check_statement_end(ProgramPosition position);
    [[noreturn]] void end_program();

  private:
    void report_error(RuntimeError error);

    console::Console& m_console;
};

}  // namespace runtime
