/*
 * Gives start_program a host that writes down each call, then compares the whole list, so a
 * missing, extra or misplaced step fails. The two tests cover a run that ends normally and one
 * refused for lack of memory.
 */
#include "runtime/start_program.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace runtime {
namespace {

class RecordingHost final : public ProgramHost {
  public:
    void install_handlers() override { steps.push_back("install"); }
    void remove_handlers() override { steps.push_back("remove"); }
    void obtain_memory() override {
        // Recorded before the throw, so the failed attempt still shows in the list.
        steps.push_back("memory");
        if (out_of_memory) {
            throw std::bad_alloc{};
        }
    }
    void take_console() override { steps.push_back("take"); }
    void run_game() override {
        steps.push_back("game");
        // The game has no normal return; start_program must catch this to reach its clean-up.
        throw RunEnded{};
    }
    void give_back_console() override { steps.push_back("give back"); }
    void write_message(std::string_view message) override {
        steps.push_back("message " + std::string(message));
    }

    bool out_of_memory = false;
    std::vector<std::string> steps;
};

// Only the terminator: an environment with no entries.
const char* const no_environment[] = {nullptr};

TEST(StartProgram, RunsTheGameBetweenTakingAndGivingBackTheConsole) {
    RecordingHost host;
    EXPECT_EQ(start_program(no_environment, host), 0);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"install", "memory", "take", "game",
                                                    "give back", "remove"}));
}

TEST(StartProgram, WithoutMemoryWritesTheMessageAloneAndExitsWithZero) {
    RecordingHost host;
    host.out_of_memory = true;
    EXPECT_EQ(start_program(no_environment, host), 0);
    // No "take" means no "give back" either, but the handlers went in before the memory check and
    // must still come out.
    EXPECT_EQ(host.steps,
              (std::vector<std::string>{"install", "memory",
                                        "message Program too big to fit in memory", "remove"}));
}

}  // namespace
}  // namespace runtime
