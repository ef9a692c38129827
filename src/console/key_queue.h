// KeyQueue: the one queue of keys pressed and not yet taken, oldest first,
// shared by the line editor and the key poll.
#pragma once

#include <optional>

#include "console/key_code.h"
#include "console/key_source.h"
#include "console/run_control.h"
#include "console/screen_sink.h"

namespace console {

class KeyQueue {
  public:
    KeyQueue(KeySource& source, ScreenSink& display, RunControl& run);

    // Whether a key is waiting; never waits.
    bool has_key();
    // The oldest key, waiting for one if need be; checks for a break first and
    // on every turn of the wait.
    KeyCode take_key();
    // Forgets every waiting key, the ones still in the terminal too.
    void discard();

  private:
    KeySource& m_source;
    ScreenSink& m_display;
    RunControl& m_run;
    // The key taken from the source and not yet from the queue; the source
    // itself holds the keys behind it, in order.
    std::optional<KeyCode> m_waiting;
};

}  // namespace console
