// The game served to many players over ssh, as the README hosts it: OpenSSH's
// sshd forces the game on a user. Fifty players at once play the sample game
// to the win while twenty more hang up in the middle of a game by losing
// their client: each of those games ends with its guardian, none is left
// over, and the server goes on serving.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/ssh_server.h"
#include "e2e/harness/terminal_keys.h"
#include "e2e/harness/test_user.h"

namespace e2e {
namespace {

constexpr int players = 50;
constexpr int hanging_up = 20;
// Seventy logins at once take their time on a small machine.
constexpr std::chrono::milliseconds login_timeout{60000};

long games_served(const SshServer& server) {
    return games_in_tree(server.pid(), server.game());
}

// Looks again and again, as nothing announces an end on the server's side.
bool comes_down_to(const SshServer& server, long processes, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (games_served(server) > processes) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::unique_ptr<PtySession> log_in(const SshServer& server) {
    PtyOptions options = game_options();
    options.command = server.client();
    options.environment.emplace_back("PATH=/usr/bin:/bin");
    return std::make_unique<PtySession>(options);
}

TEST(SshHostingTest, FiftyPlayToTheWinTwentyHangUpMidGameAndTheServerServesOn) {
#ifdef BLIKOTARY_SANITIZED
    // The hang-up path is the sanitizers' in the hang-up tests; seventy
    // logins here would only add their time.
    GTEST_SKIP() << "run in the configuration without sanitizers";
#endif
    if (access("/usr/sbin/sshd", X_OK) != 0) {
        GTEST_SKIP() << "openssh-server is not installed";
    }
    // As root the players are a user made for the test, as the recipe's
    // dedicated user is (a locked account, which only PAM lets in with a
    // key); else this process's own user.
    std::optional<TestUser> user;
    SshServerOptions options;
    if (getuid() == 0) {
        user.emplace("bkssh");
        ASSERT_TRUE(user->made()) << "useradd failed";
        options.user = user->name();
        options.pam = Pam::on;
    }
    const SshServer server(options);
    ASSERT_TRUE(server.running()) << server.log();
    std::vector<std::unique_ptr<PtySession>> sessions;
    for (int index = 0; index < players + hanging_up; ++index) {
        sessions.push_back(log_in(server));
    }
    for (auto& session : sessions) {
        ASSERT_TRUE(waits_at(*session, Prompt::instructions, login_timeout)) << server.log();
    }
    const auto leaving = std::span(sessions).subspan(players);
    for (auto& session : leaving) {
        ASSERT_TRUE(play(*session, replies_up_to(Prompt::guess)));
    }
    ASSERT_EQ(games_served(server), 2 * (players + hanging_up)) << "a guardian and a game each";

    std::vector<double> gone_ms;
    for (auto& session : leaving) {
        const long before = games_served(server);
        const auto hung_up = Clock::now();
        session->send_signal(SIGKILL);
        ASSERT_TRUE(comes_down_to(server, before - 2, default_timeout))
            << "a game outlives its hang-up";
        gone_ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - hung_up).count());
    }
    std::sort(gone_ms.begin(), gone_ms.end());
    std::printf(
        "[ figures  ] %d hang-ups: game and guardian gone after %.1f ms (median), %.1f ms "
        "(max)\n",
        hanging_up, gone_ms[gone_ms.size() / 2], gone_ms.back());

    const auto playing = std::span(sessions).first(players);
    for (const Reply& reply : short_game()) {
        for (auto& session : playing) {
            ASSERT_TRUE(answer(*session, reply));
        }
    }
    for (auto& session : playing) {
        EXPECT_TRUE(ends_with_status_0(*session)) << session->screen().dump();
    }
    EXPECT_TRUE(comes_down_to(server, 0, default_timeout)) << "games left over on the server";

    const std::unique_ptr<PtySession> later = log_in(server);
    ASSERT_TRUE(waits_at(*later, Prompt::instructions, login_timeout)) << server.log();
    later->type(break_key);
    EXPECT_TRUE(ends_with_status_0(*later));
}

}  // namespace
}  // namespace e2e
