// Runtime: numeric faults wait in the console for the next statement-end
// check; every end of the run unwinds to run(), which writes the report.
#include "runtime/runtime.h"

#include <fenv.h>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

#include "console/format_number.h"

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
    } catch (const RunEnded& end) {
        if (end.error) {
            report_error(*end.error);
        }
    }
}

void Runtime::begin_run() {
    m_console.begin_run();
    set_floating_point_mode();
}

void Runtime::check_statement_end(ProgramPosition position) {
    if (const auto number = m_console.take_pending_error()) {
        throw RunEnded{RuntimeError{*number, position}};
    }
}

void Runtime::end_program() {
    throw RunEnded{};
}

// "Error", the number, " at pgm-ctr:", the position: written directly, with
// no fit rule and no break check, from the start of a new row.
void Runtime::report_error(RuntimeError error) {
    console::Screen& screen = m_console.screen();
    screen.end_line();
    screen.write_text("Error");
    screen.write_text(*console::format_number(static_cast<unsigned>(error.number)));
    screen.write_text(" at pgm-ctr:");
    screen.write_text(*console::format_number(error.program_position));
}

}  // namespace runtime
