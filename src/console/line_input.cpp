// LineInput: the line editor's keys and the field reads of the input statement.
#include "console/line_input.h"

#include "console/parse_number.h"
#include "console/pc_keyboard.h"

namespace console {

namespace {

constexpr std::uint8_t erase_step = 29;  // cursor left
constexpr std::uint8_t first_printable = 32;
constexpr std::uint8_t last_printable = 126;

enum class EditAction { type, erase, erase_line, finish, ignore };

// The order of tests matters: the left arrow is itself an extended key, so it must be matched
// before the branch that ignores the other extended keys.
EditAction action_for(KeyCode key) {
    if (key == pc_key::left.with(Modifier::none)) {
        return EditAction::erase;
    }
    if (key.is_extended()) {
        return EditAction::ignore;
    }
    // Keeps 32 to 126, so codes such as 127 or 200 never reach the line. Backspace, Escape and
    // Enter lie below 32 and fall through to the tests below.
    if (key.character >= first_printable && key.character <= last_printable) {
        return EditAction::type;
    }
    if (key == pc_key::backspace.with(Modifier::none)) {
        return EditAction::erase;
    }
    if (key == pc_key::escape.with(Modifier::none)) {
        return EditAction::erase_line;
    }
    return key == pc_key::enter.with(Modifier::none) ? EditAction::finish : EditAction::ignore;
}

bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\n';
}

}  // namespace

void LineInput::start_line() {
    m_length = 0;
    m_read = 0;
}

bool LineInput::edit(KeyCode key, Screen& screen) {
    switch (action_for(key)) {
        case EditAction::type:
            append(key.character, screen);
            break;
        case EditAction::erase:
            erase_last(screen);
            break;
        case EditAction::erase_line:
            // Goes character by character so that the echo is wiped along with the stored line; an
            // empty line writes nothing.
            while (m_length > 0) {
                erase_last(screen);
            }
            break;
        case EditAction::finish:
            return true;
        case EditAction::ignore:
            break;
    }
    return false;
}

bool LineInput::acts_on(KeyCode key) {
    return action_for(key) != EditAction::ignore;
}

void LineInput::append(std::uint8_t character, Screen& screen) {
    // A full line drops the character before storing or echoing it, which keeps the screen and the
    // line in step.
    if (m_length == max_line_length) {
        return;
    }
    m_line[m_length++] = static_cast<char>(character);
    screen.write_char(character);
}

void LineInput::erase_last(Screen& screen) {
    if (m_length == 0) {
        return;
    }
    --m_length;
    // Step back, overwrite with a blank, which moves the cursor on again, then step back once
    // more.
    screen.write_char(erase_step);
    screen.write_char(Screen::blank);
    screen.write_char(erase_step);
}

bool LineInput::at(char character) const {
    return m_read < m_length && m_line[m_read] == character;
}

void LineInput::skip_blanks() {
    while (m_read < m_length && is_blank(m_line[m_read])) {
        ++m_read;
    }
}

x87::Extended LineInput::next_number() {
    skip_blanks();
    // A cursor at the end of the line gives an empty view, which parses to 0 with nothing
    // consumed.
    const ParsedNumber parsed = parse_number(line().substr(m_read));
    m_read += parsed.consumed;
    skip_blanks();
    // Only a comma found here is passed. For "12abc" the cursor stays on "a", and the letters are
    // left to the next field.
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
        // Blanks before the comma belong to an unquoted field: "ano " keeps its last blank.
        while (m_read < m_length && m_line[m_read] != ',') {
            ++m_read;
        }
        end = m_read;
    }
    // For "\" a,b \"  ,x" the field is characters 1 to 5, the blanks at 7 and 8 are skipped, and
    // passing the comma at 9 leaves the cursor on "x".
    if (at(',')) {
        ++m_read;
    }
    return Text(line().substr(first, end - first));
}

}  // namespace console
