// Page: the console's platform in a browser page. Keys arrive from the page's
// key events into a queue, pasted text is typed from the page's side as the
// console takes it, the screen goes out into the page's grid, and a wait for a
// key suspends the game until the page's next key or break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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
    void let_typed_keys_in(const console::Screen& screen) override;
    void wait_for_key() override;
    void discard_typed_ahead() override;
    void present(const console::Screen& screen) override;
    bool take_break_request() override;
    // The final screen shown, then RunEnded back to the page's loop of runs.
    [[noreturn]] void end_run(const console::Screen& screen) override;

    // After the run: the final screen stays; returns once the player starts
    // the program again.
    void await_restart();

    // Keys typed one by one while the run could not take them yet, as a PC's
    // keyboard buffer holds them; the key events beyond it are dropped.
    static constexpr std::size_t queued_keys = 256;

  private:
    int m_width;
    std::deque<console::KeyCode> m_keys;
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
