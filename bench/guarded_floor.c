/* The guarded floor of the whole-run benchmark: the least any program that
 * keeps the terminal safe from its game must do. The parent opens the
 * terminal, saves its settings and forks; the child, in the shell's process
 * group as the game is, takes raw mode with no signals from the terminal,
 * writes the game's title screen in one write, then echoes keys until it
 * reads the Break key; the parent then gives the terminal back as it was. */
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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
    raw.c_lflag &= (tcflag_t) ~ISIG;
    return raw;
}

static _Noreturn void play(int tty, const struct termios *saved) {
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
    const pid_t game = fork();
    if (game == 0) play(tty, &saved);
    /* No handlers, so nothing interrupts the wait. */
    if (game > 0) waitpid(game, NULL, 0);
    show(tty, restore, sizeof restore - 1);
    tcsetattr(tty, TCSADRAIN, &saved);
    return 0;
}
