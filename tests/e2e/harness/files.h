// The few file chores of the tests: a private temporary path or folder, and
// reading back what a program wrote to a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace e2e {

// A path in the test's temporary folder that no other test process uses.
inline std::string temporary_path(const std::string& name) {
    return ::testing::TempDir() + name + "." + std::to_string(getpid());
}

// A folder of the test's own, removed with what it holds.
class TemporaryDirectory {
  public:
    TemporaryDirectory() : m_path(temporary_path("folder") + ".XXXXXX") {
        if (mkdtemp(m_path.data()) == nullptr) {
            m_path.clear();
        }
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// The whole file; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace e2e
