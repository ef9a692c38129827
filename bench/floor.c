/* The floor of the whole-run benchmark: the least a program can do to show the
 * title screen on a terminal, echo typed keys and end on the Break key as the
 * game does. Raw mode with Ctrl-\ as the interrupt character, hidden cursor,
 * clear, the title, echo until the break, then the terminal back as it was. */
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static const char title[] =
    "\033[?25l\033[H\033[2J"
    "Blikotary - hadani cisel\r\n\r\nChces instrukce (1=ano,0=ne)?\r\n? \033[?25h";

/* A short write to a terminal is not worth handling here. */
static void show(int tty, const char *bytes, size_t size) {
    (void)!write(tty, bytes, size);
}

/* Nothing to do: the signal itself ends the read, which is not restarted. */
static void on_break(int signal) {
    (void)signal;
}

int main(void) {
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 0;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_break;
    sigaction(SIGINT, &action, NULL);
    struct termios saved, raw;
    tcgetattr(tty, &saved);
    raw = saved;
    /* ISIG stays on, so the break comes as SIGINT; the kernel then discards
     * the keys typed ahead, as the game does. */
    raw.c_lflag &= (tcflag_t) ~(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= (tcflag_t) ~(IXON | ICRNL);
    raw.c_oflag &= (tcflag_t) ~OPOST;
    raw.c_cc[VINTR] = 0x1c;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    tcsetattr(tty, TCSADRAIN, &raw);
    show(tty, title, sizeof title - 1);
    char key;
    while (read(tty, &key, 1) == 1) {
        show(tty, &key, 1);
    }
    tcsetattr(tty, TCSADRAIN, &saved);
    return 0;
}
