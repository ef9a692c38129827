// GameFlow: each numeric statement ends with its check point, whose position
// the error report shows.
#include "game/game_flow.h"

#include "game/counted_loop.h"
#include "game/seed_prompt.h"
#include "x87/extended_math.h"

namespace game {

namespace {

using console::ProgramPosition;

namespace check_point {
// These numbers are visible output: the tests expect a seed of -1e39 to be reported at 198 and a
// guess of 3.4028236E38 at 282.
constexpr ProgramPosition range_top = 28;
constexpr ProgramPosition max_attempts = 40;
constexpr ProgramPosition instructions_answer = 66;
constexpr ProgramPosition instructions_test = 78;
constexpr ProgramPosition instruction_line_1 = 101;
constexpr ProgramPosition instruction_line_6 = 162;
constexpr ProgramPosition secret = 198;
constexpr ProgramPosition guess = 282;
constexpr ProgramPosition hit_test = 296;
constexpr ProgramPosition distance = 321;
constexpr ProgramPosition loss_message = 589;
constexpr ProgramPosition win_message = 762;
constexpr LoopCheckPoints attempt_loop{235, 509, 528};
}  // namespace check_point

// The values share their names with positions in check_point, so a position must be written with
// its qualifier: range_top is 1000 here and 28 there.
constexpr x87::Extended range_top = 1000;
constexpr x87::Extended max_attempts = 15;

// These lines hold no number and are printed without a check point. The lines before and after
// them print a variable and have their own.
constexpr std::string_view plain_instruction_lines[] = {
    "Ty se pak pokousis toto cislo uhadnout kazdy tvuj",
    "odhad ja ohodnotim jednou nebo vice hvezdickama (*)",
    "Dostanes tim vic hvezdicek ,cim blize bude tvuj odhad",
    "k cislu ktere si myslim.Jedna hvezdicka znamena daleko",
};

}  // namespace

GameFlow::GameFlow(console::Console& console, generator::RandomGenerator& generator)
    : m_console(console), m_screen(console.screen()), m_generator(generator) {}

// The title, the instructions question and the two constants are handled once; a replay goes back
// to new_game, so the variables keep their values from one game to the next.
void GameFlow::run() {
    start();
    for (;;) {
        new_game();
        const Replay replay = play_attempts() == Outcome::won ? after_win() : after_loss();
        if (replay == Replay::end) {
            m_console.end_program();
        }
    }
}

void GameFlow::begin_run() {
    m_console.begin_run();
    m_generator.begin_run();
    m_variables = {};
}

void GameFlow::start() {
    begin_run();
    m_screen.clear_screen();
    m_console.print_text_item("Blikotary - hadani cisel");
    m_screen.end_line();
    m_screen.end_line();
    assign(range_top, m_variables.range_top, check_point::range_top);
    assign(max_attempts, m_variables.max_attempts, check_point::max_attempts);
    m_console.print_text_item("Chces instrukce (1=ano,0=ne)?");
    m_screen.end_line();
    input_number(m_variables.instructions_answer, check_point::instructions_answer);
    // The test reads the stored single, so an answer that rounds to zero, such as 1e-50, also
    // declines. The tests show that an empty answer and words such as ano decline too, while -1
    // and 0.5 show the instructions.
    const bool declined = m_variables.instructions_answer == 0;
    m_console.check_statement_end(check_point::instructions_test);
    if (!declined) {
        show_instructions();
    }
}

void GameFlow::show_instructions() {
    m_console.print_text_item("Na zacatku si vymyslim cele cislo v rozsahu  1 az ");
    m_console.print_number_item(m_variables.range_top);
    m_screen.end_line();
    m_console.check_statement_end(check_point::instruction_line_1);
    for (const std::string_view line : plain_instruction_lines) {
        m_console.print_text_item(line);
        m_screen.end_line();
    }
    m_console.print_text_item("sedm hvezdicek znamena tesne vedle ! Na uhadnuti cisla mas ");
    m_console.print_number_item(m_variables.max_attempts);
    m_console.print_text_item("pokusu");
    m_screen.end_line();
    m_console.check_statement_end(check_point::instruction_line_6);
}

void GameFlow::new_game() {
    m_screen.end_line();
    m_screen.end_line();
    prompt_for_seed(m_console, m_generator);
    m_screen.clear_screen();
    const x87::Extended value = m_generator.random_value(1);
    // The floor and the added 1 turn a value from 0 up to but not including 1 into a whole number
    // from 1 to 1000: 0.9175 gives 917.5, then 917, then 918. A whole secret matters because a hit
    // needs exact equality.
    assign(1 + x87::floor(value * static_cast<x87::Extended>(m_variables.range_top)),
           m_variables.secret, check_point::secret);
    m_console.print_text_item("O.K. myslim si cislo.Muzes zacit hadat.");
    m_screen.end_line();
}

// The attempt number lives in the game's variables, so it outlasts the loop. A hit returns before
// advance, leaving the number of the winning attempt for after_win to print; after 15 misses the
// counter stands at 16, and after_loss prints max_attempts instead.
GameFlow::Outcome GameFlow::play_attempts() {
    GameVariables& v = m_variables;
    CountedLoop loop(v.attempt, v.attempt_limit, v.attempt_step, m_console,
                     check_point::attempt_loop);
    for (loop.enter(1, v.max_attempts, 1); loop.test(); loop.advance()) {
        // The poll consumes a key typed ahead before the guess is read. A blank ends the program;
        // another key is dropped, so a 5 typed early does not become part of the guess.
        if (m_console.poll_key() == " ") {
            m_console.end_program();
        }
        m_screen.end_line();
        m_console.print_text_item("Tvuj odhad = ");
        input_number(v.guess, check_point::guess);
        const bool hit = v.secret == v.guess;
        m_console.check_statement_end(check_point::hit_test);
        if (hit) {
            return Outcome::won;
        }
        // The difference is taken in extended precision and rounded at the store. With the largest
        // single as the guess, the distance still rounds to a finite single, so the guess is rated
        // without an error.
        assign(x87::fabs(static_cast<x87::Extended>(v.secret) - v.guess), v.distance,
               check_point::distance);
        rate_guess(v.distance, m_console);
    }
    return Outcome::lost;
}

// Playing on is the default after a loss: the exact answer ne ends the run, while Ne, n and an
// empty answer start another game.
GameFlow::Replay GameFlow::after_loss() {
    m_screen.end_line();
    m_console.print_text_item("Sorry , to uz bylo ");
    m_console.print_number_item(m_variables.max_attempts);
    m_console.print_text_item(" pokusu.Myslel jsem si cislo ");
    m_console.print_number_item(m_variables.secret);
    m_screen.end_line();
    m_console.check_statement_end(check_point::loss_message);
    m_variables.replay_after_loss = input_text("Chces znovu (Ano,Ne)");
    return m_variables.replay_after_loss == "ne" ? Replay::end : Replay::play_on;
}

// The default is the reverse of after_loss: the exact answer ano plays on, and Ano or an empty
// answer ends the run. The tests show that a leading blank is ignored but a trailing one is not.
GameFlow::Replay GameFlow::after_win() {
    print_win_banner(m_variables.banner, m_console);
    m_console.print_text_item("Uhadl jsi ho na ");
    m_console.print_number_item(m_variables.attempt);
    m_console.print_text_item(" pokusu!! Pojd si zahrat znovu ...");
    m_screen.end_line();
    m_console.check_statement_end(check_point::win_message);
    m_variables.replay_after_win = input_text("Chces (Ano,Ne) ");
    if (m_variables.replay_after_win == "ano") {
        return Replay::play_on;
    }
    // Blanks the win text before the run ends; the ending after a loss leaves its text on the
    // screen.
    m_screen.clear_screen();
    return Replay::end;
}

// The store comes before the check, so an overflow in it is reported under this statement's own
// position and not a later one.
void GameFlow::assign(x87::Extended value, x87::Number& variable, ProgramPosition check_point) {
    m_console.store_number(value, variable);
    m_console.check_statement_end(check_point);
}

// Callers print their question beforehand as an ordinary item. The number read goes through
// assign, so an answer too large for a single is reported at the caller's check point.
void GameFlow::input_number(x87::Number& variable, ProgramPosition check_point) {
    m_console.begin_statement("");
    assign(m_console.next_number(), variable, check_point);
}

console::Text GameFlow::input_text(std::string_view prompt) {
    m_console.begin_statement(prompt);
    return m_console.next_text();
}

}  // namespace game
