// Machine: the process-wide objects of one run wired together, given where
// keys come from, where the screen is shown and the break flag.
#pragma once

#include <atomic>

#include "console/key_queue.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "game/game_flow.h"
#include "numbers/random_generator.h"
#include "runtime/runtime.h"

namespace game {

struct Machine {
    Machine(int width, console::KeySource& source, console::ScreenSink& display,
            std::atomic<bool>& break_requested)
        : runtime(screen, keys, break_requested),
          screen(width, runtime),
          keys(source, display, runtime),
          input(screen, keys, runtime),
          generator(screen, input, runtime),
          flow(screen, keys, input, generator, runtime) {}

    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Declared first: the others refer to it, and it only keeps references.
    runtime::Runtime runtime;
    console::Screen screen;
    console::KeyQueue keys;
    console::LineInput input;
    numbers::RandomGenerator generator;
    GameFlow flow;
};

}  // namespace game
