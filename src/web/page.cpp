// Page: the page's script does the DOM work (page.js); this side decides what
// changed. A wait is Emscripten's ASYNCIFY sleep, which the page wakes
// synchronously from the event that brings a key or a break: no timer, no busy
// loop, and the key is on the screen before the event's handler returns. The
// end of a run is a JavaScript throw through the run's frames: no C++
// exception, so the page carries no unwinding code.
#include "web/page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "console/line_input.h"

namespace {

EM_JS(void, page_open, (int width), { blikotaryPage.open(width); });
EM_JS(void, page_show_row, (int row, const char* text, int length),
      { blikotaryPage.showRow(row, UTF8ToString(text, length)); });
EM_JS(void, page_presented, (int row, int column, int shown),
      { blikotaryPage.presented(row, column, Boolean(shown)); });
EM_JS(void, page_say, (const char* text, int length),
      { blikotaryPage.say(UTF8ToString(text, length)); });
// The next character of text pasted or typed into the page's input box, or -1.
EM_JS(int, page_next_typed, (), { return blikotaryPage.nextTyped(); });
EM_JS(void, page_discard_typed, (), { blikotaryPage.discardTyped(); });
EM_JS(void, page_wait_for_event, (),
      { Asyncify.handleSleep(function(wakeUp) { blikotaryPage.waitForEvent(wakeUp); }); });
EM_JS(void, page_let_events_in, (),
      { Asyncify.handleSleep(function(wakeUp) { blikotaryPage.letEventsIn(wakeUp); }); });
EM_JS(void, page_end_run, (), { blikotaryPage.endRun(); });

}  // namespace

namespace web {

Page::Page(int width) : m_width(width), m_shown_rows(console::Screen::rows) {
    page_open(width);
}

Taken Page::receive(const KeyEvent& event) {
    const ConsoleKey key = console_key(event);
    switch (key.meaning) {
        case KeyMeaning::none:
            return Taken::no;
        case KeyMeaning::key:
            // The poll gives only a space an effect, and the line editor takes
            // a space: a key the editor ignores has none at any prompt, so it
            // keeps the browser's (reload, zoom, tabs, the address bar).
            if (!console::LineInput::acts_on(key.key)) {
                return Taken::no;
            }
            if (m_key_count < queued_keys) {
                m_keys[(m_first + m_key_count++) % queued_keys] = key.key;
            }
            return Taken::yes;
        case KeyMeaning::break_request:
            request_break();
            return Taken::yes;
    }
    return Taken::no;
}

void Page::request_break() {
    m_break_requested = true;
}

// Single keys first: a paste is taken whole within the event that brought it,
// so no key event can come between its characters.
std::optional<console::KeyCode> Page::next_key() {
    if (m_key_count > 0) {
        const console::KeyCode key = m_keys[m_first];
        m_first = (m_first + 1) % queued_keys;
        --m_key_count;
        return key;
    }
    const int typed = page_next_typed();
    if (typed < 0) {
        return std::nullopt;
    }
    return typed_key(static_cast<char32_t>(typed));
}

// The run goes on in the task of the event that woke it, so the key events
// that came meanwhile are still the browser's: one turn of its event loop lets
// them in. Nothing is presented: the terminal shows no frame at the poll.
void Page::let_typed_keys_in() {
    page_let_events_in();
}

void Page::wait_for_key() {
    if (m_key_count == 0 && !m_break_requested) {
        page_wait_for_event();
    }
}

void Page::discard_typed_ahead() {
    m_key_count = 0;
    page_discard_typed();
}

void Page::present(const console::Screen& screen) {
    for (int row = 1; row <= console::Screen::rows; ++row) {
        if (m_seen_changes && screen.row_changed_at(row) <= *m_seen_changes) {
            continue;
        }
        m_row_text.clear();
        for (const std::uint8_t character : screen.row_characters(row)) {
            m_row_text.push_back(console::displayed_glyph(character));
        }
        std::string& shown = m_shown_rows[static_cast<std::size_t>(row - 1)];
        if (m_row_text != shown) {
            page_show_row(row, m_row_text.data(), static_cast<int>(m_row_text.size()));
            shown = m_row_text;
        }
    }
    m_seen_changes = screen.change_count();
    const console::Position cursor = screen.cursor();
    for (const std::string& line : m_spoken.update(m_shown_rows, cursor, screen.scroll_count())) {
        page_say(line.data(), static_cast<int>(line.size()));
    }
    page_presented(cursor.row, cursor.column,
                   screen.cursor_visibility() == console::CursorVisibility::shown ? 1 : 0);
}

bool Page::take_break_request() {
    return std::exchange(m_break_requested, false);
}

void Page::end_run(const console::Screen& screen) {
    present(screen);
    page_end_run();
    std::abort();  // the page's throw never comes back
}

}  // namespace web
