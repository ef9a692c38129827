// How a run ends from inside any operation: the error numbers a report can
// show, in one table, and RunEnded, which the tests' platforms throw to end
// a run (the page ends one with a JavaScript throw, the terminal by exit).
#pragma once

#include <cstdint>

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

// Thrown by the end of the run of a test, after the error report, if any, is
// on the screen. Only the place that started the run catches it:
// its first throw costs a static binary more than a whole run, so the
// terminal's end of the run never throws it.
struct RunEnded {};

}  // namespace console
