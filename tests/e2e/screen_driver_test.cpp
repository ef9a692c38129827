// The platform layer on a real pseudo-terminal: the screen driver shows the
// screen script of a seed, and the terminal, read through libvterm, must show
// what the model shows, in raw mode while it runs and given back after; the
// keys of a real terminal arrive as the PC keyboard gives them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "e2e/harness/game_session.h"
#include "e2e/harness/pty_session.h"
#include "e2e/harness/screen_comparison.h"
#include "e2e/harness/screen_script.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"

namespace e2e {
namespace {

using console::KeyCode;

PtyOptions driver_options(std::uint32_t seed) {
    PtyOptions options;
    options.command = {SCREEN_DRIVER, std::to_string(seed)};
    return options;
}

// What the driver shows for a seed: its script run on a model Screen.
struct DriverModel {
    explicit DriverModel(std::uint32_t seed) : screen(80) {
        for (const ScreenOperation& operation : screen_script(seed, 80)) {
            apply(operation, screen);
        }
    }
    // As the driver shows it while it waits for its key.
    ExpectedScreen shown() const { return model_screen(screen, 25); }
    // After the end, when the cursor is shown again wherever the model had it.
    ExpectedScreen left() const { return shown().with_look(CursorLook::shown); }

    console::Screen screen;
};

class RandomScreenTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomScreenTest, TerminalShowsTheModelRawWhileItRunsAndIsGivenBackAfterTheKey) {
    const std::uint32_t seed = GetParam();
    PtySession session(driver_options(seed));
    DriverModel model(seed);
    ASSERT_TRUE(shows(session, model.shown())) << "seed " << seed;
    const termios running = session.settings_now();
    EXPECT_EQ(running.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode while it runs";

    session.type("k");
    ASSERT_TRUE(ends_with_status_0(session));
    report_key(model.screen, KeyCode::of_character('k'));
    EXPECT_TRUE(shows(session, model.left()))
        << "the final screen stays, the cursor where output stopped";
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomScreenTest, ::testing::Range(1u, 51u));

TEST(ScreenDriverKeys, KeysArriveAsThePcKeyboardGivesThemAndCtrlBackslashIsBreak) {
    struct Typed {
        const char* why;
        std::string_view bytes;
        std::optional<KeyCode> key;  // nothing: a break
    };
    const Typed cases[] = {
        {"Ctrl-C is a key", "\x03", KeyCode::of_character(3)},
        {"Ctrl-Z does not suspend", "\x1a", KeyCode::of_character(26)},
        {"Ctrl-S does not stop output", "\x13", KeyCode::of_character(19)},
        {"Ctrl-Q", "\x11", KeyCode::of_character(17)},
        {"Enter is CR", "\r", KeyCode::of_character(13)},
        {"up arrow", "\x1b[A", KeyCode::extended(72)},
        {"Escape alone, after its timeout", "\x1b", KeyCode::of_character(27)},
        {"Ctrl-\\ is the Break key", break_key, std::nullopt},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(typed.why);
        PtySession session(driver_options(2));
        DriverModel model(2);
        ASSERT_TRUE(shows(session, model.shown()));
        session.type(typed.bytes);
        if (typed.key) {
            report_key(model.screen, *typed.key);
        } else {
            report_break(model.screen);
        }
        ASSERT_TRUE(ends_with_status_0(session));
        EXPECT_TRUE(shows(session, model.left()));
    }
}

}  // namespace
}  // namespace e2e
