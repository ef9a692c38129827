// The page's program: one run after another, each as a new process would start
// it, with a new Page and a new Machine, started by the page's script; and the
// entries through which the script hands its key events to the running one.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/machine.h"
#include "web/page.h"

namespace web {
namespace {

// The width is taken at the start of every run, as the terminal edition does.
EM_JS(int, page_width, (), { return blikotaryPage.width(); });
// Hands over the key events that came before the run could take them.
EM_JS(void, page_accept_keys, (), { blikotaryPage.acceptKeys(); });

// The run the page's events go to. A run that ended left its frames behind,
// so its objects live here, to be replaced by the next run's.
std::optional<Page> current_page;
std::optional<game::Machine> current_machine;

// Where the page's script writes a key event's name and place, one after the
// other, before it calls blikotary_key: no string is ever put on the stack.
std::array<char, 64> key_names;

}  // namespace
}  // namespace web

extern "C" {

// One run, from the page's start or its restart; it never returns, as every
// run ends in Page::end_run.
EMSCRIPTEN_KEEPALIVE void blikotary_run() {
    web::current_machine.reset();
    web::current_page.reset();
    web::Page& page = web::current_page.emplace(web::page_width());
    web::page_accept_keys();
    web::current_machine.emplace(page.width(), page).run();
}

EMSCRIPTEN_KEEPALIVE char* blikotary_key_names() {
    return web::key_names.data();
}

EMSCRIPTEN_KEEPALIVE int blikotary_key_names_size() {
    return static_cast<int>(web::key_names.size());
}

// A key event whose name and place the page wrote into the key names: 1 when
// the console takes it, else 0.
EMSCRIPTEN_KEEPALIVE int blikotary_key(unsigned name_length, std::uint32_t character,
                                       unsigned place_length, unsigned modifiers) {
    if (!web::current_page || name_length + place_length > web::key_names.size()) {
        return 0;
    }
    const std::string_view names(web::key_names.data(), name_length + place_length);
    const web::KeyEvent event{names.substr(0, name_length), static_cast<char32_t>(character),
                              names.substr(name_length), modifiers};
    return web::current_page->receive(event) == web::Taken::yes ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void blikotary_break() {
    if (web::current_page) {
        web::current_page->request_break();
    }
}

}  // extern "C"
