// Terminal: the real terminal behind the console, its Platform. It presents
// the Screen through the Renderer, hands out keys through the KeyDecoder, and
// owns raw mode, the Break key, the size, the signals and giving it all back.
// The guardian is started before it, over the same terminal and restore.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/screen.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_size.h"
#include "platform/tty_device.h"

namespace platform {

// Every operation that touches the terminal may throw TerminalGone once it
// has hung up or failed; the program then ends as after a normal end.
class Terminal final : public console::Platform {
  public:
    // Over the opened terminal and the restore it shares with the guardian;
    // nothing is written or changed.
    Terminal(TtyDevice tty, TerminalRestore& restore);
    // Gives the terminal back if that was not done, and sets back the
    // handlers found at start.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // W: 80, or 40 when the terminal had fewer than 80 columns at start.
    int width() const { return m_width; }

    // A start-up check's message, before the terminal is taken: written as it
    // is, with no line end.
    void write_message(std::string_view message);
    // Raw mode, cursor hidden, autowrap off, and the handlers by the end of
    // the first frame; nothing is written or cleared, and the foreground
    // stays with the group that has it.
    // Started in the background, the program stops here until it is in the
    // foreground.
    void take();
    // Gives back: scroll region, cursor where output stopped and visible,
    // autowrap on, the settings found at start.
    void give_back();

    // Platform. Presenting brings the terminal up to date with one write();
    // a wait also ends on a break, a resize or a resume, so the console looks
    // again.
    std::optional<console::KeyCode> next_key() override;
    // Typed keys are in the kernel's queue as soon as they are typed.
    void let_typed_keys_in() override {}
    void wait_for_key() override;
    void discard_typed_ahead() override;
    void present(const console::Screen& screen) override;
    // The Break key read among the keys (Ctrl-\), or SIGINT from outside.
    bool take_break_request() override;
    // The final frame, the terminal given back, then exit(0): nothing unwinds,
    // since the first throw in a static binary costs more than the whole run.
    // A run that ends while the window is too small leaves its final screen
    // as plain lines.
    [[noreturn]] void end_run(const console::Screen& screen) override;

  private:
    void service_signals();
    void arm_signals();
    void enter_raw_mode();
    void publish_restore();

    TtyDevice m_tty;
    // Shared with the guardian.
    TerminalRestore& m_restore;
    TerminalSize m_size;
    int m_width;
    Renderer m_renderer;
    KeyDecoder m_decoder;
    TerminalSignals m_signals;
    std::string m_frame;
    std::string m_restore_bytes;
    bool m_taken = false;
    // Raw mode was entered and the next frame opens with the take sequence:
    // one write, and one wake of the terminal, for both.
    bool m_take_owed = false;
    // The last wait ended because the terminal had a byte to read.
    bool m_byte_waiting = false;
    // The Break key was read, in its turn among the keys typed.
    bool m_break_typed = false;
};

}  // namespace platform
