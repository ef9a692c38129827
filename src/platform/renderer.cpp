// Renderer: every frame is the shortest of a few correct ways to reach the
// model (repaint after erasing, update in place, hardware scroll then update),
// each drawn on cells of its own, so the choice never risks correctness.
#include "platform/renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/control_sequences.h"
#include "platform/cursor_moves.h"

namespace platform {

namespace {

using console::CursorVisibility;
using console::Position;
using console::Screen;

constexpr char blank = ' ';
// A blank tail longer than this is erased with one sequence, not overwritten.
constexpr int erase_threshold = 3;
// A frame this short reaches the terminal whole, in one read (and in one
// segment over ssh), and is drawn at once. A longer one may be drawn piece by
// piece, so a shown cursor is hidden while it is, and never runs along rows.
constexpr std::size_t drawn_at_once = 512;
// A frame's buffers get room for a full repaint when first drawn on, so that
// drawing never grows them, and no more: every page the first frame touches
// is a fault before the title shows, and a game waiting at its prompt keeps
// them all. A repaint writes each row's cells at most once (a move over cells
// shown right is never longer than rewriting them), one cursor position and
// one erase per row, and a few sequences of its own.
constexpr std::size_t row_sequences = 16;
constexpr std::size_t frame_sequences = 64;

void make_room(std::string& buffer, std::size_t capacity) {
    if (buffer.capacity() < capacity) {
        buffer.reserve(capacity);
    }
}

}  // namespace

Renderer::Renderer(int width) : m_width(width) {}

// Room is made at the first frame rather than at construction: the guardian
// is forked in between, and every page touched before the fork and written
// after it costs a copy in each process.
void Renderer::make_cells_room(std::string& cells) const {
    make_room(cells, static_cast<std::size_t>(Screen::rows * m_width));
}

void Renderer::make_bytes_room(std::string& bytes) const {
    make_room(bytes, static_cast<std::size_t>(Screen::rows * m_width) +
                         Screen::rows * row_sequences + frame_sequences);
}

std::string Renderer::notice(int width) {
    return "Zvetsete okno na " + std::to_string(width) + "x24";
}

void Renderer::invalidate() {
    m_state = State{};
    m_cells_known = false;
    m_notice_shown = false;
}

void Renderer::render(const Screen& screen, TerminalSize size, std::string& out) {
    if (size != m_size) {
        m_size = size;
        invalidate();
    }
    if (shows_screen(size, m_width)) {
        if (m_notice_shown) {
            invalidate();
        }
        render_screen(screen, out);
        m_resting = screen.cursor();
    } else {
        render_notice(out);
        m_resting = Position{2, 1};
    }
    if (screen.beep_count() != m_seen_beeps) {
        out += Ecma48::bell;
    }
    m_seen_beeps = screen.beep_count();
    m_seen_scrolls = screen.scroll_count();
}

void Renderer::prepare(const Screen& screen, std::string& out) {
    if (!m_state.attributes_reset) {
        out += Ecma48::reset_attributes;
        m_state.attributes_reset = true;
    }
    if (screen.cursor_visibility() == CursorVisibility::hidden &&
        m_state.visibility != CursorVisibility::hidden) {
        out += Ecma48::hide_cursor;
        m_state.visibility = CursorVisibility::hidden;
    }
    if (!m_state.scroll_region_set) {
        // After a resize terminals keep, clip or reset the region as they
        // please; line feeds are only safe once it is known.
        out += Ecma48::window_scroll_region;
        m_state.scroll_region_set = true;
        m_state.cursor.reset();
    }
}

// The update is drawn on the shown cells themselves and looks only at the rows
// the model changed; the other ways are built only when they could be shorter.
// On equal length a repaint wins over the update, and the update over a scroll.
void Renderer::render_screen(const Screen& screen, std::string& out) {
    prepare(screen, out);
    Frame update{m_shown, m_update_bytes, m_state};
    Frame scroll{m_scroll_glyphs, m_scroll_bytes, m_state};
    Frame fresh{m_repaint_glyphs, m_repaint_bytes, m_state};
    Frame* best = nullptr;
    if (m_cells_known) {
        const auto scrolled = screen.scroll_count() - m_seen_scrolls;
        const bool scroll_built =
            scrolled > 0 && scrolled < static_cast<std::uint64_t>(Screen::window_rows);
        if (scroll_built) {
            // From the cells shown before the update changes them.
            make_cells_room(scroll.glyphs);
            make_bytes_room(scroll.bytes);
            scroll.glyphs = m_shown;
            scroll_then_update(scroll, screen, static_cast<int>(scrolled));
        }
        make_bytes_room(update.bytes);
        update.bytes.clear();
        paint(update, screen, Rows::changed);
        best = scroll_built && scroll.bytes.size() < update.bytes.size() ? &scroll : &update;
    }
    if (best == nullptr || repaint_may_win(*best)) {
        repaint(fresh, screen);
        if (best == nullptr || fresh.bytes.size() <= best->bytes.size()) {
            best = &fresh;
        }
    }
    if (best->bytes.size() > drawn_at_once && best->state.visibility != CursorVisibility::hidden) {
        out += Ecma48::hide_cursor;
        best->state.visibility = CursorVisibility::hidden;
    }
    out += best->bytes;
    if (screen.cursor_visibility() == CursorVisibility::shown &&
        best->state.visibility != CursorVisibility::shown) {
        out += Ecma48::show_cursor;
        best->state.visibility = CursorVisibility::shown;
    }
    m_state = best->state;
    if (&best->glyphs != &m_shown) {
        m_shown.swap(best->glyphs);
    }
    m_cells_known = true;
    m_seen_changes = screen.change_count();
}

// A repaint erases, then writes every cell that is not blank at least once;
// `best` leaves the model's cells, as every candidate does. Most echoes are
// shorter than the erase alone, so the cells are counted only past it.
bool Renderer::repaint_may_win(const Frame& best) const {
    const std::size_t length = best.bytes.size();
    if (length < Ecma48::erase_display.size()) {
        return false;
    }
    const auto blanks =
        static_cast<std::size_t>(std::count(best.glyphs.begin(), best.glyphs.end(), blank));
    return length >= Ecma48::erase_display.size() + best.glyphs.size() - blanks;
}

void Renderer::render_notice(std::string& out) {
    if (m_notice_shown) {
        return;
    }
    out += Ecma48::reset_attributes;
    out += Ecma48::hide_cursor;
    append_cursor_position(out, 1, 1);
    out += Ecma48::erase_display;
    out += notice(m_width).substr(0, static_cast<std::size_t>(std::max(m_size.columns, 0)));
    m_state = State{};
    m_state.attributes_reset = true;
    m_state.visibility = CursorVisibility::hidden;
    m_cells_known = false;
    m_notice_shown = true;
}

void Renderer::append_plain_lines(const Screen& screen, std::string& out) {
    out += Ecma48::reset_scroll_region;
    out += Ecma48::reset_attributes;
    append_cursor_position(out, 1, 1);
    out += Ecma48::erase_display;
    out += Ecma48::autowrap_on;
    int last = Screen::rows;
    while (last > 1 && screen.row_text(last).find_last_not_of(blank) == std::string::npos) {
        --last;
    }
    for (int row = 1; row <= last; ++row) {
        std::string line;
        for (const std::uint8_t character : screen.row_characters(row)) {
            line += console::displayed_glyph(character);
        }
        line.erase(line.find_last_not_of(blank) + 1);
        out += line;
        if (row < last) {
            out += "\r\n";
        }
    }
    invalidate();
    m_resting.reset();
}

void Renderer::repaint(Frame& frame, const Screen& screen) const {
    make_cells_room(frame.glyphs);
    make_bytes_room(frame.bytes);
    frame.bytes.assign(Ecma48::erase_display);
    frame.glyphs.assign(static_cast<std::size_t>(drawn_rows(m_size) * m_width), blank);
    paint(frame, screen, Rows::all);
}

void Renderer::scroll_then_update(Frame& frame, const Screen& screen, int scrolled) const {
    frame.bytes.clear();
    move_cursor(frame, {Screen::window_rows, frame.state.cursor ? frame.state.cursor->column : 1});
    frame.bytes.append(static_cast<std::size_t>(scrolled), Ecma48::line_feed);
    const auto row_cells = static_cast<std::size_t>(m_width);
    const auto kept = static_cast<std::size_t>(Screen::window_rows - scrolled) * row_cells;
    std::copy_n(frame.glyphs.begin() + static_cast<std::ptrdiff_t>(scrolled * m_width), kept,
                frame.glyphs.begin());
    std::fill_n(frame.glyphs.begin() + static_cast<std::ptrdiff_t>(kept),
                static_cast<std::size_t>(scrolled) * row_cells, blank);
    paint(frame, screen, Rows::all);
}

void Renderer::paint(Frame& frame, const Screen& screen, Rows rows) const {
    const int drawn = drawn_rows(m_size);
    for (int row = 1; row <= drawn; ++row) {
        if (rows == Rows::all || screen.row_changed_at(row) > m_seen_changes) {
            paint_row(frame, screen, row);
        }
    }
    move_cursor(frame, screen.cursor());
}

void Renderer::paint_row(Frame& frame, const Screen& screen, int row) const {
    const std::span<const std::uint8_t> wanted = screen.row_characters(row);
    // A view of the shadow row, so it follows the cells painted below.
    const std::string_view shown = row_of(frame.glyphs, row);
    const auto differs = [&](std::size_t index) {
        return console::displayed_glyph(wanted[index]) != shown[index];
    };
    // Equal bytes are equal glyphs: a row shown right, as most rows of a
    // repaint are blank ones on blank cells, is passed over in one compare.
    if (shown.size() == wanted.size() &&
        std::memcmp(wanted.data(), shown.data(), wanted.size()) == 0) {
        return;
    }
    std::size_t first_difference = 0;
    while (first_difference < wanted.size() && !differs(first_difference)) {
        ++first_difference;
    }
    if (first_difference == wanted.size()) {
        return;
    }
    // The model's blank tail: where the terminal shows something there, one
    // erase may be cheaper than overwriting it.
    std::size_t tail = wanted.size();  // 0 for a blank row
    while (tail > 0 && wanted[tail - 1] == Screen::blank) {
        --tail;
    }
    // What the terminal shows there: from first_shown up to shown_end.
    std::size_t shown_end = shown.size();
    while (shown_end > tail && shown[shown_end - 1] == blank) {
        --shown_end;
    }
    std::size_t first_shown = tail;
    while (first_shown < shown_end && shown[first_shown] == blank) {
        ++first_shown;
    }
    const bool erase_tail = shown_end - first_shown > static_cast<std::size_t>(erase_threshold);
    // Beyond both the model's cells and the shown ones, all is blank.
    const std::size_t painted = erase_tail ? first_shown : std::max(tail, shown_end);
    // Each run of differing cells is one cursor move and its glyphs.
    for (std::size_t index = first_difference; index < painted;) {
        std::size_t end = index;
        while (end < painted && differs(end)) {
            ++end;
        }
        if (end == index) {
            ++index;
            continue;
        }
        put(frame, row, index, wanted.subspan(index, end - index));
        index = end;
    }
    if (erase_tail) {
        move_cursor(frame, {row, static_cast<int>(first_shown) + 1});
        frame.bytes += Ecma48::erase_line_tail;
        const auto start = static_cast<std::size_t>((row - 1) * m_width) + first_shown;
        std::fill(frame.glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                  frame.glyphs.begin() + static_cast<std::ptrdiff_t>(row * m_width), blank);
    }
}

void Renderer::put(Frame& frame, int row, std::size_t first,
                   std::span<const std::uint8_t> cells) const {
    move_cursor(frame, {row, static_cast<int>(first) + 1});
    const auto start = static_cast<std::size_t>((row - 1) * m_width) + first;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const char glyph = console::displayed_glyph(cells[index]);
        frame.bytes += glyph;
        frame.glyphs[start + index] = glyph;
    }
    // With autowrap off a write into the last column leaves the cursor where
    // terminals disagree.
    const int last_column = static_cast<int>(first + cells.size());
    if (last_column == m_size.columns) {
        frame.state.cursor.reset();
    } else {
        frame.state.cursor = Position{row, last_column + 1};
    }
}

void Renderer::move_cursor(Frame& frame, Position to) const {
    // Most cells are painted where the last one left the cursor.
    if (frame.state.cursor == to) {
        return;
    }
    append_cursor_move(frame.bytes, frame.state.cursor, to, row_of(frame.glyphs, to.row));
    frame.state.cursor = to;
}

std::string_view Renderer::row_of(const std::string& glyphs, int row) const {
    if (row > drawn_rows(m_size)) {
        return {};
    }
    return std::string_view(glyphs).substr(static_cast<std::size_t>((row - 1) * m_width),
                                           static_cast<std::size_t>(m_width));
}

void Renderer::append_restore(std::string& out) const {
    if (m_resting) {
        out += Ecma48::reset_scroll_region;
        append_cursor_position(out, m_resting->row, m_resting->column);
    }
    out += Ecma48::autowrap_on;
    out += Ecma48::show_cursor;
    out += Ecma48::reset_attributes;
}

}  // namespace platform
