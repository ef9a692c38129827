// run_script: a key is typed only when the one before it shows, a line only
// when its prompt stands before the cursor; output is then read until it has
// been quiet for a moment, so each key's bytes are counted whole.
#include "script_runner.h"

#include <sys/wait.h>

#include <functional>
#include <string_view>

#include "process_probe.h"

namespace bench {

namespace {

// Long enough for a frame written with one write() to have arrived whole.
constexpr std::chrono::milliseconds quiet{20};
constexpr int bottom_row = 24;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

std::function<bool(const TerminalMirror&)> shows_before_cursor(std::string text) {
    return [text = std::move(text)](const TerminalMirror& mirror) {
        return mirror.text_before_cursor().ends_with(text);
    };
}

EchoFigures type_key(PtySession& session, char key, const std::string& shown) {
    const std::size_t start = session.bytes_read();
    const auto sent = session.send(std::string_view(&key, 1));
    const auto echoed = session.wait_until(shows_before_cursor(shown), "echo of a typed key");
    session.settle(quiet);
    return {microseconds(echoed - sent), session.bytes_read() - start};
}

// Returns the echo latencies summed, in milliseconds.
double type_characters(PtySession& session, const Line& line, const std::string& prompt,
                       RunFigures& figures) {
    std::string shown = prompt;
    double echoes_us = 0;
    for (const char key : line.typed) {
        shown += key;
        figures.echoes.push_back(type_key(session, key, shown));
        echoes_us += figures.echoes.back().latency_us;
    }
    return echoes_us / 1000;
}

// The text of the bottom rows of the window, where a line typed on the
// bottom row makes the rows it prints scroll in.
std::size_t bottom_rows_text(const TerminalMirror& mirror, int count) {
    std::size_t text = 0;
    for (int row = bottom_row - count + 1; row <= bottom_row; ++row) {
        text += mirror.row_text(row).size();
    }
    return text;
}

Clock::time_point await_prompt(PtySession& session, const std::string& prompt) {
    const auto shown = session.wait_until(shows_before_cursor(prompt), "next prompt");
    session.settle(quiet);
    return shown;
}

Clock::time_point await_end(PtySession& session, RunFigures& figures) {
    const ProgramExit exit = session.wait_for_exit();
    figures.peak_resident_kb = exit.usage.ru_maxrss;
    figures.exit_status = WIFEXITED(exit.status) ? WEXITSTATUS(exit.status) : -1;
    return exit.terminal_closed;
}

// Types the line and its end key, then waits for the next prompt, or for the
// end of the program after the last line.
LineFigures answer_line(PtySession& session, const Line& line, const std::string& prompt,
                        RunFigures& figures) {
    LineFigures answer;
    const std::size_t start = session.bytes_read();
    answer.echoes_ms = type_characters(session, line, prompt, figures);
    answer.typed_on_bottom_row = session.mirror().cursor_row() == bottom_row;
    if (!line.next_prompt) {
        // The last look at the program's own memory before it ends.
        figures.own_peak_kb = sample_process(session.pid()).resident_peak_kb;
    }
    const std::size_t frame_start = session.bytes_read();
    const auto sent = session.send(std::string_view(&line.end_key, 1));
    const auto answered =
        line.next_prompt ? await_prompt(session, *line.next_prompt) : await_end(session, figures);
    answer.end_key_ms = milliseconds(answered - sent);
    answer.end_key_bytes = session.bytes_read() - frame_start;
    answer.line_bytes = session.bytes_read() - start;
    answer.printed_rows_text = bottom_rows_text(session.mirror(), line.printed_rows);
    if (line.next_prompt) {
        const ProcessSample sample = sample_process(session.pid());
        answer.resident_kb = sample.resident_kb;
        answer.cpu_ns = sample.cpu_ns;
    }
    return answer;
}

// The idle time is measured only once the program sleeps, so the tail of the work
// that drew the prompt is not counted as idle.
void wait_until_asleep(PtySession& session) {
    const auto deadline = Clock::now() + PtySession::timeout;
    while (sample_process(session.pid()).state != 'S') {
        if (Clock::now() >= deadline) {
            throw SessionFailed("the program never went to sleep at the prompt");
        }
        session.read_during(std::chrono::milliseconds(1));
    }
}

IdleFigures measure_idle(PtySession& session, Clock::duration idle) {
    wait_until_asleep(session);
    const ProcessSample before = sample_process(session.pid());
    const std::size_t bytes = session.read_during(idle);
    const ProcessSample after = sample_process(session.pid());
    return {after.cpu_ticks - before.cpu_ticks, after.cpu_ns - before.cpu_ns,
            after.context_switches - before.context_switches, bytes};
}

}  // namespace

RunFigures run_script(const std::string& program, const Script& script, Clock::duration idle) {
    PtySession session(program);
    RunFigures figures;
    const auto first_prompt =
        session.wait_until(shows_before_cursor(script.first_prompt), "first prompt");
    session.settle(quiet);
    figures.first_byte_ms = milliseconds(*session.first_byte_at() - session.spawned_at());
    figures.first_prompt_ms = milliseconds(first_prompt - session.spawned_at());
    std::string prompt = script.first_prompt;
    for (std::size_t index = 0; index < script.lines.size(); ++index) {
        const Line& line = script.lines[index];
        if (index == script.idle_before_line) {
            figures.idle = measure_idle(session, idle);
        }
        figures.lines.push_back(answer_line(session, line, prompt, figures));
        if (!line.next_prompt) {
            break;
        }
        prompt = *line.next_prompt;
    }
    figures.total_bytes = session.bytes_read();
    figures.unknown_sequences = session.mirror().unknown_sequences();
    return figures;
}

}  // namespace bench
