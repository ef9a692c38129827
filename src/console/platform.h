// Platform: everything the console asks of the world outside it, and nothing
// else. The terminal implements it, a web page can, and tests script it. Keys
// may arrive at any moment; the console only looks when it wants one.
#pragma once

#include <optional>

#include "console/key_code.h"

namespace console {

class Screen;

class Platform {
  public:
    // The oldest complete key typed and not yet taken, if there is one now.
    virtual std::optional<KeyCode> next_key() = 0;
    // Before a look for a key that will not wait for one: lets every key typed
    // up to now arrive. A terminal has them already; a page whose key events
    // queue behind the running program lets them in, showing nothing: the
    // terminal shows no frame here.
    virtual void let_typed_keys_in() = 0;
    // Blocks until a key may be ready or something else happened (a break, a
    // resize); it may return without a key, and the console looks again.
    virtual void wait_for_key() = 0;
    // Forgets every key typed ahead and not yet taken.
    virtual void discard_typed_ahead() = 0;
    // Brings the display up to date with `screen`: before every wait for a key.
    virtual void present(const Screen& screen) = 0;
    // Whether a break was requested since the last call; asking takes it.
    virtual bool take_break_request() = 0;
    // The end of the run, every way it comes: the display shows `screen` as
    // the run left it, the console is given back and the process exits with
    // status 0. A test throws RunEnded to its own loop instead; the page
    // leaves the run's frames to start the next run on a stack of its own.
    [[noreturn]] virtual void end_run(const Screen& screen) = 0;

  protected:
    ~Platform() = default;
};

}  // namespace console
