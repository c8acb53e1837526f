#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef _WIN32
#include <conio.h>
#else
#include <cerrno>
#include <csignal>
#include <poll.h>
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

const int input = STDIN_FILENO;

// --- the terminal while a key is awaited ---

termios terminal_as_found;
termios key_mode;
volatile sig_atomic_t key_mode_on = 0;

// Key mode only while the program has the terminal: a job in the background
// leaves the settings to the shell that has it.
void enter_key_mode()
{
    if (tcgetpgrp(input) == getpgrp() && tcsetattr(input, TCSANOW, &key_mode) == 0)
        key_mode_on = 1;
}

void leave_key_mode()
{
    if (key_mode_on) {
        tcsetattr(input, TCSANOW, &terminal_as_found);
        key_mode_on = 0;
    }
}

// Signals whose default action ends the program: during the wait their
// handler puts the terminal back first, then the signal ends it as usual.
const int ending_signals[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef __linux__
    SIGSTKFLT, SIGPWR,
#endif
};

// Signals that stop the program: the terminal goes back before it stops.
const int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct sigaction action_before[NSIG];
bool replaced[NSIG];

void handle(int sig, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

extern "C" void on_ending_signal(int sig)
{
    leave_key_mode();
    handle(sig, SIG_DFL);
    raise(sig);  // blocked until the handler returns; then it ends the program
}

extern "C" void on_stopping_signal(int sig)
{
    const int saved_errno = errno;
    leave_key_mode();
    handle(sig, SIG_DFL);
    raise(sig);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // stops here until continued
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
    handle(sig, on_stopping_signal);
    enter_key_mode();
    errno = saved_errno;
}

// After a stop by other means, and after `fg`, where the shell may have
// put its own settings back.
extern "C" void on_continue(int)
{
    const int saved_errno = errno;
    enter_key_mode();
    errno = saved_errno;
}

// Installs `handler` for `sig` unless the program was started with the
// signal ignored: then it stays ignored.
void take_over(int sig, void (*handler)(int))
{
    if (sigaction(sig, nullptr, &action_before[sig]) != 0 ||
        action_before[sig].sa_handler == SIG_IGN)
        return;
    replaced[sig] = true;
    handle(sig, handler);
}

void take_over_signals()
{
    for (int sig : ending_signals)
        take_over(sig, on_ending_signal);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
        take_over(sig, on_ending_signal);
#endif
    for (int sig : stopping_signals)
        take_over(sig, on_stopping_signal);
    take_over(SIGCONT, on_continue);
}

void give_back_signals()
{
    for (int sig = 1; sig < NSIG; sig++)
        if (replaced[sig]) {
            sigaction(sig, &action_before[sig], nullptr);
            replaced[sig] = false;
        }
}

// --- reading ---

// Waits up to `timeout_ms` (forever when negative) for standard input to
// have a byte or to end. False when the time ran out.
bool wait_for_input(int timeout_ms)
{
    for (;;) {
        pollfd ready{input, POLLIN, 0};
        const int n = poll(&ready, 1, timeout_ms);
        if (n < 0 && errno == EINTR)
            continue;
        // Ready, ended, closed or failed: the read that follows tells which.
        return n != 0;
    }
}

// One byte from the descriptor, or -1 at end of input, on error, when
// standard input is closed, or when none came within `timeout_ms`. Waits by
// poll, so a descriptor left non-blocking waits too.
int read_byte(int timeout_ms = -1)
{
    for (;;) {
        if (!wait_for_input(timeout_ms))
            return -1;
        unsigned char byte;
        const ssize_t n = read(input, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return -1;
    }
}

// Whether the bytes of one key read so far are all of it. A key may send
// several: escape sequences (ESC [ A, ESC [ 1 5 ~, ESC O P, any of them
// after ESC for Alt) and UTF-8 characters (a Polish letter is two bytes).
bool whole_key(const unsigned char* key, int n)
{
    const unsigned char esc = 0x1B;
    int i = 0;
    while (i < n && key[i] == esc)
        i++;
    if (i == n)
        return false;  // ESC alone: a sequence may follow
    if (i > 0 && key[i] == '[') {
        int j = i + 1;
        if (j < n && key[j] == '[')  // the Linux console's ESC [ [ A
            return n == j + 2;
        while (j < n && key[j] >= 0x20 && key[j] <= 0x3F)
            j++;
        return j < n;  // its final byte has come
    }
    if (i > 0 && key[i] == 'O')
        return n == i + 2;
    const unsigned char c = key[i];
    const int continuation = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2
                             : c >= 0xC2 && c <= 0xDF ? 1 : 0;
    return n >= i + 1 + continuation;
}

// One key at the terminal, all the bytes it sends. The rest of a sequence
// comes with its first byte; a short wait covers a slow line, and a lone ESC.
int read_key_at_terminal()
{
    const int later_bytes_ms = 50;
    const int longest_key = 32;
    unsigned char key[longest_key];
    int first = read_byte();
    if (first < 0)
        return first;
    key[0] = static_cast<unsigned char>(first);
    for (int n = 1; n < longest_key && !whole_key(key, n); n++) {
        const int next = read_byte(later_bytes_ms);
        if (next < 0)
            break;
        key[n] = static_cast<unsigned char>(next);
    }
    return first;
}

// Bytes that stdin's buffer already holds: std::cin reads through it, and
// reads ahead of what it has taken. glibc's buffer is looked into; elsewhere
// nothing read ahead is seen.
bool read_ahead()
{
#ifdef __GLIBC__
    return stdin->_IO_read_ptr < stdin->_IO_read_end;
#else
    return false;
#endif
}

// A key from standard input that is not a terminal: the next byte the
// stream library has read ahead, or else at most one byte of the
// descriptor, so that the rest of a pipe or file stays unread.
int read_key_from_input()
{
    if (read_ahead())
        return std::getc(stdin);
    return read_byte();
}

// Writes `prompt` and waits for one key. At a terminal the key is read with
// canonical mode and echo off, set before the prompt appears so that no key
// typed at once is echoed; the settings are put back afterwards, also when a
// signal ends or stops the program, and set again when it continues.
int wait_for_key(const char* prompt)
{
    flush_output();
    const bool at_terminal = tcgetattr(input, &terminal_as_found) == 0;
    if (!at_terminal) {
        std::cout << prompt << std::flush;
        return read_key_from_input();
    }

    key_mode = terminal_as_found;
    key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    take_over_signals();
    enter_key_mode();

    std::cout << prompt << std::flush;
    const int key = read_key_at_terminal();

    leave_key_mode();
    give_back_signals();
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
