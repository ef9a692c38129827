/*
 * Builds line-editing settings in memory, runs them through raw_mode_from and checks both the bits
 * that must go and the settings that must survive; no terminal is opened.
 */
#include "platform/raw_mode.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

termios cooked() {
    // The braces zero every field, so whatever is not set below, VTIME included, starts at 0.
    termios settings{};
    settings.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_cflag = CS8 | CREAD;
    settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | IEXTEN;
    settings.c_cc[VINTR] = 3;
    settings.c_cc[VQUIT] = 0x1c;
    settings.c_cc[VSUSP] = 0x1a;
    settings.c_cc[VLNEXT] = 0x16;
    settings.c_cc[VERASE] = 0x7f;
    settings.c_cc[VMIN] = 1;
    return settings;
}

TEST(RawModeTest, NoKeySignalsAndNothingIsTranslated) {
    const termios saved = cooked();
    const termios raw = raw_mode_from(saved);

    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
    // The characters 3, 0x1c and 0x1a stay in c_cc; without ISIG they raise nothing.
    EXPECT_EQ(raw.c_lflag & ISIG, 0u) << "Ctrl-\\, Ctrl-C and Ctrl-Z are bytes, no signals";
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u) << "Ctrl-S, Ctrl-Q and CR arrive as typed";
    EXPECT_EQ(raw.c_oflag & OPOST, 0u) << "the renderer's bytes go out unchanged";
    EXPECT_EQ(raw.c_cc[VMIN], 1) << "a parent's read in raw mode waits for a key";
    EXPECT_EQ(raw.c_cc[VTIME], 0);

    EXPECT_EQ(raw.c_cflag, saved.c_cflag) << "the line itself is left as found";
    // cooked() sets this bit, so its survival shows c_iflag is masked, not zeroed.
    EXPECT_EQ(raw.c_iflag & IUTF8, static_cast<tcflag_t>(IUTF8));
    EXPECT_EQ(raw.c_cc[VERASE], saved.c_cc[VERASE]);
}

}  // namespace
}  // namespace platform
