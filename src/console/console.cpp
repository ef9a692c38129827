// Console: keys leave the platform only when the program asks for them, so
// keys typed ahead stay where they are until then; a break or an error ends
// the run through the platform, after the report is on the screen.
#include "console/console.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "console/format_number.h"
#include "x87/floating_point_mode.h"
#include "x87/round_to_number.h"

namespace console {

Console::Console(int width, Platform& platform) : m_platform(platform), m_screen(width) {}

void Console::begin_run() {
    m_pending_error.reset();
    m_platform.take_break_request();
    x87::set_floating_point_mode();
}

void Console::print_text_item(std::string_view text) {
    check_break();
    m_screen.print_item(text);
}

void Console::print_number_item(x87::Number value) {
    check_break();
    const std::optional<Text> text = format_number(value);
    if (!text) {
        raise_error(ErrorNumber::overflow);
    }
    m_screen.print_item(*text);
}

void Console::begin_statement(std::string_view prompt, StatementOptions options) {
    m_screen.write_text(prompt);
    if (options.question_mark == QuestionMark::on) {
        m_screen.write_char('?');
        m_screen.write_char(Screen::blank);
    }
    read_line();
    if (options.line_end == LineEnd::on) {
        m_screen.end_line();
    }
}

void Console::read_line() {
    m_input.start_line();
    const CursorVisibility earlier = m_screen.cursor_visibility();
    m_screen.set_cursor_visibility(CursorVisibility::shown);
    while (!m_input.edit(take_key(), m_screen)) {
    }
    m_screen.set_cursor_visibility(earlier);
}

Text Console::next_text() {
    try {
        return m_input.next_text();
    } catch (const std::bad_alloc&) {
        raise_error(ErrorNumber::no_room_for_text);
    }
}

bool Console::has_key() {
    if (!m_waiting) {
        m_waiting = m_platform.next_key();
    }
    return m_waiting.has_value();
}

KeyCode Console::take_key() {
    for (;;) {
        check_break();
        if (has_key()) {
            const KeyCode key = *m_waiting;
            m_waiting.reset();
            return key;
        }
        m_platform.present(m_screen);
        m_platform.wait_for_key();
    }
}

Text Console::poll_key() {
    if (!has_key()) {
        m_platform.let_typed_keys_in();
    }
    if (!has_key()) {
        return {};  // no break check here: a requested break stays pending
    }
    const KeyCode key = take_key();
    // One or two bytes stand in the text itself: no room is ever needed.
    if (key.is_extended()) {
        return Text{'\0', static_cast<char>(key.scan)};
    }
    return Text(1, static_cast<char>(key.character));
}

void Console::check_break() {
    if (!m_platform.take_break_request()) {
        return;
    }
    discard_keys();
    end_program();
}

void Console::check_statement_end(ProgramPosition position) {
    if (const std::optional<ErrorNumber> number = take_pending_error()) {
        report_error(RuntimeError{*number, position});
    }
}

void Console::end_program() {
    m_platform.end_run(m_screen);
    // The compiler cannot see through the virtual call that it never returns;
    // a platform that broke that promise must not let the run go on.
    std::abort();
}

// Written directly, with no fit rule and no break check.
void Console::report_error(RuntimeError error) {
    m_screen.end_line();
    m_screen.write_text("Error");
    m_screen.write_text(*format_number(static_cast<unsigned>(error.number)));
    m_screen.write_text(" at pgm-ctr:");
    m_screen.write_text(*format_number(error.program_position));
    end_program();
}

void Console::discard_keys() {
    m_waiting.reset();
    m_platform.discard_typed_ahead();
}

void Console::store_number(x87::Extended value, x87::Number& target) {
    if (const std::optional<x87::Number> rounded = x87::round_to_number(value)) {
        target = *rounded;
    } else if (!m_pending_error) {
        m_pending_error = ErrorNumber::overflow;  // the first fault is the one reported
    }
}

std::optional<ErrorNumber> Console::take_pending_error() {
    return std::exchange(m_pending_error, std::nullopt);
}

void Console::raise_error(ErrorNumber number) {
    report_error(RuntimeError{number, inside_operation});
}

}  // namespace console
