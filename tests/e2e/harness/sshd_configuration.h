// What a test's sshd is made of: its keys, and a configuration that includes
// the hosting folder's recipe exactly as a game host does (with the test's
// user and game in it) below what the test's server needs of its own: its
// address, its keys, its files.
#pragma once

#include <string>
#include <vector>

namespace e2e {

enum class Pam { off, on };

struct SshdSetup {
    std::string folder;  // the configuration, the recipe and the log go here
    std::string listen_address = "127.0.0.1";
    int port = 22;
    std::string host_key;         // a private key file; several servers may share one
    std::string authorized_keys;  // the players' public keys
    std::string user;             // the recipe's Match User
    std::string game;             // the recipe's ForceCommand
    Pam pam = Pam::off;
    // Lines at the end, for a setting sshd takes the last of (MaxStartups).
    std::vector<std::string> overrides;
};

// The name of the user this process runs as.
std::string this_user();

// sshd started as root separates privileges into /run/sshd, which its
// service would have made.
void prepare_privilege_separation();

// A new ed25519 key pair at `path` and `path`.pub, without a passphrase.
bool make_key(const std::string& path);

// `game` copied into `folder` for anyone to run, as an install puts it where
// the players' user may run it, whatever folders above the build are closed
// to that user (a clone in root's home); its path, empty when it failed.
std::string install_game(const std::string& game, const std::string& folder);

// Writes the recipe and the configuration into the setup's folder; false when
// the recipe no longer names the user and the game where a test puts its own.
bool write_sshd_configuration(const SshdSetup& setup);

// sshd in the foreground, on that configuration, logging to the folder's
// sshd.log.
std::vector<std::string> sshd_command(const SshdSetup& setup);
std::string sshd_log(const SshdSetup& setup);

// A known_hosts file that trusts `host_key`'s public half at that address.
void write_known_hosts(const std::string& path, const std::string& address, int port,
                       const std::string& host_key);

// The command of a player's ssh that logs in with `identity` and gets the
// game: a terminal forced (-tt), no configuration of this machine's, the
// host known, nothing asked. ssh's messages stay at their usual level, so
// the player's terminal shows what a player's would.
std::vector<std::string> ssh_client(const std::string& identity, const std::string& known_hosts,
                                    const std::string& destination, int port);

}  // namespace e2e
