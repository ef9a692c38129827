// Every finite single, printed by format_number and read back by parse_number
// and rounded as a store rounds, must come back bit for bit (negative zero comes back as +0).
// Prints the count checked and every failure; exit status 1 on any failure.
// An optional argument sets the number of threads (by default one per core).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "console/testing_round_trip.h"

namespace {

constexpr std::uint64_t pattern_count = std::uint64_t{1} << 32;
constexpr std::uint64_t block_size = std::uint64_t{1} << 20;

struct Tally {
    std::atomic<std::uint64_t> next_block{0};
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> failed{0};
    std::mutex output;
};

void report_failure(Tally& tally, std::uint32_t bits, x87::Number value) {
    const std::lock_guard lock(tally.output);
    std::printf("FAIL %s prints as \"%s\"\n", console::hex(bits).c_str(),
                console::format_number(value).value_or("").c_str());
}

// Workers take blocks of patterns in turn, so the slow and fast ranges spread evenly.
void check_blocks(Tally& tally) {
    for (std::uint64_t block = tally.next_block++; block * block_size < pattern_count;
         block = tally.next_block++) {
        std::uint64_t checked = 0;
        for (std::uint64_t pattern = block * block_size; pattern < (block + 1) * block_size;
             ++pattern) {
            const auto bits = static_cast<std::uint32_t>(pattern);
            x87::Number value = 0;
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) {
                continue;
            }
            ++checked;
            if (!console::reads_back_exactly(value)) {
                ++tally.failed;
                report_failure(tally, bits, value);
            }
        }
        tally.checked += checked;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10))
                                      : std::thread::hardware_concurrency();
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    std::vector<std::thread> workers(std::max(1U, threads));
    for (std::thread& worker : workers) {
        worker = std::thread(check_blocks, std::ref(tally));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("checked %llu finite singles with %zu threads in %.1f s: %llu failures\n",
                static_cast<unsigned long long>(tally.checked.load()), workers.size(),
                elapsed.count(), static_cast<unsigned long long>(tally.failed.load()));
    return tally.failed == 0 ? 0 : 1;
}
