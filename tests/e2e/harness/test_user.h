// A user made for one run, as the hosting recipe's dedicated user is: bash its
// shell, no home (so no start-up files of anyone's), removed after the run
// with every process it still has.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

// A name no other run uses: `prefix` and this process's id.
std::string test_user_name(const std::string& prefix);
// useradd; false when it failed.
bool add_test_user(const std::string& name);
// Kills each process of the user by its id until none is left (its last
// sessions end a moment after their players), then userdel.
void remove_test_user(const std::string& name);
// The user's id; 0 when there is no such user.
uid_t user_id(const std::string& name);
// Who the process runs as.
uid_t owner_of(pid_t process);

class TestUser {
  public:
    explicit TestUser(const std::string& prefix)
        : m_name(test_user_name(prefix)), m_made(add_test_user(m_name)) {}
    ~TestUser() {
        if (m_made) {
            remove_test_user(m_name);
        }
    }
    TestUser(const TestUser&) = delete;
    TestUser& operator=(const TestUser&) = delete;

    bool made() const { return m_made; }
    const std::string& name() const { return m_name; }

  private:
    std::string m_name;
    bool m_made;
};

}  // namespace e2e
