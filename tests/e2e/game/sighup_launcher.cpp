// sighup_launcher: runs a program with SIGHUP ignored or blocked, as nohup or
// a careless parent would start it, so that a closed terminal reaches the
// program only as a hang-up on the terminal itself.
//
//   sighup_launcher ignored|blocked PROGRAM ARGUMENTS...
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: sighup_launcher ignored|blocked PROGRAM ARGUMENTS...\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "ignored") == 0) {
        signal(SIGHUP, SIG_IGN);
    } else if (std::strcmp(argv[1], "blocked") == 0) {
        sigset_t hang_up;
        sigemptyset(&hang_up);
        sigaddset(&hang_up, SIGHUP);
        sigprocmask(SIG_BLOCK, &hang_up, nullptr);
    } else {
        std::fprintf(stderr, "sighup_launcher: unknown mode %s\n", argv[1]);
        return 2;
    }
    execv(argv[2], argv + 2);
    std::perror("sighup_launcher");
    return 127;
}
