// The key poll: looks at the queue once and never waits.
#include "console/poll_key.h"

namespace console {

Text poll_key(KeyQueue& keys) {
    if (!keys.has_key()) {
        return {};  // no break check here: a requested break stays pending
    }
    const KeyCode key = keys.take_key();
    if (key.is_extended()) {
        return Text{'\0', static_cast<char>(key.scan)};
    }
    return Text(1, static_cast<char>(key.character));
}

}  // namespace console
