// The key poll: the oldest waiting key as a short text, or the empty text.
#pragma once

#include "console/key_queue.h"
#include "console/text.h"

namespace console {

// Never waits. One character for a character key; NUL and the scan code for
// an extended key; empty when no key is waiting.
Text poll_key(KeyQueue& keys);

}  // namespace console
