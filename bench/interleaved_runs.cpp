// The rounds take the three programs in turn, each round starting one later,
// so that no program always runs right after another.
#include "interleaved_runs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <thread>

#include "held_in_memory.h"

namespace bench {

namespace {

Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

// Scripts that never idle.
void run_round(const Options& options, RoundRuns& runs, int round) {
    const std::array<std::pair<const std::string*, Runs*>, 3> programs{
        {{&options.game, &runs.game},
         {&options.guarded_floor, &runs.guarded_floor},
         {&options.floor, &runs.floor}}};
    for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const auto& [program, figures] =
            programs[(turn + static_cast<std::size_t>(round)) % programs.size()];
        figures->push_back(run_script({*program}, runs.script, {}));
    }
}

// The runs of an idle round idle at their prompts together, each beginning
// its idle a step after the one before: a round then lasts one idle time and
// the steps, not an idle time for each run. Each key after idling still
// follows the whole idle time of its program, and a step in which no other
// program ran; the three programs' keys come within seconds of each other,
// in the same spell of the machine.
void run_idle_round(const Options& options, InterleavedRuns& runs, int round,
                    Clock::duration idle) {
    struct Turn {
        const std::string* program;
        const Script* script;
        Runs* figures;
    };
    std::array<Turn, idle_round_runs> turns{
        {{&options.game, &runs.title.script, &runs.title.game},
         {&options.guarded_floor, &runs.title.script, &runs.title.guarded_floor},
         {&options.floor, &runs.title.script, &runs.title.floor},
         {&options.game, &runs.short_game, &runs.short_game_runs},
         {&options.game, &runs.lost_game, &runs.lost_game_runs}}};
    std::rotate(turns.begin(), turns.begin() + round % idle_round_runs, turns.end());
    const auto step = idle / idle_round_runs;
    std::deque<ScriptRun> idling;
    for (const Turn& turn : turns) {
        if (!idling.empty()) {
            std::this_thread::sleep_until(idling.back().idle_began() + step);
        }
        idling.emplace_back(Command{*turn.program}, *turn.script, idle).start_idling();
    }
    for (std::size_t index = 0; index < turns.size(); ++index) {
        idling[index].answer_lines(turns[index].script->lines.size());
        turns[index].figures->push_back(idling[index].figures());
    }
}

}  // namespace

InterleavedRuns run_interleaved(const Options& options) {
    InterleavedRuns runs{{start_script(), {}, {}, {}},
                         {title_script(), {}, {}, {}},
                         {title_only_script(), {}, {}, {}},
                         short_game_script(),
                         {},
                         lost_game_script(),
                         {}};
    const auto idle = seconds(options.idle_seconds);
    const HeldInMemory game_file(options.game);
    const HeldInMemory guarded_floor_file(options.guarded_floor);
    const HeldInMemory floor_file(options.floor);
    for (const HeldInMemory* file : {&game_file, &guarded_floor_file, &floor_file}) {
        if (!file->problem().empty()) {
            std::printf("not held in memory, so a start may read from disk: %s\n",
                        file->problem().c_str());
        }
    }
    for (const std::string* program : {&options.game, &options.guarded_floor, &options.floor}) {
        run_script({*program}, runs.start.script, {});
    }
    for (int round = 1; round <= options.start_runs; ++round) {
        if (round % 10 == 1) {
            std::fprintf(stderr, "start round %d of %d\n", round, options.start_runs);
        }
        run_round(options, runs.start, round);
    }
    for (int round = 1; round <= options.title_runs; ++round) {
        if (round % 100 == 1) {
            std::fprintf(stderr, "title round %d of %d\n", round, options.title_runs);
        }
        run_round(options, runs.title_only, round);
    }
    for (int round = 1; round <= options.runs; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round, options.runs);
        run_idle_round(options, runs, round, idle);
    }
    return runs;
}

}  // namespace bench
