// Whole games played through the renderer, every frame recorded: each frame
// must show on an independent terminal exactly what its recording in
// testdata/ shows, in no more bytes, so that a renderer that writes less
// passes and one that shows anything else fails, naming the frame. Set
// BLIKOTARY_RECORD_SESSIONS=1 to write the recordings anew (and review them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/pc_keyboard.h"
#include "console/run_end.h"
#include "e2e/harness/files.h"
#include "e2e/harness/terminal_emulator.h"
#include "game/machine.h"
#include "platform/renderer.h"

namespace e2e {
namespace {

using console::KeyCode;
using platform::Renderer;
using platform::TerminalSize;

// Keys typed together, so the program takes them all before it presents; the
// window has `size` while they are typed.
struct Batch {
    std::vector<KeyCode> keys;
    TerminalSize size;
};

struct SessionOver {};

// The terminal's part in a game: batches of keys in, every frame recorded,
// each on a line of its own with its control bytes written out.
class RecordingPlatform final : public console::Platform {
  public:
    RecordingPlatform(int width, std::deque<Batch> batches)
        : m_renderer(width), m_batches(std::move(batches)) {}

    std::optional<KeyCode> next_key() override {
        if (m_keys.empty()) {
            return std::nullopt;
        }
        const KeyCode key = m_keys.front();
        m_keys.pop_front();
        return key;
    }
    void let_typed_keys_in() override {}
    void wait_for_key() override {
        if (m_batches.empty()) {
            throw SessionOver{};
        }
        m_keys.assign(m_batches.front().keys.begin(), m_batches.front().keys.end());
        m_size = m_batches.front().size;
        m_batches.pop_front();
    }
    void discard_typed_ahead() override { m_keys.clear(); }
    void present(const console::Screen& screen) override {
        std::string frame;
        m_renderer.render(screen, m_size, frame);
        m_frames.push_back({frame, m_size});
        for (const char byte : frame) {
            const auto code = static_cast<unsigned char>(byte);
            if (code < 32 || code == '\\' || code >= 127) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
                m_recording += escaped;
            } else {
                m_recording += byte;
            }
        }
        m_recording += '\n';
    }
    bool take_break_request() override { return false; }
    [[noreturn]] void end_run(const console::Screen& screen) override {
        present(screen);
        throw console::RunEnded{};
    }

    const std::string& recording() const { return m_recording; }
    // Every frame as written, with the size of the window it was written to.
    struct Frame {
        std::string bytes;
        TerminalSize size;
    };
    const std::vector<Frame>& frames() const { return m_frames; }

  private:
    Renderer m_renderer;
    std::deque<Batch> m_batches;
    std::deque<KeyCode> m_keys;
    TerminalSize m_size{25, 80};
    std::string m_recording;
    std::vector<Frame> m_frames;
};

// Builds the batches of a session: each key of a text typed on its own, or
// a text typed ahead as one batch.
class Script {
  public:
    explicit Script(TerminalSize size) : m_size(size) {}

    Script& each(std::string_view text) {
        for (const char character : text) {
            key(console::typed_character(static_cast<unsigned char>(character)));
        }
        return *this;
    }
    Script& ahead(std::string_view text) {
        Batch batch{{}, m_size};
        for (const char character : text) {
            batch.keys.push_back(console::typed_character(static_cast<unsigned char>(character)));
        }
        m_batches.push_back(std::move(batch));
        return *this;
    }
    Script& key(KeyCode code, int times = 1) {
        for (int count = 0; count < times; ++count) {
            m_batches.push_back({{code}, m_size});
        }
        return *this;
    }
    // The window changes size before the next key.
    Script& resize(TerminalSize size) {
        m_size = size;
        return *this;
    }
    std::deque<Batch> batches() const { return m_batches; }

  private:
    TerminalSize m_size;
    std::deque<Batch> m_batches;
};

constexpr KeyCode enter = console::pc_key::enter.with(console::Modifier::none);
constexpr KeyCode backspace = console::pc_key::backspace.with(console::Modifier::none);
constexpr KeyCode escape = console::pc_key::escape.with(console::Modifier::none);
constexpr KeyCode left = console::pc_key::left.with(console::Modifier::none);
constexpr KeyCode right = console::pc_key::right.with(console::Modifier::none);
constexpr KeyCode f1 = console::function_key(1).with(console::Modifier::none);

// The instructions, a seed edited with every editing key, wrapped lines
// erased, a lost game that scrolls in windows of changing size, the replay,
// another lost game, a won game; then "ne".
std::deque<Batch> long_session(TerminalSize size) {
    Script script(size);
    script.each("1").key(enter);
    script.each("123").key(backspace).key(left).key(right).key(f1).key(escape).each("42").key(
        enter);
    // Past the line's 255 characters, then back over two row ends.
    script.each(std::string(260, '7')).key(backspace, 100).key(escape);
    script.ahead(std::string(150, '8')).key(backspace, 3).key(escape).each("x").key(escape);
    for (int guess = 1; guess <= 15; ++guess) {
        if (guess == 5) {
            script.resize({24, size.columns});
        }
        if (guess == 9) {
            script.resize({size.rows, 30});
        }
        if (guess == 10) {
            script.resize(size);
        }
        if (guess % 3 == 0) {
            script.ahead(std::to_string(guess * 61) + "\r");
        } else {
            script.each(std::to_string(guess * 61)).key(enter);
        }
    }
    script.each("ano").key(enter);
    script.each("7").key(enter);
    for (const int guess : {500, 250, 125, 60, 30, 15, 8, 4, 2, 1, 3, 5, 6, 7, 9}) {
        script.each(std::to_string(guess)).key(enter);
    }
    script.each("ano").key(enter);
    script.each("42").key(enter);
    for (const int guess : {500, 900, 918}) {
        script.each(std::to_string(guess)).key(enter);
    }
    script.each("ne").key(enter);
    return script.batches();
}

std::string recording_path(std::string_view name) {
    return std::string(RECORDED_SESSIONS) + "/" + std::string(name) + ".frames";
}

// A recorded frame as its bytes: "\\xNN" stands for the byte NN.
std::string unescaped(std::string_view line) {
    std::string bytes;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\\' && at + 3 < line.size() && line[at + 1] == 'x') {
            bytes += static_cast<char>(std::stoi(std::string(line.substr(at + 2, 2)), nullptr, 16));
            at += 3;
        } else {
            bytes += line[at];
        }
    }
    return bytes;
}

struct SessionCase {
    std::string_view name;
    int width;
    TerminalSize size;
};

class RecordedSessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(RecordedSessionTest, EveryFrameShowsWhatItsRecordingShowsInNoMoreBytes) {
    const SessionCase& session = GetParam();
    RecordingPlatform platform(session.width, long_session(session.size));
    game::Machine machine(session.width, platform);
    try {
        machine.run();
    } catch (const SessionOver&) {
        FAIL() << "the game wanted more keys than the session has";
    }
    const std::string path = recording_path(session.name);
    if (std::getenv("BLIKOTARY_RECORD_SESSIONS") != nullptr) {
        std::ofstream(path, std::ios::binary) << platform.recording();
    }
    std::istringstream recorded(read_file(path));
    std::vector<std::string> recorded_frames;
    for (std::string line; std::getline(recorded, line);) {
        recorded_frames.push_back(unescaped(line));
    }
    ASSERT_GT(recorded_frames.size(), 300u) << "no recording at " << path;
    ASSERT_EQ(platform.frames().size(), recorded_frames.size()) << "one frame per wait for a key";
    // Both fed, frame by frame, to terminals of the window's size at the time.
    const TerminalSize start = session.size;
    TerminalEmulator as_recorded(start.rows, start.columns);
    TerminalEmulator as_written(start.rows, start.columns);
    std::size_t recorded_bytes = 0;
    std::size_t written_bytes = 0;
    for (std::size_t index = 0; index < recorded_frames.size(); ++index) {
        const auto& [bytes, size] = platform.frames()[index];
        if (size.rows != as_written.rows() || size.columns != as_written.columns()) {
            as_recorded.resize(size.rows, size.columns);
            as_written.resize(size.rows, size.columns);
        }
        as_recorded.feed(recorded_frames[index]);
        as_written.feed(bytes);
        ASSERT_EQ(as_written.dump(), as_recorded.dump()) << "frame " << index + 1;
        ASSERT_EQ(as_written.cursor(), as_recorded.cursor()) << "frame " << index + 1;
        ASSERT_EQ(as_written.cursor_visible(), as_recorded.cursor_visible())
            << "frame " << index + 1;
        EXPECT_LE(bytes.size(), recorded_frames[index].size()) << "frame " << index + 1;
        recorded_bytes += recorded_frames[index].size();
        written_bytes += bytes.size();
    }
    RecordProperty("recorded_bytes", static_cast<int>(recorded_bytes));
    RecordProperty("written_bytes", static_cast<int>(written_bytes));
}

INSTANTIATE_TEST_SUITE_P(Widths, RecordedSessionTest,
                         ::testing::Values(SessionCase{"session_80", 80, {25, 80}},
                                           SessionCase{"session_40", 40, {25, 50}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
