// The page's program: one run after another, each as a new process would start
// it, with a new Page and a new Machine; and the entries through which the
// page's script hands its key events to the running one.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/machine.h"
#include "web/page.h"

namespace web {
namespace {

// The width is taken at the start of every run, as the terminal edition does.
EM_JS(int, page_width, (), { return blikotaryPage.width(); });
// Hands over the key events that came before the run could take them.
EM_JS(void, page_accept_keys, (), { blikotaryPage.acceptKeys(); });

// The run the page's events go to; none between runs.
Page* current_page = nullptr;

// Where the page's script writes a key event's name and place, one after the
// other, before it calls blikotary_key: no string is ever put on the stack.
std::array<char, 64> key_names;

void run_once() {
    Page page(page_width());
    current_page = &page;
    page_accept_keys();
    {
        const auto machine = std::make_unique<game::Machine>(page.width(), page);
        machine->run();
    }
    current_page = nullptr;
    page.await_restart();
}

}  // namespace
}  // namespace web

extern "C" {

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
    if (web::current_page == nullptr ||
        name_length + place_length > web::key_names.size()) {
        return 0;
    }
    const std::string_view names(web::key_names.data(), name_length + place_length);
    const web::KeyEvent event{names.substr(0, name_length), static_cast<char32_t>(character),
                              names.substr(name_length), modifiers};
    return web::current_page->receive(event) == web::Taken::yes ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void blikotary_break() {
    if (web::current_page != nullptr) {
        web::current_page->request_break();
    }
}

}  // extern "C"

int main() {
    for (;;) {
        web::run_once();
    }
}
