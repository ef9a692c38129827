// What the game may write to its terminal, whatever it is fed: the screen's
// printable ASCII, CR, LF, BS, and its own few control sequences
// (platform/control_sequences.h), with cursor addresses inside the screen.
// Anything else would let typed bytes reach the terminal. BEL is foreign too:
// the game never sounds the beep, and a bell no one asked for is a fault.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// Every byte or sequence of `bytes` outside that set, one finding per line
// with its offset; empty when the output is clean. `width` is W.
std::string foreign_output(std::string_view bytes, int width = 80);

}  // namespace e2e
