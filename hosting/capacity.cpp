// How many players one host holds: a burst of players logs in at once through
// Debian's sshd with the hosting recipe, as a dedicated user made for the run
// and removed after it, and the host's own processes are measured: sshd's
// and the game's, never the players' ssh. Prints its figures; asserts
// nothing. Run by `make hosting-capacity`, as root.
//
//   hosting_capacity [players [playing [quiet seconds]]]   (1000 100 70)
//
// The quiet time is longer than the recipe's ClientAliveInterval, so that it
// holds one round of keep-alives. MAX_STARTUPS=... overrides the recipe's.
//
// sshd and everything it starts run on CPUs 0 and 1, a two-core host; the
// players' ssh run on the other CPUs when the machine has more.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/ssh_server.h"
#include "e2e/harness/test_user.h"

namespace {

using e2e::Clock;
using Sessions = std::vector<std::unique_ptr<e2e::PtySession>>;

constexpr std::chrono::minutes login_timeout{10};

// The players' side on the CPUs the host does not use, when there are any.
bool keep_off_the_hosts_cpus() {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    if (cpus <= 2) {
        return false;
    }
    cpu_set_t others;
    CPU_ZERO(&others);
    for (int cpu = 2; cpu < cpus; ++cpu) {
        CPU_SET(cpu, &others);
    }
    return sched_setaffinity(0, sizeof others, &others) == 0;
}

std::filesystem::path program_of(pid_t process) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", error);
}

long descriptors_of(pid_t process) {
    std::error_code error;
    const std::filesystem::directory_iterator fds("/proc/" + std::to_string(process) + "/fd",
                                                  error);
    return error ? 0 : std::distance(fds, std::filesystem::directory_iterator{});
}

// The sessions' processes: the listener's descendants, not the listener.
std::vector<pid_t> sessions_processes(pid_t listener) {
    std::vector<pid_t> tree = e2e::process_tree(listener);
    tree.erase(tree.begin());
    return tree;
}

// The time its reaped children had (the session's unprivileged child of the
// key exchange is reaped by the session's sshd), in seconds.
double reaped_children_cpu_seconds(pid_t process) {
    const std::string stat = e2e::read_file("/proc/" + std::to_string(process) + "/stat");
    const auto after_name = stat.rfind(')');
    if (after_name == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(after_name + 2));
    std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
    // From the state on: cutime and cstime are the 14th and the 15th.
    if (field.size() < 15) {
        return 0;
    }
    const double ticks = std::stod(field[13]) + std::stod(field[14]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The kernel's count of connections a listening socket's full queue turned
// away, machine-wide: TcpExt's ListenOverflows.
long listen_overflows() {
    std::ifstream netstat("/proc/net/netstat");
    std::string names;
    std::string values;
    while (std::getline(netstat, names) && std::getline(netstat, values)) {
        if (!names.starts_with("TcpExt:")) {
            continue;
        }
        std::istringstream name_words(names);
        std::istringstream value_words(values);
        for (std::string name, value; name_words >> name && value_words >> value;) {
            if (name == "ListenOverflows") {
                return std::stol(value);
            }
        }
    }
    return 0;
}

std::uint64_t cpu_ns_of(const std::vector<pid_t>& processes) {
    std::uint64_t total = 0;
    for (const pid_t process : processes) {
        total += e2e::sample_process(process).cpu_ns;
    }
    return total;
}

double seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

void print_memory(pid_t listener, int players, uid_t user, const std::string& game) {
    const std::vector<pid_t> processes = sessions_processes(listener);
    long sshd_kb = 0;
    long game_kb = 0;
    long other_kb = 0;
    long descriptors = 0;
    long users_processes = 0;
    for (const pid_t process : processes) {
        std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
        long pss = 0;
        for (std::string line; std::getline(rollup, line);) {
            if (line.starts_with("Pss:")) {
                pss = std::stol(line.substr(4));
            }
        }
        const std::filesystem::path program = program_of(process);
        (program == game ? game_kb : program.filename() == "sshd" ? sshd_kb : other_kb) += pss;
        descriptors += descriptors_of(process);
        users_processes += e2e::owner_of(process) == user ? 1 : 0;
    }
    const auto per = [players](long total) { return static_cast<double>(total) / players; };
    std::printf(
        "memory (PSS) per player: %.0f KiB: sshd %.0f KiB, the game %.0f KiB, other %.0f KiB\n",
        per(sshd_kb + game_kb + other_kb), per(sshd_kb), per(game_kb), per(other_kb));
    std::printf(
        "processes per player: %.2f, of the dedicated user %.2f; descriptors per player: %.1f; "
        "the listener's descriptors: %ld\n",
        per(static_cast<long>(processes.size())), per(users_processes), per(descriptors),
        descriptors_of(listener));
}

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int playing = std::min(players, argc > 2 ? std::atoi(argv[2]) : 100);
    const int quiet_seconds = argc > 3 ? std::atoi(argv[3]) : 70;
    const char* const game = std::getenv("BLIKOTARY_GAME");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (getuid() != 0 || game == nullptr) {
        std::fprintf(stderr,
                     "hosting_capacity: run as root, with BLIKOTARY_GAME the game to serve\n");
        return 2;
    }
    const e2e::TestUser user("bkcap");
    if (!user.made()) {
        std::fprintf(stderr, "hosting_capacity: useradd failed\n");
        return 1;
    }
    e2e::allow_descriptors_for(players);
    std::vector<std::string> overrides;
    if (const char* const max_startups = std::getenv("MAX_STARTUPS")) {
        overrides.push_back(std::string("MaxStartups ") + max_startups);
    }
    int failed = 0;
    {
        const e2e::SshServer server({.user = user.name(),
                                     .game = game,
                                     .pam = e2e::Pam::on,
                                     .overrides = overrides,
                                     .cpus = "0,1"});
        if (!server.running()) {
            std::fprintf(stderr, "hosting_capacity: sshd did not start\n%s", server.log().c_str());
            return 1;
        }
        const bool apart = keep_off_the_hosts_cpus();
        std::printf("%d players, %d of them playing; sshd on CPUs 0-1, the players' ssh %s\n",
                    players, playing,
                    apart ? "on the others" : "on the same CPUs (a two-core machine)");
        e2e::PtyOptions options = e2e::game_options();
        options.command = server.client();
        options.environment.emplace_back("PATH=/usr/bin:/bin");
        Sessions sessions;
        const long overflows_before = listen_overflows();
        const auto burst = Clock::now();
        for (int index = 0; index < players; ++index) {
            sessions.push_back(std::make_unique<e2e::PtySession>(options));
        }
        Clock::duration last{};
        for (auto& session : sessions) {
            if (e2e::waits_at(*session, e2e::Prompt::instructions, login_timeout)) {
                last = std::max(last, Clock::now() - burst);
            } else if (++failed == 1) {
                std::printf("the first player who never saw it:\n%s\n",
                            session->screen().dump().c_str());
            }
        }
        std::printf(
            "burst of %d: the last saw the title after %.1f s; %d never did; connections "
            "turned away by a full listen queue meanwhile (machine-wide, then retried by "
            "the client): %ld\n",
            players, seconds(last), failed, listen_overflows() - overflows_before);
        if (failed != 0) {
            std::printf("sshd said:\n%s", server.log().substr(0, 2000).c_str());
        }
        const std::vector<pid_t> all = sessions_processes(server.pid());
        double login_seconds =
            static_cast<double>(cpu_ns_of(all) + e2e::sample_process(server.pid()).cpu_ns) / 1e9;
        for (const pid_t process : all) {
            login_seconds += reaped_children_cpu_seconds(process);
        }
        std::printf("host CPU of a login, up to the title: %.0f ms\n",
                    login_seconds * 1000 / (players - failed));
        print_memory(server.pid(), players - failed, e2e::user_id(user.name()), server.game());

        const std::uint64_t quiet_before =
            cpu_ns_of(all) + e2e::sample_process(server.pid()).cpu_ns;
        std::this_thread::sleep_for(std::chrono::seconds(quiet_seconds));
        const std::uint64_t quiet_after = cpu_ns_of(all) + e2e::sample_process(server.pid()).cpu_ns;
        std::printf("CPU while all wait: %.3f %% of one CPU over %d s\n",
                    static_cast<double>(quiet_after - quiet_before) / 1e7 / quiet_seconds,
                    quiet_seconds);

        // The playing share answers every prompt of a lost game, as fast as
        // the host answers: the busiest a player can be.
        const auto replies = e2e::lost_game();
        const auto play_start = Clock::now();
        const std::uint64_t play_before = cpu_ns_of(all) + e2e::sample_process(server.pid()).cpu_ns;
        long answers = 0;
        for (std::size_t reply = 0; reply + 1 < replies.size(); ++reply) {
            for (int index = 0; index < playing; ++index) {
                if (e2e::answer(*sessions[static_cast<std::size_t>(index)], replies[reply])) {
                    ++answers;
                }
            }
        }
        const double play_seconds = seconds(Clock::now() - play_start);
        const std::uint64_t play_after = cpu_ns_of(all) + e2e::sample_process(server.pid()).cpu_ns;
        std::printf(
            "playing, as fast as the host answers: %ld lines in %.1f s by %d players: host "
            "CPU %.3f ms a line, %.1f %% of one CPU meanwhile\n",
            answers, play_seconds, playing,
            static_cast<double>(play_after - play_before) / 1e6 / static_cast<double>(answers),
            static_cast<double>(play_after - play_before) / 1e7 / play_seconds);
    }
    return failed == 0 ? 0 : 1;
}
