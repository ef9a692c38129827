// Renderer: every frame is the shortest of a few correct ways to reach the
// model (repaint after erasing, update in place, hardware scroll then update),
// each built on a copy of the shadow, so the choice never risks correctness.
#include "platform/renderer.h"

#include <algorithm>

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

std::string wanted_row(const Screen& screen, int row) {
    std::string glyphs;
    for (int column = 1; column <= screen.width(); ++column) {
        glyphs.push_back(console::displayed_glyph(screen.character(row, column)));
    }
    return glyphs;
}

}  // namespace

Renderer::Renderer(int width) : m_width(width) {}

std::string Renderer::notice(int width) {
    return "Zvetsete okno na " + std::to_string(width) + "x24";
}

void Renderer::invalidate() {
    m_view = View{};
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

Renderer::View Renderer::prepare(const Screen& screen, std::string& out) const {
    View start = m_view;
    if (!start.attributes_reset) {
        out += Ecma48::reset_attributes;
        start.attributes_reset = true;
    }
    if (screen.cursor_visibility() == CursorVisibility::hidden &&
        start.visibility != CursorVisibility::hidden) {
        out += Ecma48::hide_cursor;
        start.visibility = CursorVisibility::hidden;
    }
    if (!start.scroll_region_set) {
        // After a resize terminals keep, clip or reset the region as they
        // please; line feeds are only safe once it is known.
        out += Ecma48::window_scroll_region;
        start.scroll_region_set = true;
        start.cursor.reset();
    }
    return start;
}

void Renderer::render_screen(const Screen& screen, std::string& out) {
    const View start = prepare(screen, out);
    Frame best = repaint(start, screen);
    const auto keep_shorter = [&best](Frame candidate) {
        if (candidate.bytes.size() < best.bytes.size()) {
            best = std::move(candidate);
        }
    };
    if (start.cells_known) {
        Frame update{start, {}};
        paint(update, screen);
        keep_shorter(std::move(update));
        const auto scrolled = screen.scroll_count() - m_seen_scrolls;
        if (scrolled > 0 && scrolled < static_cast<std::uint64_t>(Screen::window_rows)) {
            keep_shorter(scroll_then_update(start, screen, static_cast<int>(scrolled)));
        }
    }
    if (best.bytes.size() > drawn_at_once && best.view.visibility != CursorVisibility::hidden) {
        out += Ecma48::hide_cursor;
        best.view.visibility = CursorVisibility::hidden;
    }
    out += best.bytes;
    if (screen.cursor_visibility() == CursorVisibility::shown &&
        best.view.visibility != CursorVisibility::shown) {
        out += Ecma48::show_cursor;
        best.view.visibility = CursorVisibility::shown;
    }
    m_view = std::move(best.view);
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
    m_view = View{};
    m_view.attributes_reset = true;
    m_view.visibility = CursorVisibility::hidden;
    m_notice_shown = true;
}

Renderer::Frame Renderer::repaint(const View& from, const Screen& screen) const {
    Frame frame{from, std::string(Ecma48::erase_display)};
    frame.view.glyphs.assign(static_cast<std::size_t>(drawn_rows(m_size) * m_width), blank);
    frame.view.cells_known = true;
    paint(frame, screen);
    return frame;
}

Renderer::Frame Renderer::scroll_then_update(const View& from, const Screen& screen,
                                             int scrolled) const {
    Frame frame{from, {}};
    View& view = frame.view;
    move_cursor(frame, {Screen::window_rows, view.cursor ? view.cursor->column : 1});
    frame.bytes.append(static_cast<std::size_t>(scrolled), Ecma48::line_feed);
    const auto row_cells = static_cast<std::size_t>(m_width);
    const auto kept = static_cast<std::size_t>(Screen::window_rows - scrolled) * row_cells;
    std::copy_n(view.glyphs.begin() + static_cast<std::ptrdiff_t>(scrolled * m_width), kept,
                view.glyphs.begin());
    std::fill_n(view.glyphs.begin() + static_cast<std::ptrdiff_t>(kept),
                static_cast<std::size_t>(scrolled) * row_cells, blank);
    paint(frame, screen);
    return frame;
}

void Renderer::paint(Frame& frame, const Screen& screen) const {
    for (int row = 1; row <= drawn_rows(m_size); ++row) {
        paint_row(frame, row, wanted_row(screen, row));
    }
    move_cursor(frame, screen.cursor());
}

void Renderer::paint_row(Frame& frame, int row, const std::string& wanted) const {
    // A view of the shadow row, so it follows the cells painted below.
    const std::string_view shown = row_of(frame.view, row);
    if (shown == wanted) {
        return;
    }
    // The model's blank tail: where the terminal shows something there, one
    // erase may be cheaper than overwriting it.
    const auto tail = wanted.find_last_not_of(blank) + 1;  // 0 for a blank row
    const auto first_shown = shown.find_first_not_of(blank, tail);
    const auto last_shown = shown.find_last_not_of(blank);
    const bool erase_tail = first_shown != std::string_view::npos &&
                            static_cast<int>(last_shown - first_shown) + 1 > erase_threshold;
    const std::size_t painted = erase_tail ? first_shown : wanted.size();
    for (std::size_t index = 0; index < painted; ++index) {
        if (shown[index] != wanted[index]) {
            put(frame, row, static_cast<int>(index) + 1, wanted[index]);
        }
    }
    if (erase_tail) {
        move_cursor(frame, {row, static_cast<int>(first_shown) + 1});
        frame.bytes += Ecma48::erase_line_tail;
        const auto start = static_cast<std::size_t>((row - 1) * m_width) + first_shown;
        std::fill(frame.view.glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                  frame.view.glyphs.begin() + static_cast<std::ptrdiff_t>(row * m_width), blank);
    }
}

void Renderer::put(Frame& frame, int row, int column, char glyph_shown) const {
    move_cursor(frame, {row, column});
    frame.bytes += glyph_shown;
    frame.view.glyphs[static_cast<std::size_t>((row - 1) * m_width + column - 1)] = glyph_shown;
    // With autowrap off a write into the last column leaves the cursor where
    // terminals disagree.
    if (column == m_size.columns) {
        frame.view.cursor.reset();
    } else {
        frame.view.cursor = Position{row, column + 1};
    }
}

void Renderer::move_cursor(Frame& frame, Position to) const {
    append_cursor_move(frame.bytes, frame.view.cursor, to, row_of(frame.view, to.row));
    frame.view.cursor = to;
}

std::string_view Renderer::row_of(const View& view, int row) const {
    if (!view.cells_known || row > drawn_rows(m_size)) {
        return {};
    }
    return std::string_view(view.glyphs)
        .substr(static_cast<std::size_t>((row - 1) * m_width), static_cast<std::size_t>(m_width));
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
