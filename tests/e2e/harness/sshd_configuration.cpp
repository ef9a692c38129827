// The recipe is read from the hosting folder and its user and game replaced;
// everything else of the test's server follows it, as a host's sshd_config
// follows the Include of its sshd_config.d.
#include "e2e/harness/sshd_configuration.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "e2e/harness/files.h"

namespace e2e {

namespace {

// The path is absolute because sshd executes itself again for its connections and refuses to start
// from a relative one.
constexpr const char* sshd_path = "/usr/sbin/sshd";
constexpr const char* keygen_path = "/usr/bin/ssh-keygen";
constexpr const char* recipe_path = HOSTING_FOLDER "/sshd_blikotary.conf";
// Both texts must stand in the recipe character for character; even a second space between the
// words makes write_sshd_configuration() return false.
constexpr std::string_view recipe_user = "Match User blikotary";
constexpr std::string_view recipe_game = "ForceCommand /usr/local/games/blikotary";

// Changes the first occurrence only, and leaves `text` as it was when `from` is missing.
bool replace(std::string& text, std::string_view from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, from.size(), to);
    return true;
}

}  // namespace

std::string this_user() {
    // getpwuid() returns storage that later calls may overwrite, so the name is copied into the
    // returned string. A user id without a passwd entry gives an empty name.
    const passwd* const entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

void prepare_privilege_separation() {
    if (getuid() == 0) {
        // The result is ignored, since a directory that already exists is just as good.
        mkdir("/run/sshd", 0755);
    }
}

bool make_key(const std::string& path) {
    const std::string command =
        std::string(keygen_path) + " -q -t ed25519 -N '' -f " + path + " >/dev/null 2>&1";
    // The status is 0 only when the shell ran and ssh-keygen succeeded, so a missing ssh-keygen
    // also gives false.
    return std::system(command.c_str()) == 0;
}

std::string install_game(const std::string& game, const std::string& folder) {
    const std::string installed = folder + "/blikotary";
    std::error_code error;
    // copy_file() creates no folders, so `folder` must exist before the call.
    std::filesystem::copy_file(game, installed, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error) {
        // The mode is set outright, whatever the build gave the file. The same `error` is reused,
        // so a failure of either step returns the empty path.
        std::filesystem::permissions(installed, std::filesystem::perms(0755), error);
    }
    return error ? std::string() : installed;
}

bool write_sshd_configuration(const SshdSetup& setup) {
    std::string recipe = read_file(recipe_path);
    // Both replacements come before any file is opened, so a recipe that lacks either line leaves
    // the folder without a configuration.
    if (!replace(recipe, recipe_user, "Match User " + setup.user) ||
        !replace(recipe, recipe_game, "ForceCommand " + setup.game)) {
        return false;
    }
    std::ofstream(setup.folder + "/sshd_blikotary.conf") << recipe;
    std::ofstream configuration(setup.folder + "/sshd_config");
    // sshd keeps the first value it reads for most keywords, so with the Include on top the
    // recipe's settings win over the same ones further down.
    configuration << "Include " << setup.folder << "/sshd_blikotary.conf\n"
                  << "ListenAddress " << setup.listen_address << "\n"
                  << "Port " << setup.port << "\n"
                  << "HostKey " << setup.host_key << "\n"
                  << "PidFile none\n"
                  << "AuthorizedKeysFile " << setup.authorized_keys
                  << "\n"
                  // The keys live in a temporary folder, which sshd's owner checks
                  // would refuse.
                  << "StrictModes no\n"
                  << "UsePAM " << (setup.pam == Pam::on ? "yes" : "no") << "\n"
                  << "PasswordAuthentication no\n"
                  << "KbdInteractiveAuthentication no\n"
                  << "PermitRootLogin prohibit-password\n"
                  << "PrintMotd no\n"
                  << "PrintLastLog no\n"
                  << "UseDNS no\n"
                  << "LogLevel ERROR\n";
    // Coming last, a line here cannot change most settings already given: "LogLevel DEBUG" would
    // lose to the "LogLevel ERROR" above. It works for keywords not yet set and for those where
    // the last one counts.
    for (const std::string& line : setup.overrides) {
        configuration << line << "\n";
    }
    return true;
}

std::vector<std::string> sshd_command(const SshdSetup& setup) {
    return {sshd_path, "-D", "-f", setup.folder + "/sshd_config", "-E", sshd_log(setup)};
}

std::string sshd_log(const SshdSetup& setup) {
    // SshServer::log() builds this same path by itself, so the two must change together.
    return setup.folder + "/sshd.log";
}

void write_known_hosts(const std::string& path, const std::string& address, int port,
                       const std::string& host_key) {
    const std::string host = port == 22 ? address : "[" + address + "]:" + std::to_string(port);
    std::ofstream(path) << host << " " << read_file(host_key + ".pub");
}

std::vector<std::string> ssh_client(const std::string& identity, const std::string& known_hosts,
                                    const std::string& destination, int port) {
    // IdentitiesOnly keeps keys from a running agent out of the login, and BatchMode makes ssh
    // fail rather than wait for an answer. The destination stays last, because ssh would take
    // words after it as a remote command.
    return {"/usr/bin/ssh", "-tt",
            "-F",           "/dev/null",
            "-i",           identity,
            "-o",           "IdentitiesOnly=yes",
            "-o",           "UserKnownHostsFile=" + known_hosts,
            "-o",           "StrictHostKeyChecking=yes",
            "-o",           "BatchMode=yes",
            "-p",           std::to_string(port),
            destination};
}

}  // namespace e2e
