// GameFlow: the game's statements in order, from the title to the end of the
// run; it never returns.
#pragma once

#include "console/console.h"
#include "console/text.h"
#include "game/guess_rating.h"
#include "generator/random_generator.h"
#include "x87/number.h"

namespace game {

// Every variable of the game lives for the whole run.
struct GameVariables {
    x87::Number range_top = 0;
    x87::Number max_attempts = 0;
    x87::Number instructions_answer = 0;
    x87::Number secret = 0;
    x87::Number attempt = 0;
    x87::Number attempt_limit = 0;
    x87::Number attempt_step = 0;
    x87::Number guess = 0;
    x87::Number distance = 0;
    console::Text replay_after_loss;
    console::Text replay_after_win;
    BannerLoopVariables banner;
};

class GameFlow {
  public:
    GameFlow(console::Console& console, generator::RandomGenerator& generator);

    [[noreturn]] void run();

    const GameVariables& variables() const { return m_variables; }

  private:
    enum class Outcome { won, lost };
    enum class Replay { play_on, end };

    void begin_run();
    void start();
    void show_instructions();
    void new_game();
    Outcome play_attempts();
    Replay after_loss();
    Replay after_win();
    void assign(x87::Extended value, x87::Number& variable, console::ProgramPosition check_point);
    void input_number(x87::Number& variable, console::ProgramPosition check_point);
    console::Text input_text(std::string_view prompt);

    console::Console& m_console;
    console::Screen& m_screen;
    generator::RandomGenerator& m_generator;
    GameVariables m_variables;
};

}  // namespace game
