// How a run ends from inside any operation: the error numbers a report can
// show, in one table, and RunEnded, which unwinds to where the run started.
#pragma once

#include <cstdint>
#include <optional>

namespace console {

// The error numbers of the report line.
enum class ErrorNumber : std::uint8_t {
    // A value beyond the range of its destination (a typed number stored as a
    // single), or a number item that is not finite.
    overflow = 6,
    // No room left for a text.
    no_room_for_text = 14,
};

// The place in the game's statements where an error was noticed.
using ProgramPosition = std::uint32_t;

// The position shown for an error that an operation raises by itself.
inline constexpr ProgramPosition inside_operation = 0;

struct RuntimeError {
    ErrorNumber number;
    ProgramPosition program_position;
};

// Thrown by every end of the run: the end statement, a break, an error. Only
// the place that started the run catches it, and writes the report when it
// carries an error.
struct RunEnded {
    std::optional<RuntimeError> error;
};

}  // namespace console
