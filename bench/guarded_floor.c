/* The guarded floor of the whole-run benchmark: the least any program that
 * keeps the terminal safe from its game must do. The parent opens the
 * terminal, saves its settings and forks; the child takes raw mode (and the
 * foreground, when the game takes it) and writes the game's title screen in
 * one write, then echoes keys until the Break key ends it; the parent then
 * gives the terminal back as it was and ends. */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

/* 1 while the game runs in a process group of its own that holds the
 * foreground, and the Break key comes as SIGINT to that group; 0 when the
 * game stays in the shell's group, the terminal raises no signals and the
 * Break key is read as a byte. Set by bench/CMakeLists.txt to follow the game. */
#ifndef MOVES_FOREGROUND
#define MOVES_FOREGROUND 1
#endif

static const char break_key = 0x1c;

/* The game's take of the terminal and its title frame, byte for byte. */
static const char title[] =
    "\033[?25l\033[?7l\033[m\033[1;24r\033[2J\033[H"
    "Blikotary - hadani cisel\r\n\nChces instrukce (1=ano,0=ne)?\r\n? \033[?25h";
/* The game's give-back after the title: scroll region, cursor, autowrap. */
static const char restore[] = "\033[r\033[4;3H\033[?7h\033[?25h\033[m";

/* A short write to a terminal is not worth handling here. */
static void show(int tty, const char *bytes, size_t size) {
    (void)!write(tty, bytes, size);
}

static struct termios raw_mode_from(const struct termios *saved) {
    struct termios raw = *saved;
    raw.c_lflag &= (tcflag_t) ~(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= (tcflag_t) ~(IXON | ICRNL);
    raw.c_oflag &= (tcflag_t) ~OPOST;
#if MOVES_FOREGROUND
    /* ISIG stays on: the Break key ends the child's group by SIGINT. */
    raw.c_cc[VINTR] = break_key;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
#else
    raw.c_lflag &= (tcflag_t) ~ISIG;
#endif
    return raw;
}

static _Noreturn void play(int tty, const struct termios *saved) {
#if MOVES_FOREGROUND
    setpgid(0, 0);
    tcsetpgrp(tty, getpid());
#endif
    const struct termios raw = raw_mode_from(saved);
    tcsetattr(tty, TCSADRAIN, &raw);
    show(tty, title, sizeof title - 1);
    char key;
    while (read(tty, &key, 1) == 1 && key != break_key) {
        show(tty, &key, 1);
    }
    _exit(0);
}

int main(void) {
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return 1;
    struct termios saved;
    tcgetattr(tty, &saved);
#if MOVES_FOREGROUND
    /* The child takes the foreground from the parent's group, the parent
     * gives it back from the child's: each from the background. */
    sigset_t tty_output;
    sigemptyset(&tty_output);
    sigaddset(&tty_output, SIGTTOU);
    sigprocmask(SIG_BLOCK, &tty_output, NULL);
#endif
    const pid_t game = fork();
    if (game == 0) play(tty, &saved);
    /* No handlers, so nothing interrupts the wait. */
    if (game > 0) waitpid(game, NULL, 0);
    show(tty, restore, sizeof restore - 1);
    tcsetattr(tty, TCSADRAIN, &saved);
#if MOVES_FOREGROUND
    tcsetpgrp(tty, getpgrp());
#endif
    return 0;
}
