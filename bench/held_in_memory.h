// A program's file held in memory while the runs that time its start go on:
// a host that pages out the cache of files left idle for a few seconds would
// otherwise make some starts read the program from disk, by chance the
// game's or the floor's.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

class HeldInMemory {
  public:
    explicit HeldInMemory(const std::string& path);
    ~HeldInMemory();
    HeldInMemory(const HeldInMemory&) = delete;
    HeldInMemory& operator=(const HeldInMemory&) = delete;

    // Why the file is not held; empty when it is.
    const std::string& problem() const { return m_problem; }

  private:
    void* m_pages = nullptr;
    std::size_t m_size = 0;
    std::string m_problem;
};

}  // namespace bench
