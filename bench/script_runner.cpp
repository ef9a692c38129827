// run_script: a key is typed only when the one before it shows, a line only
// when its prompt stands before the cursor; output is then read until it has
// been quiet for a moment, so each key's bytes are counted whole. A moment is
// the time its bytes were read, before the emulator took them.
#include "script_runner.h"

#include <sys/wait.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "e2e/harness/process_sample.h"

namespace bench {

namespace {

using e2e::PtySession;

// Long enough for a frame written with one write() to have arrived whole.
constexpr std::chrono::milliseconds quiet{20};
constexpr int bottom_row = 24;
constexpr auto timeout = e2e::default_timeout;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The end of the message of a run that failed.
std::string within_timeout() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
    return " within " + std::to_string(seconds) + " s";
}

e2e::PtyOptions program_options(const Command& command) {
    e2e::PtyOptions options;
    options.command = command;
    options.environment = {"TERM=xterm", "PATH=/usr/bin:/bin"};
    return options;
}

// Reads until the program waits right after `text`, after at least one more
// byte; the time the bytes that put it there were read.
Clock::time_point await_before_cursor(PtySession& session, const std::string& text,
                                      std::string_view what) {
    const std::size_t start = session.output().size();
    const bool shown = session.wait_until(
        [&] {
            return session.output().size() > start && session.screen().cursor_waits_after(text);
        },
        timeout);
    if (!shown) {
        throw SessionFailed("no " + std::string(what) + within_timeout());
    }
    return *session.last_output_at();
}

// Reads whatever comes during `duration`; the number of bytes.
std::size_t read_during(PtySession& session, Clock::duration duration) {
    const std::size_t start = session.output().size();
    session.wait_until([] { return false; },
                       std::chrono::ceil<std::chrono::milliseconds>(duration));
    return session.output().size() - start;
}

// Reads until nothing has come for `quiet`.
void settle(PtySession& session) {
    for (;;) {
        const std::size_t seen = session.output().size();
        if (!session.wait_until([&] { return session.output().size() > seen; }, quiet)) {
            return;
        }
    }
}

// Returns the moment the key was written.
Clock::time_point press(PtySession& session, char key) {
    const auto at = Clock::now();
    session.type(std::string_view(&key, 1));
    return at;
}

EchoFigures type_key(PtySession& session, char key, const std::string& shown) {
    const std::size_t start = session.output().size();
    const auto sent = press(session, key);
    const auto echoed = await_before_cursor(session, shown, "echo of a typed key");
    settle(session);
    return {microseconds(echoed - sent), session.output().size() - start};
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

// The text of the bottom rows of the window, without their trailing blanks,
// where a line typed on the bottom row makes the rows it prints scroll in.
std::size_t bottom_rows_text(const e2e::TerminalEmulator& screen, int count) {
    std::size_t text = 0;
    for (int row = bottom_row - count + 1; row <= bottom_row; ++row) {
        const std::string shown = screen.row_text(row);
        const auto last = shown.find_last_not_of(' ');
        text += last == std::string::npos ? 0 : last + 1;
    }
    return text;
}

Clock::time_point await_prompt(PtySession& session, const std::string& prompt) {
    const auto shown = await_before_cursor(session, prompt, "next prompt");
    settle(session);
    return shown;
}

// The moment every process was gone: the terminal closed, after the last
// byte of output, and the program started, which waits for its children,
// has ended.
Clock::time_point await_end(PtySession& session, RunFigures& figures) {
    const std::optional<e2e::ExitStatus> exit = session.wait_for_exit(timeout);
    if (!exit || !session.closed_at() || !session.exited_at()) {
        throw SessionFailed("the program did not end" + within_timeout());
    }
    figures.peak_resident_kb = session.usage_at_exit()->ru_maxrss;
    figures.exit_status = WIFEXITED(exit->status) ? WEXITSTATUS(exit->status) : -1;
    return std::max(*session.closed_at(), *session.exited_at());
}

// Types the line and its end key, then waits for the next prompt, or for the
// end of the program after the last line.
LineFigures answer_line(PtySession& session, const Line& line, const std::string& prompt,
                        RunFigures& figures) {
    LineFigures answer;
    const std::size_t start = session.output().size();
    answer.echoes_ms = type_characters(session, line, prompt, figures);
    answer.typed_on_bottom_row = session.screen().cursor().row == bottom_row;
    if (!line.next_prompt) {
        // The last look at the program's own memory and faults before it ends.
        const e2e::ProcessSample last = e2e::sample_process_tree(session.pid());
        figures.own_peak_kb = last.resident_peak_kb;
        figures.faults_after_start = last.page_faults - figures.start_faults;
    }
    const std::size_t frame_start = session.output().size();
    const auto sent = press(session, line.end_key);
    const auto answered =
        line.next_prompt ? await_prompt(session, *line.next_prompt) : await_end(session, figures);
    answer.end_key_ms = milliseconds(answered - sent);
    answer.end_key_bytes = session.output().size() - frame_start;
    answer.line_bytes = session.output().size() - start;
    answer.printed_rows_text = bottom_rows_text(session.screen(), line.printed_rows);
    if (line.next_prompt) {
        const e2e::ProcessSample sample = e2e::sample_process_tree(session.pid());
        answer.resident_kb = sample.resident_kb;
        answer.cpu_ns = sample.cpu_ns;
    }
    return answer;
}

// The idle time is measured only once the program sleeps, so the tail of the work
// that drew the prompt is not counted as idle.
void wait_until_asleep(PtySession& session) {
    const auto deadline = Clock::now() + timeout;
    while (e2e::sample_process_tree(session.pid()).state != 'S') {
        if (Clock::now() >= deadline) {
            throw SessionFailed("the program never went to sleep at the prompt");
        }
        read_during(session, std::chrono::milliseconds(1));
    }
}

}  // namespace

ScriptRun::ScriptRun(const Command& command, const Script& script, Clock::duration idle)
    : m_session(program_options(command)),
      m_script(script),
      m_idle(idle),
      m_prompt(script.first_prompt) {
    const auto first_prompt = await_before_cursor(m_session, script.first_prompt, "first prompt");
    settle(m_session);
    m_figures.first_byte_ms = milliseconds(*m_session.first_output_at() - m_session.started_at());
    m_figures.first_prompt_ms = milliseconds(first_prompt - m_session.started_at());
    const e2e::ProcessSample started = e2e::sample_process_tree(m_session.pid());
    m_figures.start_faults = started.page_faults;
    m_figures.start_cpu_us = static_cast<double>(started.cpu_ns) / 1000;
    if (script.idle_before_line != 0) {
        read_during(m_session, first_prompt + script.first_key_after - Clock::now());
    }
}

bool ScriptRun::finished() const {
    return m_next == m_script.lines.size();
}

void ScriptRun::answer_next_line() {
    const Line& line = m_script.lines[m_next];
    if (m_next == m_script.idle_before_line) {
        m_figures.idle = finish_idling();
    }
    m_figures.lines.push_back(answer_line(m_session, line, m_prompt, m_figures));
    ++m_next;
    if (line.next_prompt) {
        m_prompt = *line.next_prompt;
    } else {
        m_next = m_script.lines.size();
    }
    if (finished()) {
        m_figures.total_bytes = m_session.output().size();
        m_figures.unknown_sequences = m_session.screen().unknown_sequences();
    }
}

void ScriptRun::start_idling() {
    answer_lines(m_script.idle_before_line - m_next);
    wait_until_asleep(m_session);
    m_before_idle = e2e::sample_process_tree(m_session.pid());
    m_idle_ends = Clock::now() + m_idle;
}

IdleFigures ScriptRun::finish_idling() {
    if (!m_idle_ends) {
        start_idling();
    }
    const std::size_t bytes = read_during(m_session, *m_idle_ends - Clock::now());
    const e2e::ProcessSample after = e2e::sample_process_tree(m_session.pid());
    return {after.cpu_ticks - m_before_idle.cpu_ticks, after.cpu_ns - m_before_idle.cpu_ns,
            after.context_switches - m_before_idle.context_switches, bytes};
}

void ScriptRun::answer_lines(std::size_t count) {
    for (std::size_t line = 0; line < count && !finished(); ++line) {
        answer_next_line();
    }
}

RunFigures run_script(const Command& command, const Script& script, Clock::duration idle) {
    ScriptRun run(command, script, idle);
    run.answer_lines(script.lines.size());
    return run.figures();
}

}  // namespace bench
