// Console: the emulated console as one object, and the run's lifecycle. It
// owns the screen, the key queue, the line editor and the pending numeric
// fault; it begins the run, makes the statement-end and break checks, writes
// the error report and ends the run; it talks outward only to its Platform.
#pragma once

#include <optional>
#include <string_view>

#include "console/key_code.h"
#include "console/line_input.h"
#include "console/platform.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "console/text.h"
#include "x87/number.h"

namespace console {

enum class QuestionMark { off, on };
enum class LineEnd { off, on };

struct StatementOptions {
    QuestionMark question_mark = QuestionMark::on;
    LineEnd line_end = LineEnd::on;
};

class Console {
  public:
    Console(int width, Platform& platform);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }

    // The run's first statement: no numeric fault pending, no break
    // requested, the floating-point mode set. Keys typed ahead stay.
    void begin_run();

    // Print items: the break check, then the fit rule and the text. A number
    // that is not finite raises the overflow error.
    void print_text_item(std::string_view text);
    void print_number_item(x87::Number value);

    // The input statement: the prompt, "? ", the edited line, the line end,
    // as the options say; then the fields one by one.
    void begin_statement(std::string_view prompt, StatementOptions options = {});
    // The line editor alone: the cursor is shown while the line is typed.
    void read_line();
    std::string_view line() const { return m_input.line(); }
    x87::Extended next_number() { return m_input.next_number(); }
    Text next_text();

    // Whether a key is waiting; never waits and never checks for a break.
    bool has_key();
    // The oldest key, waiting for one if need be; checks for a break before
    // it hands one out and on every turn of the wait.
    KeyCode take_key();
    // The key poll: the oldest waiting key as a short text (NUL and the scan
    // code for an extended key), or the empty text; never waits.
    Text poll_key();
    // Ends the run when a break was requested, discarding every key typed
    // ahead.
    void check_break();
    // After a statement of the game: the report of a pending numeric fault,
    // at `position`, which ends the run; otherwise nothing.
    void check_statement_end(ProgramPosition position);
    // The error report, from the start of a new row: "Error", the number,
    // " at pgm-ctr:", the position; then the end of the run.
    [[noreturn]] void report_error(RuntimeError error);
    // The end of the run, through the platform, with the screen as it is.
    [[noreturn]] void end_program();

    // The assignment of an Extended to a Number: an overflow leaves the
    // overflow error pending and the target as it was.
    void store_number(x87::Extended value, x87::Number& target);
    // The first fault since the last call, which clears it.
    std::optional<ErrorNumber> take_pending_error();

  private:
    [[noreturn]] void raise_error(ErrorNumber number);
    void discard_keys();

    Platform& m_platform;
    Screen m_screen;
    LineInput m_input;
    // The key taken from the platform and not yet from the queue; the platform
    // holds the keys behind it, in order.
    std::optional<KeyCode> m_waiting;
    std::optional<ErrorNumber> m_pending_error;
};

}  // namespace console
