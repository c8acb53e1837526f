#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef _WIN32
#include <conio.h>
#else
#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Whatever the program wrote must be out before the wait starts: the Windows
// runtime does not flush standard output before system(), and with output
// redirected the pause's prompt would overtake it.
void flush_output()
{
    std::cout.flush();
    std::fflush(stdout);
}

}  // namespace

#ifdef _WIN32

void closing_pause()
{
    flush_output();
    std::system("pause");
}

int getch()
{
    flush_output();
    return _getch();
}

#else

namespace {

// Signals whose default action ends the program while it waits at the
// terminal; their handler puts the terminal back first.
const int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];

termios terminal_as_found;

extern "C" void restore_terminal_and_end(int sig)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal_as_found);
    signal(sig, SIG_DFL);
    raise(sig);
}

// One byte from standard input, or -1 at end of input, on error, or when
// standard input is closed. A read interrupted by a signal is retried.
int read_byte()
{
    unsigned char byte;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

// Writes `prompt` and waits for one key. At a terminal the key is read with
// canonical mode and echo off, set before the prompt appears so that no key
// typed at once is echoed; the settings are put back afterwards, also when a
// signal ends the program.
int wait_for_key(const char* prompt)
{
    flush_output();
    const bool at_terminal = tcgetattr(STDIN_FILENO, &terminal_as_found) == 0;
    struct sigaction previous[ending_signal_count];
    if (at_terminal) {
        struct sigaction handler {};
        handler.sa_handler = restore_terminal_and_end;
        sigfillset(&handler.sa_mask);
        for (int i = 0; i < ending_signal_count; i++)
            sigaction(ending_signals[i], &handler, &previous[i]);

        termios key_mode = terminal_as_found;
        key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        key_mode.c_cc[VMIN] = 1;
        key_mode.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
    }

    std::cout << prompt << std::flush;
    const int key = read_byte();

    if (at_terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &terminal_as_found);
        for (int i = 0; i < ending_signal_count; i++)
            sigaction(ending_signals[i], &previous[i], nullptr);
    }
    return key;
}

}  // namespace

void closing_pause()
{
    wait_for_key("Press any key to continue . . . ");
    std::cout << '\n' << std::flush;
}

int getch()
{
    return wait_for_key("");
}

#endif

}  // namespace platform
