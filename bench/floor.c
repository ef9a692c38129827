/* The floor of the whole-run benchmark: the least a program can do to show the
 * title screen on a terminal, echo typed keys and end on the Break key as the
 * game does. Raw mode with no signals from the terminal, hidden cursor, clear,
 * the title, echo until the Break key is read, then the terminal back as it
 * was. */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

static const char title[] =
    "\033[?25l\033[H\033[2J"
    "Blikotary - hadani cisel\r\n\r\nChces instrukce (1=ano,0=ne)?\r\n? \033[?25h";

/* A short write to a terminal is not worth handling here. */
static void show(int tty, const char *bytes, size_t size) {
    (void)!write(tty, bytes, size);
}

int main(void) {
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 0;
    struct termios saved, raw;
    tcgetattr(tty, &saved);
    raw = saved;
    raw.c_lflag &= (tcflag_t) ~(ICANON | ECHO | IEXTEN | ISIG);
    raw.c_iflag &= (tcflag_t) ~(IXON | ICRNL);
    raw.c_oflag &= (tcflag_t) ~OPOST;
    tcsetattr(tty, TCSADRAIN, &raw);
    show(tty, title, sizeof title - 1);
    char key;
    while (read(tty, &key, 1) == 1 && key != 0x1c) {
        show(tty, &key, 1);
    }
    tcsetattr(tty, TCSADRAIN, &saved);
    return 0;
}
