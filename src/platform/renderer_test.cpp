/*
 * Checks, mostly byte for byte, what the renderer sends to bring a terminal from the frame it last
 * drew to the current state of a console screen. A test changes the model, the window size or the
 * renderer's knowledge of the terminal, then draws a frame into a string; no real terminal takes
 * part. The renderer remembers what it has drawn, so the expected bytes depend on the frames
 * before, and adding or dropping a frame changes what the next one must contain.
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using console::CursorVisibility;

// Holds the hide-cursor sequence, so it fits only frames whose model cursor is hidden; a first
// frame with a shown cursor has to be spelled out without it.
constexpr std::string_view first_frame_prefix = "\x1b[m\x1b[?25l\x1b[1;24r\x1b[2J";

class RendererTest : public ::testing::Test {
  protected:
    // Returns only the bytes of this one update, since the string starts empty while the renderer
    // carries its state from call to call.
    std::string frame() {
        std::string out;
        renderer.render(screen, size, out);
        return out;
    }
    // Rows 1 to 24 full of text, so that repainting costs far more than an
    // update; the cursor ends at column 1 of row 24.
    void fill_window() {
        for (int row = 1; row <= 24; ++row) {
            screen.write_text("row " + std::to_string(row) + std::string(60, '.'));
            if (row < 24) {
                screen.end_line();
            }
        }
        screen.write_text("\r");
        // The first full paint is thrown away here, so the caller's next frame holds nothing but
        // its own change.
        frame();
    }

    console::Screen screen{80};
    // Rows come first, then columns. 25 rows leave one below the scroll region of rows 1 to 24.
    TerminalSize size{25, 80};
    Renderer renderer{80};
};

TEST_F(RendererTest, FirstFrameResetsAttributesErasesAndPaintsTheModel) {
    screen.write_text("Hello");
    EXPECT_EQ(frame(), std::string(first_frame_prefix) + "\x1b[HHello");
    EXPECT_EQ(frame(), "") << "nothing changed, nothing written";
}

TEST_F(RendererTest, EchoOfATypedCharacterIsOneByte) {
    screen.set_cursor_visibility(CursorVisibility::shown);
    screen.write_text("Tvuj odhad = ? ");
    EXPECT_EQ(frame(), "\x1b[m\x1b[1;24r\x1b[2J\x1b[HTvuj odhad = ? \x1b[?25h")
        << "the cursor is shown once it is in place";
    screen.write_char('7');
    EXPECT_EQ(frame(), "7");
    // To the model 0x1d is a step left, which reaches the terminal as a backspace: left, overwrite
    // with a space, left again.
    screen.write_text("\x1d \x1d");
    EXPECT_EQ(frame(), "\b \b") << "erasing a typed character";
}

TEST_F(RendererTest, CursorIsHiddenBeforeThePaintingAndShownAfterIt) {
    screen.set_cursor_visibility(CursorVisibility::shown);
    frame();
    screen.set_cursor_visibility(CursorVisibility::hidden);
    screen.write_text("ab");
    EXPECT_EQ(frame(), "\x1b[?25lab");
    screen.set_cursor_visibility(CursorVisibility::shown);
    screen.write_text("\r");
    EXPECT_EQ(frame(), "\r\n\x1b[?25h");
}

TEST_F(RendererTest, ShownCursorIsHiddenWhileALongFrameIsDrawn) {
    screen.set_cursor_visibility(CursorVisibility::shown);
    screen.write_text("? ");
    frame();
    // A few lines and the next prompt reach the terminal whole: no switching.
    screen.write_text("\r*\r\rTvuj odhad = ? ");
    const std::string short_frame = frame();
    EXPECT_EQ(short_frame.find("\x1b[?25"), std::string::npos) << short_frame;
    // A screenful may be drawn in parts: the cursor must not run along it.
    for (int row = 0; row < 12; ++row) {
        // 12 rows of 79 give 948 characters, well past the 512 asserted below.
        screen.write_text(std::string(79, 'x') + "\r");
    }
    const std::string long_frame = frame();
    ASSERT_GT(long_frame.size(), 512u);
    EXPECT_TRUE(long_frame.starts_with("\x1b[?25l")) << long_frame.substr(0, 20);
    EXPECT_TRUE(long_frame.ends_with("\x1b[?25h"));
    screen.write_char('5');
    EXPECT_EQ(frame(), "5") << "an echo switches nothing";
}

TEST_F(RendererTest, OneLineScrollIsAHardwareScrollOfTheWindow) {
    fill_window();
    screen.end_line();
    EXPECT_EQ(frame(), "\n") << "the cursor is on row 24 already";
    screen.write_text("abc");
    screen.end_line();
    // The model has scrolled "abc" up to row 23. The line feed on row 24 scrolls the terminal
    // alike, the cursor goes up one row to paint the text, and the last two bytes bring it back to
    // row 24.
    EXPECT_EQ(frame(), "\n\x1b[Aabc\r\n") << "only the new row is painted";
    screen.write_text("\x0b\x1f\x1f\x1f\x1f");
    frame();
    // The cursor was left on row 5, home and four steps down, so 19 more reach row 24; each
    // carriage return there scrolls the model by one line.
    screen.write_text(std::string(19, '\x1f') + "\r\r");
    EXPECT_EQ(frame(), "\x1b[24H\n\n") << "to row 24 first, then two line feeds";
}

TEST_F(RendererTest, ScrollRegionIsSetAfterEveryUnknownState) {
    size = {30, 80};
    EXPECT_EQ(frame(), std::string(first_frame_prefix) + "\x1b[H");
    size = {31, 80};
    EXPECT_TRUE(frame().starts_with(first_frame_prefix)) << "after a resize";
    renderer.invalidate();
    EXPECT_TRUE(frame().starts_with(first_frame_prefix)) << "after a resume";
}

TEST_F(RendererTest, TwentyFourScrolledLinesRepaintInsteadOfScrolling) {
    fill_window();
    for (int line = 0; line < 24; ++line) {
        screen.end_line();
    }
    screen.write_text("new");
    const std::string bytes = frame();
    EXPECT_EQ(bytes.find('\n'), std::string::npos) << "no line feed scrolls";
    EXPECT_EQ(bytes.find("\x1b[1;24r"), std::string::npos);
    // Erasing the display does not move the cursor, so the text can follow without any
    // positioning.
    EXPECT_EQ(bytes, "\x1b[2Jnew") << "the cursor stayed on row 24";
}

TEST_F(RendererTest, WindowOfExactly24RowsScrollsLikeAnyOther) {
    size = {24, 80};
    fill_window();
    screen.end_line();
    EXPECT_EQ(frame(), "\n");
}

TEST_F(RendererTest, ClearedScreenIsErasedAtOnce) {
    fill_window();
    screen.clear_screen();
    screen.write_text("Hi");
    EXPECT_EQ(frame(), "\x1b[2J\x1b[HHi");
}

TEST_F(RendererTest, BlankedRowTailIsErasedToTheEndOfTheLine) {
    fill_window();
    screen.write_text(
        "\x0b"
        "ro");
    screen.write_text(std::string(70, ' '));
    // "ro" matches what the row already shows and costs nothing. The 70 blanks start at column 3,
    // and as erasing leaves the cursor there, it still has to move 70 columns to reach the model's
    // column 73.
    EXPECT_EQ(frame(), "\x1b[1;3H\x1b[K\x1b[70C")
        << "erase from the first blanked cell, then the cursor to the model's";
}

TEST_F(RendererTest, WritingTheTerminalsLastColumnLeavesTheCursorUnknown) {
    screen.write_text(std::string(80, 'x'));
    // After a character in the last column, terminals differ on where the cursor stands, so a
    // relative move could go wrong; row 2 is addressed absolutely.
    EXPECT_TRUE(frame().ends_with(std::string(80, 'x') + "\x1b[2H"));

    Renderer wide{80};
    std::string out;
    wide.render(screen, {25, 100}, out);
    EXPECT_TRUE(out.ends_with(std::string(80, 'x') + "\r\n")) << "column 81 exists: known";
}

TEST_F(RendererTest, ScreenBytesOutsidePrintableAsciiAreShownAsStandIns) {
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the escape before it.
    screen.write_text(
        "a\x01\x1b\x7f\xc8\x9b"
        "b");
    EXPECT_EQ(frame(), std::string(first_frame_prefix) + "\x1b[Ha?????b");
}

TEST_F(RendererTest, BeepSoundsOncePerFrameAfterTheCursorIsPlaced) {
    frame();
    screen.write_text("a\x07\x07");
    EXPECT_EQ(frame(), "a\a");
    EXPECT_EQ(frame(), "");
}

TEST_F(RendererTest, SmallWindowShowsTheNoticeUntilTheScreenFitsAgain) {
    screen.write_text("Hello");
    frame();
    size = {20, 80};
    EXPECT_EQ(frame(), "\x1b[m\x1b[?25l\x1b[H\x1b[2JZvetsete okno na 80x24");
    screen.write_text(" world");
    EXPECT_EQ(frame(), "") << "the notice stays while the model changes";
    size = {30, 10};
    // The notice is cut to the 10 columns there are, though 30 rows would be enough.
    EXPECT_EQ(frame(), "\x1b[m\x1b[?25l\x1b[H\x1b[2JZvetsete o") << "fitted into the window";
    size = {25, 80};
    EXPECT_EQ(frame(), std::string(first_frame_prefix) + "\x1b[HHello world");
}

TEST_F(RendererTest, NoticeNamesTheWidth) {
    EXPECT_EQ(Renderer::notice(40), "Zvetsete okno na 40x24");
    Renderer narrow{40};
    console::Screen screen40{40};
    std::string out;
    // One column short of the 40 needed, yet wide enough for the whole notice of 22 characters.
    narrow.render(screen40, {25, 39}, out);
    EXPECT_TRUE(out.ends_with("Zvetsete okno na 40x24"));
}

TEST_F(RendererTest, InvalidatedTerminalIsRepaintedWithAnAbsoluteCursor) {
    screen.write_text("abc");
    frame();
    renderer.invalidate();
    EXPECT_EQ(frame(), std::string(first_frame_prefix) + "\x1b[Habc");
    screen.write_text("\r\r");
    frame();
    renderer.invalidate();
    // From the end of "abc" on row 1, the carriage return and two line feeds lead to column 1 of
    // row 3.
    EXPECT_EQ(frame(), std::string(first_frame_prefix) + "\x1b[Habc\r\n\n")
        << "relative again once an absolute move made the cursor known";
}

TEST_F(RendererTest, RestoreResetsTheRegionAndPutsTheCursorWhereOutputStopped) {
    std::string before;
    renderer.append_restore(before);
    EXPECT_EQ(before, "\x1b[?7h\x1b[?25h\x1b[m") << "nothing drawn: the cursor stays put";

    screen.write_text("\r\r    ");
    frame();
    std::string after;
    renderer.append_restore(after);
    // Resetting the scroll region sends the cursor home, so its position must come after it: two
    // line ends and four spaces make row 3, column 5.
    EXPECT_EQ(after, "\x1b[r\x1b[3;5H\x1b[?7h\x1b[?25h\x1b[m");
}

}  // namespace
}  // namespace platform
