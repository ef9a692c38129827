// LineInput: the line editor and the field reads of the input statement.
#include "console/line_input.h"

#include <new>

#include "console/parse_number.h"

namespace console {

namespace {

constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t escape = 27;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t erase_step = 29;  // cursor left
constexpr std::uint8_t first_printable = 32;
constexpr std::uint8_t last_printable = 126;
constexpr ErrorNumber no_room_for_text = 14;

enum class EditAction { type, erase, erase_line, finish, ignore };

EditAction action_for(KeyCode key) {
    if (key.is_extended()) {
        return key.scan == scan::left_arrow ? EditAction::erase : EditAction::ignore;
    }
    if (key.character >= first_printable && key.character <= last_printable) {
        return EditAction::type;
    }
    switch (key.character) {
        case backspace:
            return EditAction::erase;
        case escape:
            return EditAction::erase_line;
        case enter:
            return EditAction::finish;
        default:
            return EditAction::ignore;
    }
}

bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\n';
}

}  // namespace

LineInput::LineInput(Screen& screen, KeyQueue& keys, RunControl& run)
    : m_screen(screen), m_keys(keys), m_run(run) {}

void LineInput::read_line() {
    m_length = 0;
    m_read = 0;
    const CursorVisibility earlier = m_screen.cursor_visibility();
    m_screen.set_cursor_visibility(CursorVisibility::shown);
    for (;;) {
        const KeyCode key = m_keys.take_key();
        switch (action_for(key)) {
            case EditAction::type:
                append(key.character);
                break;
            case EditAction::erase:
                erase_last();
                break;
            case EditAction::erase_line:
                while (m_length > 0) {
                    erase_last();
                }
                break;
            case EditAction::finish:
                m_screen.set_cursor_visibility(earlier);
                return;
            case EditAction::ignore:
                break;
        }
    }
}

void LineInput::append(std::uint8_t character) {
    if (m_length == max_line_length) {
        return;
    }
    m_line[m_length++] = static_cast<char>(character);
    m_screen.write_char(character);
}

void LineInput::erase_last() {
    if (m_length == 0) {
        return;
    }
    --m_length;
    m_screen.write_char(erase_step);
    m_screen.write_char(Screen::blank);
    m_screen.write_char(erase_step);
}

void LineInput::begin_statement(std::string_view prompt, StatementOptions options) {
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

bool LineInput::at(char character) const {
    return m_read < m_length && m_line[m_read] == character;
}

void LineInput::skip_blanks() {
    while (m_read < m_length && is_blank(m_line[m_read])) {
        ++m_read;
    }
}

Extended LineInput::next_number() {
    skip_blanks();
    const ParsedNumber parsed = parse_number(line().substr(m_read));
    m_read += parsed.consumed;
    skip_blanks();
    if (at(',')) {
        ++m_read;
        skip_blanks();
    }
    return parsed.value;
}

Text LineInput::next_text() {
    skip_blanks();
    std::size_t first = m_read;
    std::size_t end = m_read;
    if (at('"')) {
        // A missing closing quote takes the rest of the line, last character included.
        first = ++m_read;
        while (m_read < m_length && m_line[m_read] != '"') {
            ++m_read;
        }
        end = m_read;
        if (at('"')) {
            ++m_read;
        }
        skip_blanks();
    } else {
        while (m_read < m_length && m_line[m_read] != ',') {
            ++m_read;
        }
        end = m_read;
    }
    if (at(',')) {
        ++m_read;
    }
    Text field;
    try {
        field.assign(line().substr(first, end - first));
    } catch (const std::bad_alloc&) {
        m_run.raise_error(no_room_for_text, inside_operation);
    }
    return field;
}

}  // namespace console
