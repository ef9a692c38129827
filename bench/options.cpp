// The command line of the whole-run benchmark:
//
//   whole_run GAME GUARDED_FLOOR FLOOR [--runs N] [--start-runs N]
//             [--title-runs N] [--idle-seconds S] [--series-runs R]
//             [--concurrent-games G]
//             [--budget NAME=LIMIT]...
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace bench {

namespace {

// Turns the benchmark's arguments into an Options value: three programs by position, then name and
// value pairs that overwrite the defaults one by one. parse_options sends each argument it can't
// use here, and as this function never returns, the code after a failed check can rely on the
// checked value. The budget names it prints come from the same Budgets object that the parser
// fills.
[[noreturn]] void usage(const char* program, const Budgets& budgets) {
    std::fprintf(stderr,
                 "usage: %s GAME GUARDED_FLOOR FLOOR [--runs N] [--start-runs N]\n"
                 "       [--title-runs N] [--idle-seconds S] [--series-runs R]\n"
                 "       [--concurrent-games G]\n"
                 "       [--budget NAME=LIMIT]...\n"
                 "budgets: %s\n",
                 program, budgets.options().c_str());
    std::exit(2);
}

// The whole text as a number; nothing when it holds anything else.
std::optional<double> number(std::string_view text) {
    // strtod needs a terminating null, which a string_view doesn't promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it can't use, so "20x" leaves end on the x and is
    // refused. Empty text would leave end at its own end and pass as 0, hence the separate test.
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Options parse_options(int argc, char** argv) {
    Options options;
    constexpr int programs = 3;
    if (argc < 1 + programs) {
        usage(argv[0], options.budgets);
    }
    options.game = argv[1];
    options.guarded_floor = argv[2];
    options.floor = argv[3];
    // Pairs start at argv[4]; the step of two keeps index on a name.
    for (int index = 1 + programs; index < argc; index += 2) {
        const std::string_view name = argv[index];
        if (index + 1 == argc) {
            usage(argv[0], options.budgets);
        }
        const std::string_view value = argv[index + 1];
        if (name == "--budget") {
            const auto equals = value.find('=');
            // Without '=' the limit stays empty, and the test below then stops before set() is
            // called.
            const auto limit =
                equals == std::string_view::npos ? std::nullopt : number(value.substr(equals + 1));
            if (!limit || !options.budgets.set(value.substr(0, equals), *limit)) {
                usage(argv[0], options.budgets);
            }
            continue;
        }
        const auto figure = number(value);
        if (!figure) {
            usage(argv[0], options.budgets);
        }
        if (name == "--runs") {
            // The cast drops a fraction: "2.9" gives 2 runs.
            options.runs = static_cast<int>(*figure);
        } else if (name == "--start-runs") {
            options.start_runs = static_cast<int>(*figure);
        } else if (name == "--title-runs") {
            options.title_runs = static_cast<int>(*figure);
        } else if (name == "--idle-seconds") {
            options.idle_seconds = *figure;
        } else if (name == "--series-runs") {
            options.series_runs = static_cast<int>(*figure);
        } else if (name == "--concurrent-games") {
            options.concurrent_games = static_cast<int>(*figure);
        } else {
            usage(argv[0], options.budgets);
        }
    }
    return options;
}

}  // namespace bench
