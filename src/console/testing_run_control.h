// A RunControl for tests of the console on its own: faults are recorded, a
// raised error or a requested break ends the operation with an exception.
#pragma once

#include <vector>

#include "console/run_control.h"

namespace console {

struct RaisedError {
    ErrorNumber number;
    ProgramPosition position;
};
struct BreakTaken {};

class TestingRunControl final : public RunControl {
  public:
    void check_break() override {
        ++break_checks;
        if (break_requested) {
            break_requested = false;
            throw BreakTaken{};
        }
    }
    void record_numeric_fault(FaultKind fault, OperationKind operation) override {
        faults.push_back({fault, operation});
    }
    [[noreturn]] void raise_error(ErrorNumber number, ProgramPosition position) override {
        throw RaisedError{number, position};
    }

    struct Fault {
        FaultKind fault;
        OperationKind operation;
    };
    std::vector<Fault> faults;
    bool break_requested = false;
    int break_checks = 0;
};

}  // namespace console
