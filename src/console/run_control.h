// What the console needs from the program's lifecycle: the break check, the
// recording of numeric faults and the immediate error report. Implemented by
// the runtime; the console only calls it.
#pragma once

#include <cstdint>

namespace console {

using ErrorNumber = std::uint8_t;
using ProgramPosition = std::uint32_t;

enum class FaultKind { invalid_operation, division_by_zero, overflow };
enum class OperationKind { integer_conversion, division, other };

class RunControl {
  public:
    // Ends the run when a break was requested since the last check.
    virtual void check_break() = 0;
    // Leaves a numeric fault pending until the next statement-end check.
    virtual void record_numeric_fault(FaultKind fault, OperationKind operation) = 0;
    // Reports an error found inside an operation at once.
    [[noreturn]] virtual void raise_error(ErrorNumber number, ProgramPosition position) = 0;

  protected:
    ~RunControl() = default;
};

}  // namespace console
