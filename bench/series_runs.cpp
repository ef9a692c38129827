// The aged run plays its first games alone; then each game of the fresh run
// is followed by one of the aged run, while the other waits at its prompt.
#include "series_runs.h"

namespace bench {

SeriesRun run_series(const std::string& game, int games) {
    const Script aged_script = repeated_games_script(2 * games);
    const Script fresh_script = repeated_games_script(games);
    const auto per_game = lines_per_repeated_game;
    const auto played = static_cast<std::size_t>(games) * per_game;
    ScriptRun aged({game}, aged_script, {});
    aged.answer_lines(1 + played);
    ScriptRun fresh({game}, fresh_script, {});
    fresh.answer_lines(1);
    for (int turn = 0; turn < games; ++turn) {
        fresh.answer_lines(per_game);
        aged.answer_lines(per_game);
    }
    fresh.answer_lines(fresh_script.lines.size());
    aged.answer_lines(aged_script.lines.size());
    return {aged.figures(), fresh.figures()};
}

}  // namespace bench
