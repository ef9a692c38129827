// Runtime: the run's lifecycle state (pending numeric fault, break request)
// and the one way a run ends.
#pragma once

#include <atomic>

#include "console/key_queue.h"
#include "console/run_control.h"
#include "console/screen.h"

namespace runtime {

using console::ErrorNumber;
using console::ProgramPosition;

struct RuntimeError {
    ErrorNumber number;
    ProgramPosition program_position;
};

// Thrown by end_program and caught only by start_program (and by tests that
// observe the end of a run).
class RunEnded {};

class Runtime final : public console::RunControl {
  public:
    // Stores the references only, so the objects may be constructed after it.
    Runtime(console::Screen& screen, console::KeyQueue& keys, std::atomic<bool>& break_requested);

    // Returns the run's own state to its start values: no pending error, no
    // break request, the floating-point mode.
    void begin_run();
    [[noreturn]] void end_program();

    void check_statement_end(ProgramPosition position);
    void check_break() override;
    void record_numeric_fault(console::FaultKind fault, console::OperationKind operation) override;
    [[noreturn]] void raise_error(ErrorNumber number, ProgramPosition position) override;
    [[noreturn]] void report_error(RuntimeError error);

    ErrorNumber pending_error() const { return m_pending_error; }

  private:
    console::Screen& m_screen;
    console::KeyQueue& m_keys;
    std::atomic<bool>& m_break_requested;
    ErrorNumber m_pending_error = 0;
};

}  // namespace runtime
