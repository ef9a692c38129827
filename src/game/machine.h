// Machine: the process-wide objects of one run, each built from the ones
// before it, given the platform the console talks to.
#pragma once

#include "console/console.h"
#include "console/platform.h"
#include "console/run_end.h"
#include "game/game_flow.h"
#include "generator/random_generator.h"

namespace game {

struct Machine {
    Machine(int width, console::Platform& platform)
        : console(width, platform), flow(console, generator) {}

    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The whole run, to whichever end it comes; the platform's end of the run
    // shows the final screen. On the terminal the process ends inside; a page
    // or a test comes back here, the report, if any, on the screen already.
    void run() {
        try {
            flow.run();
        } catch (const console::RunEnded&) {
        }
    }

    console::Console console;
    generator::RandomGenerator generator;
    GameFlow flow;
};

}  // namespace game
