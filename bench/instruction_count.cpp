// Echo instructions: callgrind counts every instruction the program executes,
// so the count is the same from run to run; the keys wait for their echoes,
// as in the timed runs, so that each key is one whole echo.
#include "instruction_count.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "e2e/harness/game_texts.h"
#include "script_runner.h"

namespace bench {

namespace {

// The total of the callgrind output file: "summary:" on its own line, or
// "totals:" in the newer format.
std::uint64_t total_in(const std::filesystem::path& path) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        for (const std::string_view label : {"summary: ", "totals: "}) {
            if (line.starts_with(label)) {
                return std::stoull(line.substr(label.size()));
            }
        }
    }
    throw SessionFailed("callgrind left no total in " + path.string());
}

// Every process of the game writes a file of its own, named by its process id.
std::uint64_t count_run(const std::string& valgrind, const std::string& game, int keys) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string name = "whole_run." + std::to_string(getpid()) + "." + std::to_string(keys);
    const std::filesystem::path output = folder / (name + ".%p.callgrind");
    const std::filesystem::path log = folder / (name + ".log");
    const Command command{valgrind, "--tool=callgrind", "--callgrind-out-file=" + output.string(),
                          "--log-file=" + log.string(), game};
    const Script script{
        "instructions",
        std::to_string(keys) + " keys, Break",
        std::string(e2e::prompt_text(e2e::Prompt::instructions)),
        {{std::string(static_cast<std::size_t>(keys), '0'), break_key, std::nullopt, 0}},
        0};
    const RunFigures figures = run_script(command, script, {});
    std::uint64_t total = 0;
    int processes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(name + ".") && file.ends_with(".callgrind")) {
            total += total_in(entry.path());
            ++processes;
            std::filesystem::remove(entry.path());
        }
    }
    std::filesystem::remove(log);
    if (processes == 0) {
        throw SessionFailed("callgrind left no output for " + name);
    }
    if (figures.exit_status != 0) {
        throw SessionFailed("the game under callgrind did not end with status 0");
    }
    return total;
}

}  // namespace

double EchoInstructions::per_key() const {
    return static_cast<double>(more - fewer) / keys;
}

double EchoInstructions::around_the_keys() const {
    return 2 * static_cast<double>(fewer) - static_cast<double>(more);
}

EchoInstructions count_echo_instructions(const std::string& valgrind, const std::string& game,
                                         int keys) {
    return {keys, count_run(valgrind, game, keys), count_run(valgrind, game, 2 * keys)};
}

}  // namespace bench
