// Machine: the process-wide objects of one run, each built from the ones
// before it, given the platform the console talks to.
#pragma once

#include "console/console.h"
#include "console/platform.h"
#include "game/game_flow.h"
#include "numbers/random_generator.h"
#include "runtime/runtime.h"

namespace game {

struct Machine {
    Machine(int width, console::Platform& platform)
        : console(width, platform), runtime(console), flow(console, generator, runtime) {}

    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The whole run, to whichever end it comes; the platform's end of the run
    // shows the final screen.
    void run() {
        runtime.run([this] { flow.run(); });
    }

    console::Console console;
    runtime::Runtime runtime;
    numbers::RandomGenerator generator;
    GameFlow flow;
};

}  // namespace game
