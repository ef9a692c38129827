// Page: the page's script does the DOM work (page.js); this side decides what
// changed. The wait is Emscripten's ASYNCIFY around an awaited promise, which
// the page resolves with its next key or break: no timer, no busy loop.
#include "web/page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <utility>

#include "console/run_end.h"

namespace {

EM_JS(void, page_open, (int width), { blikotaryPage.open(width); });
EM_JS(void, page_show_row, (int row, const char* text, int length),
      { blikotaryPage.showRow(row, UTF8ToString(text, length)); });
EM_JS(void, page_presented, (int row, int column, int shown),
      { blikotaryPage.presented(row, column, Boolean(shown)); });
EM_ASYNC_JS(void, page_wait_for_event, (), { await blikotaryPage.nextEvent(); });
EM_ASYNC_JS(void, page_let_events_in, (), { await blikotaryPage.letEventsIn(); });
EM_ASYNC_JS(void, page_wait_for_restart, (), { await blikotaryPage.ended(); });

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
            m_keys.push_back(key.key);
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

std::optional<console::KeyCode> Page::next_key() {
    if (m_keys.empty()) {
        return std::nullopt;
    }
    const console::KeyCode key = m_keys.front();
    m_keys.pop_front();
    return key;
}

// The run goes on in the task of the event that woke it, so the key events
// that came meanwhile are still the browser's. Shown first: after an input
// event the browser paints before it runs anything else.
void Page::let_typed_keys_in(const console::Screen& screen) {
    present(screen);
    page_let_events_in();
}

void Page::wait_for_key() {
    if (m_keys.empty() && !m_break_requested) {
        page_wait_for_event();
    }
}

void Page::discard_typed_ahead() {
    m_keys.clear();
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
    page_presented(cursor.row, cursor.column,
                   screen.cursor_visibility() == console::CursorVisibility::shown ? 1 : 0);
}

bool Page::take_break_request() {
    return std::exchange(m_break_requested, false);
}

void Page::end_run(const console::Screen& screen) {
    present(screen);
    throw console::RunEnded{};
}

void Page::await_restart() {
    page_wait_for_restart();
}

}  // namespace web
