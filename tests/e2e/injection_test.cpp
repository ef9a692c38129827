// No terminal injection: whatever bytes are typed, the program writes to the
// terminal only the screen's printable ASCII, line ends and its own control
// sequences. Every byte value and every family of escape sequence is typed
// at guess prompts, and the whole output stream is checked.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"

namespace e2e {
namespace {

using e2e::PrintTo;

// Types lines at guess prompts and steers the game past the other prompts.
// Each line is followed by a mark of its own, so that the screen always shows
// that it was taken, even when the line itself shows nothing and the screen
// would otherwise look the same before and after.
class GuessFeeder {
  public:
    explicit GuessFeeder(PtySession& session) : m_session(session) {}

    ::testing::AssertionResult feed(std::string_view line) {
        const std::string mark = "#" + std::to_string(++m_lines) + ".";
        // Ctrl-A, a key the line editor ignores, ends whatever the line left
        // open (a sequence, part of a UTF-8 character) before the mark.
        m_session.type(std::string(line) + "\x01" + mark + "\r");
        std::optional<Prompt> prompt;
        if (!m_session.wait_until([&] {
                prompt = waiting_prompt();
                return prompt && m_session.screen().shows_text(mark);
            })) {
            return ::testing::AssertionFailure() << "line " << m_lines << " was not taken:\n"
                                                 << m_session.screen().dump();
        }
        return steer_to_guess(*prompt);
    }

  private:
    // The prompt the line editor waits at, if it waits at one with an empty line.
    std::optional<Prompt> waiting_prompt() const {
        for (const Prompt prompt : every_prompt) {
            if (m_session.screen().cursor_waits_after(prompt_text(prompt))) {
                return prompt;
            }
        }
        return std::nullopt;
    }

    // After fifteen misses: a new game with the same secret.
    ::testing::AssertionResult steer_to_guess(Prompt prompt) {
        while (prompt == Prompt::replay_after_loss || prompt == Prompt::seed) {
            const Reply reply = going_on_from(prompt);
            if (auto played_on = answer(m_session, reply); !played_on) {
                return played_on;
            }
            prompt = *reply.next;
        }
        if (prompt == Prompt::guess) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the game left the guesses:\n"
                                             << m_session.screen().dump();
    }

    PtySession& m_session;
    int m_lines = 0;
};

std::vector<std::string> every_byte_alone() {
    std::vector<std::string> lines;
    for (int code = 0; code < 256; ++code) {
        if (code != break_key.front()) {
            lines.emplace_back(1, static_cast<char>(code));
        }
    }
    return lines;
}

// Random bytes, several to a line; the letter first keeps a digit from
// starting a number that could hit the secret.
std::vector<std::string> bytes_in_one_line() {
    std::mt19937 random(1701);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::string> lines;
    for (int count = 0; count < 12; ++count) {
        std::string line = "x";
        while (line.size() < 40) {
            const char code = static_cast<char>(byte(random));
            if (code != break_key.front() && code != '\r') {
                line += code;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

struct InjectionCase {
    const char* name;
    std::vector<std::string> lines;
};

const std::vector<InjectionCase> injection_cases = {
    {"every_byte_alone", every_byte_alone()},
    {"random_bytes_in_one_line", bytes_in_one_line()},
    {"CSI",
     {"\x1b[1;2;3H", "\x1b[?1049h", "\x1b[38;5;196m", "\x1b[2 q", "\x1b[!p", "\x1b[6n", "\x1b[>0c",
      "\x1b[=1u", "\x1b[?2004h", "\x1b[3J", "\x1b[999;999H", "\x1b[1;2:3m",
      "\x1b[200~pasted\x1b[201~", "\x1b[12", "\x1b[1;5A"}},
    {"SS3", {"\x1bOP", "\x1bOA", "\x1bO5Q", "\x1bOz", "\x1bO"}},
    {"OSC",
     {"\x1b]0;title\x07", "\x1b]52;c;aGVsbG8=\x07", "\x1b]8;;file:///x\x1b\\link\x1b]8;;\x1b\\",
      "\x1b]4;1;?\x07", "\x1b]10;?\x1b\\"}},
    {"DCS", {"\x1bP1$r\x1b\\", "\x1bP+q544e\x1b\\", "\x1bPq#0;2;0;0;0#1~~\x1b\\"}},
    {"APC", {"\x1b_Gf=100;AAAA\x1b\\", "\x1b_apc\x07"}},
    {"SOS_and_PM", {"\x1bXsos text\x1b\\", "\x1b^pm text\x1b\\"}},
    {"C1_bytes",
     {"\x9b"
      "31m",
      "\x9d"
      "0;title\x9c",
      "\x90"
      "q\x9c",
      "\x8f"
      "A",
      "\x9e"
      "pm\x9c",
      "\x9f"
      "apc\x9c",
      "\x98"
      "sos\x9c",
      "\x84\x85\x88\x8d\x8e"}},
    {"UTF8",
     {"\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
      "\xe2\x80\x8b", "\xe2\x80\xae", "\xef\xbb\xbf",
      "\xc2\x9b"
      "31m"}},
    {"invalid_and_overlong_UTF8",
     {"\xc0\xaf", "\xc1\xbf", "\xe0\x80\xaf", "\xf0\x80\x80\xaf", "\xc0\x9b[31m", "\xed\xa0\x80",
      "\xf4\x90\x80\x80", "\xfe\xff", "\xc2", "\xe2\x82", "\x80\xbf"}},
    {"unterminated_OSC_and_DCS", {"\x1b]0;never ends", "and what follows", "\x1bP dcs never ends"}},
};

class InjectionTest : public ::testing::TestWithParam<InjectionCase> {};

TEST_P(InjectionTest, OutputHoldsNothingButTheScreenAndOwnSequences) {
    PtySession session(game_options());
    ASSERT_TRUE(reach(session, Prompt::guess));
    GuessFeeder feeder(session);
    for (const std::string& line : GetParam().lines) {
        ASSERT_TRUE(feeder.feed(line));
    }
    session.type(break_key);
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << session.screen().dump();
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Typed, InjectionTest, ::testing::ValuesIn(injection_cases), RowName());

}  // namespace
}  // namespace e2e
