// Runtime: numeric faults wait for the next statement-end check; the break
// request waits for the next print item or key wait; every end is end_program.
#include "runtime/runtime.h"

#include <fenv.h>
#include <fpu_control.h>

#include <array>
#include <optional>

#include "console/format_number.h"

namespace runtime {

using console::FaultKind;
using console::OperationKind;

namespace {

constexpr ErrorNumber invalid_operation_error = 5;
constexpr ErrorNumber overflow_error = 6;
constexpr ErrorNumber division_by_zero_error = 11;

struct FaultMapping {
    FaultKind fault;
    std::optional<OperationKind> operation;  // none: any operation
    ErrorNumber number;
};

// The first row that matches gives the error number.
constexpr std::array fault_mappings{
    FaultMapping{FaultKind::invalid_operation, OperationKind::integer_conversion, overflow_error},
    FaultMapping{FaultKind::invalid_operation, OperationKind::division, division_by_zero_error},
    FaultMapping{FaultKind::invalid_operation, std::nullopt, invalid_operation_error},
    FaultMapping{FaultKind::division_by_zero, std::nullopt, division_by_zero_error},
    FaultMapping{FaultKind::overflow, std::nullopt, overflow_error},
};

ErrorNumber error_number_for(FaultKind fault, OperationKind operation) {
    for (const FaultMapping& mapping : fault_mappings) {
        if (mapping.fault == fault && (!mapping.operation || *mapping.operation == operation)) {
            return mapping.number;
        }
    }
    return invalid_operation_error;
}

// Round to nearest with a 64-bit significand. Faults are detected where they
// happen (a store that overflows), so the traps stay masked.
void set_floating_point_mode() {
    fpu_control_t control = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                            _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(control);
    fesetround(FE_TONEAREST);
}

}  // namespace

Runtime::Runtime(console::Screen& screen, console::KeyQueue& keys,
                 std::atomic<bool>& break_requested)
    : m_screen(screen), m_keys(keys), m_break_requested(break_requested) {}

void Runtime::begin_run() {
    m_pending_error = 0;
    m_break_requested.store(false);
    set_floating_point_mode();
}

void Runtime::end_program() {
    throw RunEnded{};
}

void Runtime::check_statement_end(ProgramPosition position) {
    if (m_pending_error == 0) {
        return;
    }
    const ErrorNumber number = m_pending_error;
    m_pending_error = 0;
    report_error({number, position});
}

void Runtime::check_break() {
    if (!m_break_requested.exchange(false)) {
        return;
    }
    m_keys.discard();
    end_program();
}

void Runtime::record_numeric_fault(FaultKind fault, OperationKind operation) {
    if (m_pending_error == 0) {
        m_pending_error = error_number_for(fault, operation);
    }
}

void Runtime::raise_error(ErrorNumber number, ProgramPosition position) {
    report_error({number, position});
}

void Runtime::report_error(RuntimeError error) {
    // Written directly: no fit rule and no break check.
    m_screen.end_line();
    m_screen.write_text("Error");
    m_screen.write_text(*console::format_number(error.number));
    m_screen.write_text(" at pgm-ctr:");
    m_screen.write_text(*console::format_number(error.program_position));
    end_program();
}

}  // namespace runtime
