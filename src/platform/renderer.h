// Renderer: keeps a shadow of what the terminal shows and appends, for each
// frame, the bytes that bring it to the Screen model: a hardware scroll, the
// changed cells, the cursor. Pure: it fills a buffer and never touches a file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

    // Appends `screen` as plain lines from the top-left corner, blanks at
    // their ends left out, wrapped by the terminal where the window is too
    // narrow and scrolled into its history where it is too low; the cursor
    // ends behind it and the restore leaves it there.
    void append_plain_lines(const console::Screen& screen, std::string& out);

    // What a window too small for the screen shows instead.
    static std::string notice(int width);

  private:
    // What the terminal is known to be set to, besides the cells it shows.
    struct State {
        std::optional<console::Position> cursor;
        // Rows 1 to 24, so a line feed scrolls exactly the output window.
        bool scroll_region_set = false;
        std::optional<console::CursorVisibility> visibility;
        bool attributes_reset = false;
    };
    // One way of reaching the model: the cells it leaves shown (the drawn rows,
    // W each), the state it leaves and its bytes.
    struct Frame {
        std::string& glyphs;
        std::string& bytes;
        State state;
    };
    enum class Rows { changed, all };

    // Room for a full frame's cells, or bytes, once a buffer is first drawn on.
    void make_cells_room(std::string& cells) const;
    void make_bytes_room(std::string& bytes) const;
    // Appends what every frame after unknown state needs first.
    void prepare(const console::Screen& screen, std::string& out);
    void render_screen(const console::Screen& screen, std::string& out);
    void render_notice(std::string& out);
    void repaint(Frame& frame, const console::Screen& screen) const;
    void scroll_then_update(Frame& frame, const console::Screen& screen, int scrolled) const;
    void paint(Frame& frame, const console::Screen& screen, Rows rows) const;
    void paint_row(Frame& frame, const console::Screen& screen, int row) const;
    // Shows `cells`, the model's from index `first` of the row on.
    void put(Frame& frame, int row, std::size_t first, std::span<const std::uint8_t> cells) const;
    void move_cursor(Frame& frame, console::Position to) const;
    std::string_view row_of(const std::string& glyphs, int row) const;
    bool repaint_may_win(const Frame& best) const;

    int m_width;
    TerminalSize m_size{};
    State m_state;
    // The cells the terminal shows, when m_cells_known.
    std::string m_shown;
    bool m_cells_known = false;
    // The candidates' bytes and the cells of those not built on m_shown, kept
    // from frame to frame so that drawing one allocates nothing.
    std::string m_update_bytes;
    std::string m_scroll_glyphs;
    std::string m_scroll_bytes;
    std::string m_repaint_glyphs;
    std::string m_repaint_bytes;
    bool m_notice_shown = false;
    // Where output stopped, once a frame was drawn.
    std::optional<console::Position> m_resting;
    std::uint64_t m_seen_scrolls = 0;
    std::uint64_t m_seen_beeps = 0;
    std::uint64_t m_seen_changes = 0;
};

}  // namespace platform
