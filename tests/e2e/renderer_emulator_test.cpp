// The renderer against an independent terminal, in process: after every
// frame of many random scripts the emulator shows exactly the model, also
// across resizes, the notice and repaints after unknown state.
#include <gtest/gtest.h>

#include "e2e/screen_comparison.h"
#include "e2e/screen_script.h"
#include "e2e/terminal_emulator.h"
#include "platform/renderer.h"

namespace e2e {
namespace {

using platform::Renderer;
using platform::TerminalSize;

struct Layout {
    int width;
    TerminalSize size;
};

class RenderedScript {
  public:
    RenderedScript(const Layout& layout, std::uint32_t seed)
        : m_layout(layout),
          m_seed(seed),
          m_model(layout.width),
          m_renderer(layout.width),
          m_terminal(layout.size.rows, layout.size.columns) {}

    // Runs the script; false at the first frame that does not show the model.
    bool run() {
        int index = 0;
        for (const ScreenOperation& operation : screen_script(m_seed, m_layout.width)) {
            apply(operation, m_model);
            if (operation.step == ScreenStep::flush && !show_frame(++index)) {
                return false;
            }
        }
        return show_frame(0);
    }
    const std::string& failure() const { return m_failure; }
    const std::string& output() const { return m_output; }

  private:
    bool show_frame(int index) {
        if (index % 17 == 5) {
            // Whatever ran meanwhile drew on the terminal: a resume repaints.
            m_terminal.feed("\x1b[H\x1b[2Jsomeone else\x1b[5;7H");
            m_renderer.invalidate();
        }
        if (index % 23 == 11 && !shows_notice_while_small()) {
            return false;
        }
        render(m_layout.size);
        const std::string difference = screen_difference(m_model, m_terminal);
        if (!difference.empty()) {
            m_failure = "frame " + std::to_string(index) + "\n" + difference;
        }
        return difference.empty();
    }

    bool shows_notice_while_small() {
        const TerminalSize small{console::Screen::window_rows - 1, m_layout.size.columns};
        m_terminal.resize(small.rows, small.columns);
        render(small);
        const bool notice = m_terminal.row_text(1).starts_with(Renderer::notice(m_layout.width));
        if (!notice) {
            m_failure = "no notice\n" + m_terminal.dump();
        }
        m_terminal.resize(m_layout.size.rows, m_layout.size.columns);
        return notice;
    }

    void render(TerminalSize size) {
        std::string bytes;
        m_renderer.render(m_model, size, bytes);
        m_terminal.feed(bytes);
        m_output += bytes;
    }

    Layout m_layout;
    std::uint32_t m_seed;
    console::Screen m_model;
    Renderer m_renderer;
    TerminalEmulator m_terminal;
    std::string m_output;
    std::string m_failure;
};

TEST(RendererEmulatorTest, EveryFrameOfRandomScriptsShowsTheModel) {
    const Layout layouts[] = {
        {80, {25, 80}}, {80, {24, 80}}, {80, {30, 100}}, {40, {25, 40}}, {40, {27, 60}},
    };
    for (const Layout& layout : layouts) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            RenderedScript script(layout, seed);
            ASSERT_TRUE(script.run()) << "W " << layout.width << ", window " << layout.size.rows
                                      << "x" << layout.size.columns << ", seed " << seed << "\n"
                                      << script.failure();
            ASSERT_EQ(output_violations(script.output()), "") << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace e2e
