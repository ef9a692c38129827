// Page: the console's platform in a browser page. Keys arrive from the page's
// key events into a queue, pasted text is typed from the page's side as the
// console takes it, the screen goes out into the page's grid, a wait for a key
// suspends the game until the page's next key or break, and the end of the run
// leaves it for the page's next one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/key_code.h"
#include "console/platform.h"
#include "console/screen.h"
#include "web/key_event.h"
#include "web/spoken_lines.h"

namespace web {

enum class Taken : std::uint8_t { no, yes };

class Page final : public console::Platform {
  public:
    // The grid made ready for `width` columns, as it stands from the run before.
    explicit Page(int width);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    int width() const { return m_width; }

    // A key event of the page, decided at once; when the console takes it, the
    // browser should not act on it too.
    Taken receive(const KeyEvent& event);
    void request_break();

    std::optional<console::KeyCode> next_key() override;
    void let_typed_keys_in() override;
    void wait_for_key() override;
    void discard_typed_ahead() override;
    void present(const console::Screen& screen) override;
    bool take_break_request() override;
    // The final screen shown, the run's frames are left to the page: it
    // starts the next run on a stack of its own.
    [[noreturn]] void end_run(const console::Screen& screen) override;

    // Keys typed one by one while the run could not take them yet, as a PC's
    // keyboard buffer holds them; the key events beyond it are dropped.
    static constexpr std::size_t queued_keys = 256;

  private:
    int m_width;
    // A ring of the keys not yet taken, the oldest at m_first.
    std::array<console::KeyCode, queued_keys> m_keys;
    std::size_t m_first = 0;
    std::size_t m_key_count = 0;
    bool m_break_requested = false;
    // What each row of the grid shows; empty until this run presents it.
    std::vector<std::string> m_shown_rows;
    // The screen's change count at the last present, once there was one: rows
    // stamped no later still show what they did.
    std::optional<std::uint64_t> m_seen_changes;
    std::string m_row_text;
    SpokenLines m_spoken;
};

}  // namespace web
