// The renderer against an independent terminal, in process: after every
// frame of many random scripts the emulator shows exactly the model, also
// across resizes, the notice and repaints after unknown state; a frame rings
// the bell exactly when the model beeped, and writes nothing foreign besides.
#include <gtest/gtest.h>

#include "e2e/harness/foreign_output.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/screen_comparison.h"
#include "e2e/harness/screen_script.h"
#include "e2e/harness/terminal_emulator.h"
#include "platform/renderer.h"

namespace e2e {
namespace {

using e2e::PrintTo;
using platform::Renderer;
using platform::TerminalSize;

struct Layout {
    const char* name;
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
        for (const ScreenOperation& operation :
             screen_script(m_seed, m_layout.width, Beeps::sounded)) {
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
        if (!render(m_layout.size)) {
            m_failure =
                "frame " + std::to_string(index) + ": the bell is not where the model beeped";
            return false;
        }
        const std::string difference =
            model_screen(m_model, m_terminal.rows()).difference(m_terminal);
        if (!difference.empty()) {
            m_failure = "frame " + std::to_string(index) + "\n" + difference;
        }
        return difference.empty();
    }

    bool shows_notice_while_small() {
        const TerminalSize small{console::Screen::window_rows - 1, m_layout.size.columns};
        m_terminal.resize(small.rows, small.columns);
        if (!render(small)) {
            m_failure = "the bell is not where the model beeped, behind the notice";
            return false;
        }
        const bool notice = m_terminal.row_text(1).starts_with(Renderer::notice(m_layout.width));
        if (!notice) {
            m_failure = "no notice\n" + m_terminal.dump();
        }
        m_terminal.resize(m_layout.size.rows, m_layout.size.columns);
        return notice;
    }

    // Renders a frame; false when it ends with a bell though the model did
    // not beep since the last frame, or the other way round. The output kept
    // is the frame without its bell.
    bool render(TerminalSize size) {
        std::string bytes;
        m_renderer.render(m_model, size, bytes);
        m_terminal.feed(bytes);
        const bool beeped = m_model.beep_count() != m_beeps_rung;
        m_beeps_rung = m_model.beep_count();
        const bool rings = bytes.ends_with('\a');
        m_output += rings ? bytes.substr(0, bytes.size() - 1) : bytes;
        return rings == beeped;
    }

    Layout m_layout;
    std::uint32_t m_seed;
    console::Screen m_model;
    Renderer m_renderer;
    TerminalEmulator m_terminal;
    std::uint64_t m_beeps_rung = 0;
    std::string m_output;
    std::string m_failure;
};

// Each layout a row of its own, so that ctest runs them side by side.
const Layout layouts[] = {
    {"W80_in_25x80", 80, {25, 80}},   {"W80_in_24x80", 80, {24, 80}},
    {"W80_in_30x100", 80, {30, 100}}, {"W40_in_25x40", 40, {25, 40}},
    {"W40_in_27x60", 40, {27, 60}},
};

class RendererEmulatorTest : public ::testing::TestWithParam<Layout> {};

TEST_P(RendererEmulatorTest, EveryFrameOfRandomScriptsShowsTheModel) {
    const Layout& layout = GetParam();
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        RenderedScript script(layout, seed);
        ASSERT_TRUE(script.run()) << "seed " << seed << "\n" << script.failure();
        ASSERT_EQ(foreign_output(script.output(), layout.width), "") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RendererEmulatorTest, ::testing::ValuesIn(layouts), RowName());

}  // namespace
}  // namespace e2e
