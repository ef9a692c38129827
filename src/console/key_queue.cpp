// KeyQueue: keys leave the source only when the program asks for them, so keys
// typed ahead stay where they are until then.
#include "console/key_queue.h"

namespace console {

KeyQueue::KeyQueue(KeySource& source, ScreenSink& display, RunControl& run)
    : m_source(source), m_display(display), m_run(run) {}

bool KeyQueue::has_key() {
    if (!m_waiting) {
        m_waiting = m_source.next_key();
    }
    return m_waiting.has_value();
}

KeyCode KeyQueue::take_key() {
    for (;;) {
        m_run.check_break();
        if (has_key()) {
            const KeyCode key = *m_waiting;
            m_waiting.reset();
            return key;
        }
        m_display.flush();
        m_source.wait_for_key();
    }
}

void KeyQueue::discard() {
    m_waiting.reset();
    m_source.discard_typed_ahead();
}

}  // namespace console
