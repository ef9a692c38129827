// Terminal: what the handlers noted is looked at before each frame, never
// acted on inside a handler beyond a flag, except for giving the terminal back.
#include "platform/terminal.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/control_sequences.h"
#include "platform/guardian.h"
#include "platform/raw_mode.h"

namespace platform {

namespace {

KeyDecoder::Milliseconds now() {
    return std::chrono::duration_cast<KeyDecoder::Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void append_take_sequence(std::string& bytes) {
    bytes += Ecma48::hide_cursor;
    bytes += Ecma48::autowrap_off;
}

}  // namespace

Terminal::Terminal(TtyDevice tty, TerminalRestore& restore)
    : m_tty(std::move(tty)),
      m_restore(restore),
      m_size(m_tty.size()),
      m_width(screen_width_for(m_size.columns)),
      m_renderer(m_width),
      m_signals(m_tty.fd(), m_restore) {}

Terminal::~Terminal() {
    give_back();
}

void Terminal::write_message(std::string_view message) {
    m_tty.write_all(message, [] { return true; });
}

void Terminal::take() {
    if (m_taken) {
        return;
    }
    m_renderer.invalidate();
    publish_restore();
    enter_raw_mode();
    m_taken = true;
}

void Terminal::give_back() {
    if (!m_taken) {
        return;
    }
    arm_signals();
    m_signals.give_back_terminal();
    // The handlers stay until the Terminal goes: with nothing left taken they
    // only note, and the end of the run exits without setting each back.
    continue_guardian();
    m_taken = false;
}

void Terminal::enter_raw_mode() {
    // Setting what is already set changes nothing, but from the background
    // it stops the program, with its job, until it is in the foreground; in
    // the foreground it is not needed.
    if (!m_tty.in_foreground()) {
        // The stop comes through the handlers.
        arm_signals();
        m_tty.apply(m_tty.saved());
    }
    // Marked before the change, so that a signal from here on gives it back.
    m_restore.mark_taken();
    m_tty.apply(raw_mode_from(m_tty.saved()));
    m_take_owed = true;
}

// Taken in the foreground, the first frame goes out before any handler is
// set: the signals sent meanwhile wait for them, held back since the fork.
void Terminal::arm_signals() {
    // Looked at before every frame and wait: done once, it is done for good.
    if (m_signals.installed()) {
        return;
    }
    m_signals.install();
    let_signals_in();
}

void Terminal::publish_restore() {
    m_restore_bytes.clear();
    m_renderer.append_restore(m_restore_bytes);
    m_restore.set_restore_sequence(m_restore_bytes);
}

void Terminal::service_signals() {
    const TerminalSignals::Pending pending = m_signals.take_pending();
    if (pending.resumed && m_taken) {
        // The stop gave the terminal back; whatever ran meanwhile drew on it.
        enter_raw_mode();
        m_renderer.invalidate();
    }
    if (pending.resized || pending.resumed) {
        m_size = m_tty.size();
        m_renderer.invalidate();
    }
}

void Terminal::present(const console::Screen& screen) {
    if (!m_taken) {
        return;
    }
    service_signals();
    m_frame.clear();
    if (std::exchange(m_take_owed, false)) {
        append_take_sequence(m_frame);
    }
    m_renderer.render(screen, m_size, m_frame);
    // Before the write: from its first byte on, a dying or stopped program
    // must give back the terminal as this frame leaves it.
    publish_restore();
    // A stop in the middle of the frame leaves the rest unwritten: the
    // terminal is then someone else's, and the next frame repaints.
    const bool complete = m_tty.write_all(m_frame, [this] { return !m_signals.resume_pending(); });
    if (!complete) {
        m_renderer.invalidate();
    }
    arm_signals();
}

// The clock is read only while the decoder holds part of a key: a plain key
// needs no time, and the first frame touches no clock.
std::optional<console::KeyCode> Terminal::next_key() {
    if (m_decoder.holds_partial()) {
        m_decoder.advance_to(now());
    }
    for (;;) {
        if (const auto key = m_decoder.take()) {
            return key;
        }
        // A wait that ended on a readable terminal has answered the first look.
        if (!std::exchange(m_byte_waiting, false) && !m_tty.byte_ready()) {
            return std::nullopt;
        }
        if (const auto byte = m_tty.read_byte()) {
            if (*byte == break_character) {
                // Not a key: the console finds the request at its next look.
                m_break_typed = true;
                return std::nullopt;
            }
            m_decoder.feed(*byte, &now);
        }
    }
}

void Terminal::wait_for_key() {
    if (m_break_typed) {
        return;
    }
    arm_signals();
    std::optional<int> timeout;
    if (m_decoder.holds_partial()) {
        timeout = static_cast<int>(m_decoder.time_until_timeout(now())->count());
    }
    switch (m_tty.wait(m_signals.wake_fd(), timeout)) {
        case TtyDevice::WaitResult::readable:
            m_byte_waiting = true;
            break;
        case TtyDevice::WaitResult::woken:
            m_signals.drain_wake_pipe();
            break;
        case TtyDevice::WaitResult::timed_out:
            break;
    }
}

void Terminal::discard_typed_ahead() {
    m_decoder.reset();
    m_byte_waiting = false;
    m_tty.discard_input();
}

bool Terminal::take_break_request() {
    const bool from_outside = m_signals.take_break_request();
    return std::exchange(m_break_typed, false) || from_outside;
}

// Everything of the run went to the terminal with write(); exit() still
// flushes whatever standard I/O may hold.
void Terminal::end_run(const console::Screen& screen) {
    present(screen);
    if (m_taken && !shows_screen(m_size, m_width)) {
        // The notice would be all that is left of the run: the final screen
        // stays instead, for the window once it is large enough again, or
        // for its scrollback.
        m_frame.clear();
        m_renderer.append_plain_lines(screen, m_frame);
        publish_restore();
        m_tty.write_all(m_frame, [] { return true; });
    }
    give_back();
    tell_guardian_given_back_for_good();
    std::exit(EXIT_SUCCESS);
}

}  // namespace platform
