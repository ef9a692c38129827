/*
 * Maps the file read-only and locks its pages in memory until the destructor unmaps them. A step
 * that fails leaves its reason in m_problem instead of throwing.
 */
#include "held_in_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bench {

HeldInMemory::HeldInMemory(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        m_problem = path + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return;
    }
    m_size = static_cast<std::size_t>(status.st_size);
    void* const pages = mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd, 0);
    // The mapping keeps its own reference to the file, so the descriptor can go at once.
    close(fd);
    if (pages == MAP_FAILED) {
        m_problem = path + ": " + std::strerror(errno);
        return;
    }
    m_pages = pages;
    // Locking the mapping reads the whole file in and keeps it in the cache.
    if (mlock(m_pages, m_size) != 0) {
        // The mapping stays in place, and the destructor still unmaps it.
        m_problem = path + ": " + std::strerror(errno);
    }
}

HeldInMemory::~HeldInMemory() {
    if (m_pages != nullptr) {
        munmap(m_pages, m_size);
    }
}

}  // namespace bench
