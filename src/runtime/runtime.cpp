// Runtime: numeric faults wait in the console for the next statement-end
// check, whose report the console writes before it ends the run.
#include "runtime/runtime.h"

#include <fenv.h>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace runtime {

namespace {

// Round to nearest with a 64-bit significand. Faults are detected where they
// happen (a store that overflows), so the traps stay masked. Without an x87
// (the browser) the software extended format rounds so by itself.
void set_floating_point_mode() {
#if defined(__x86_64__) || defined(__i386__)
    fpu_control_t control = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                            _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(control);
#endif
    fesetround(FE_TONEAREST);
}

}  // namespace

Runtime::Runtime(console::Console& console) : m_console(console) {}

void Runtime::run(const std::function<void()>& statements) {
    try {
        statements();
    } catch (const RunEnded&) {
        // The report, if there was one, is on the screen already.
    }
}

void Runtime::begin_run() {
    m_console.begin_run();
    set_floating_point_mode();
}

void Runtime::check_statement_end(ProgramPosition position) {
    if (const auto number = m_console.take_pending_error()) {
        m_console.report_error(RuntimeError{*number, position});
    }
}

void Runtime::end_program() {
    m_console.end_run();
}

}  // namespace runtime
