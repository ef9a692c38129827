// The page's program: one run after another, each as a new process would start
// it, with a new Page and a new Machine; and the entries through which the
// page's script hands its key events to the running one.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>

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

// A key event: 1 when the console takes it, else 0.
EMSCRIPTEN_KEEPALIVE int blikotary_key(const char* name, std::uint32_t character, const char* place,
                                       unsigned modifiers) {
    if (web::current_page == nullptr) {
        return 0;
    }
    const web::KeyEvent event{name, static_cast<char32_t>(character), place, modifiers};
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
