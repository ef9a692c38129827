// start_program: the process around the game, from the environment to the
// exit status.
#pragma once

#include <string_view>

namespace runtime {

// What start-up needs from the process it runs in.
class ProgramHost {
  public:
    virtual void install_handlers() = 0;
    virtual void remove_handlers() = 0;
    // Takes the memory the run needs; throws std::bad_alloc when it cannot.
    virtual void obtain_memory() = 0;
    // Hides the cursor; nothing is written or cleared.
    virtual void take_console() = 0;
    // Runs the game; it ends by throwing RunEnded.
    virtual void run_game() = 0;
    // Shows the final screen and gives the console its start-up state back.
    virtual void give_back_console() = 0;
    // A start-up check's message, alone, with no line end.
    virtual void write_message(std::string_view message) = 0;

  protected:
    ~ProgramHost() = default;
};

// Returns the exit status, which is 0 in every case.
int start_program(const char* const* environment, ProgramHost& host);

}  // namespace runtime
