// The test user: made and removed with Debian's useradd and userdel; its
// processes found by their owner in /proc.
#include "e2e/harness/test_user.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// Makes and removes a user with the system's own commands, and finds its processes by walking
// /proc, where a name all of digits is a process id. Removal repeats the walk, the kills and a
// short pause until a walk finds nothing or the time is up, then deletes the user. Id 0 is the
// answer for a missing user or process as well as root's own, so removal stops at it before
// killing anything.
std::vector<pid_t> processes_of(uid_t user) {
    std::vector<pid_t> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) {
            const auto process = static_cast<pid_t>(std::stoi(name));
            if (owner_of(process) == user) {
                processes.push_back(process);
            }
        }
    }
    return processes;
}

}  // namespace

std::string test_user_name(const std::string& prefix) {
    return prefix + std::to_string(getpid());
}

bool add_test_user(const std::string& name) {
    const std::string command =
        "/usr/sbin/useradd --no-create-home --home-dir /nonexistent --shell /bin/bash " + name;
    return std::system(command.c_str()) == 0;
}

void remove_test_user(const std::string& name) {
    const uid_t id = user_id(name);
    if (id == 0) {
        return;
    }
    // Bounds the wait: after 10 seconds userdel is tried even if processes are left, and its
    // result is not looked at.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (std::vector<pid_t> left = processes_of(id);
         !left.empty() && std::chrono::steady_clock::now() < deadline; left = processes_of(id)) {
        for (const pid_t process : left) {
            kill(process, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::system(("/usr/sbin/userdel " + name + " 2>/dev/null").c_str());
}

uid_t owner_of(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Uid:")) {
            // The line holds several ids, as in "Uid: 1001 1001 1001 1001"; stoul skips the
            // leading blank and stops after the first, the real user id.
            return static_cast<uid_t>(std::stoul(line.substr(4)));
        }
    }
    return 0;
}

uid_t user_id(const std::string& name) {
    const passwd* const entry = getpwnam(name.c_str());
    return entry != nullptr ? entry->pw_uid : 0;
}

}  // namespace e2e
