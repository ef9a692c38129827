// GameFlow: the game's statements in order, from the title to the end of the
// run; it never returns.
#pragma once

#include "console/console.h"
#include "console/number.h"
#include "console/text.h"
#include "game/guess_rating.h"
#include "numbers/random_generator.h"

namespace game {

// Every variable of the game lives for the whole run.
struct GameVariables {
    console::Number range_top = 0;
    console::Number max_attempts = 0;
    console::Number instructions_answer = 0;
    console::Number secret = 0;
    console::Number attempt = 0;
    console::Number attempt_limit = 0;
    console::Number attempt_step = 0;
    console::Number guess = 0;
    console::Number distance = 0;
    console::Text replay_after_loss;
    console::Text replay_after_win;
    BannerLoopVariables banner;
};

class GameFlow {
  public:
    GameFlow(console::Console& console, numbers::RandomGenerator& generator);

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
    void assign(console::Extended value, console::Number& variable,
                console::ProgramPosition check_point);
    void input_number(console::Number& variable, console::ProgramPosition check_point);
    console::Text input_text(std::string_view prompt);

    console::Console& m_console;
    console::Screen& m_screen;
    numbers::RandomGenerator& m_generator;
    GameVariables m_variables;
};

}  // namespace game
