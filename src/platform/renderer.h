// Renderer: keeps a shadow of what the terminal shows and appends, for each
// frame, the bytes that bring it to the Screen model: a hardware scroll, the
// changed cells, the cursor. Pure: it fills a buffer and never touches a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "platform/terminal_size.h"

namespace platform {

class Renderer {
  public:
    // `width` is W, fixed for the run.
    explicit Renderer(int width);

    // Appends the bytes that make a terminal of `size` show `screen` in its
    // top-left corner, or the notice to enlarge a window that is too small.
    void render(const console::Screen& screen, TerminalSize size, std::string& out);
    // Forgets what the terminal shows, after a resume or anything else that
    // may have changed it: the next frame repaints and places the cursor
    // absolutely.
    void invalidate();
    // Appends the bytes that hand the terminal back with the last frame left
    // visible: scroll region reset, cursor where output stopped, autowrap and
    // cursor on, normal attributes.
    void append_restore(std::string& out) const;

    // What a window too small for the screen shows instead.
    static std::string notice(int width);

  private:
    // What the terminal is known to show.
    struct View {
        std::string glyphs;  // the drawn rows, W cells each; valid when cells_known
        bool cells_known = false;
        std::optional<console::Position> cursor;
        // Rows 1 to 24, so a line feed scrolls exactly the output window.
        bool scroll_region_set = false;
        std::optional<console::CursorVisibility> visibility;
        bool attributes_reset = false;
    };
    // One way of reaching the model: its bytes and the view they leave.
    struct Frame {
        View view;
        std::string bytes;
    };

    // Appends what every frame after unknown state needs first; returns the
    // view that leaves.
    View prepare(const console::Screen& screen, std::string& out) const;
    void render_screen(const console::Screen& screen, std::string& out);
    void render_notice(std::string& out);
    Frame repaint(const View& from, const console::Screen& screen) const;
    Frame scroll_then_update(const View& from, const console::Screen& screen, int scrolled) const;
    void paint(Frame& frame, const console::Screen& screen) const;
    void paint_row(Frame& frame, int row, const std::string& wanted) const;
    void put(Frame& frame, int row, int column, char glyph) const;
    void move_cursor(Frame& frame, console::Position to) const;
    std::string_view row_of(const View& view, int row) const;

    int m_width;
    TerminalSize m_size{};
    View m_view;
    bool m_notice_shown = false;
    // Where output stopped, once a frame was drawn.
    std::optional<console::Position> m_resting;
    std::uint64_t m_seen_scrolls = 0;
    std::uint64_t m_seen_beeps = 0;
};

}  // namespace platform
