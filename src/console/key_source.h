// Where keys come from: the terminal in the program, a script in tests.
#pragma once

#include <optional>

#include "console/key_code.h"

namespace console {

class KeySource {
  public:
    // The next complete key if one can be had without waiting.
    virtual std::optional<KeyCode> next_key() = 0;
    // Blocks until a key may be ready or something wakes the program (a break,
    // a resize); returns without a key in the latter case.
    virtual void wait_for_key() = 0;
    // Forgets every key typed ahead and not yet taken.
    virtual void discard_typed_ahead() = 0;

  protected:
    ~KeySource() = default;
};

}  // namespace console
