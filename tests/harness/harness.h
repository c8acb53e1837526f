#ifndef E2E_HARNESS_H
#define E2E_HARNESS_H

// Runs a built program as a user would: bytes on standard input (or a
// terminal), bytes and an exit status back. Every run has a time limit.

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>
#include <sys/types.h>

namespace e2e {

// How a run ended and what it wrote.
struct Result {
    std::string out;         // standard output, byte for byte
    std::string err;         // standard error
    bool timed_out = false;  // killed when its time was up
    bool flooded = false;    // killed for writing more than any program here may
    int exit_code = -1;      // its exit status, when it exited
    int signal = 0;          // the signal that ended it, if one did
};

// Shows a result in a failure message, with control and high bytes escaped
// and long output cut short.
std::ostream& operator<<(std::ostream& os, const Result& r);
std::string escaped(std::string_view bytes);

// Ended by itself with status 0 in time.
bool exited_cleanly(const Result& r);

// The build under test, as configured into this test tree (the header
// target_settings.h that tests/CMakeLists.txt writes), so that a test
// executable run by hand runs the same programs as under CTest. An
// environment variable of the same name, when set, overrides a setting:
//   E2E_PROGRAM_DIR    folder of the programs
//   E2E_EXE_SUFFIX     ".exe" for a Windows build
//   E2E_LAUNCHER       command put before each program (a wine loader, qemu-i386)
//   E2E_TARGET         "posix" or "windows": line ends and the pause's text
//   E2E_TIMEOUT_SCALE  factor on every time limit (slow launchers)
//   E2E_ENVIRONMENT    NAME=value settings, ;-separated, that each run through
//                      the launcher gets over the test's own environment
struct Target {
    std::string program_dir;
    std::string exe_suffix;
    std::string launcher;
    bool windows = false;
    double timeout_scale = 1.0;
    std::vector<std::string> environment;
};
const Target& target();

// The time limit of one run, scaled for the target.
std::chrono::milliseconds limit(std::chrono::milliseconds base = std::chrono::seconds(20));

// --- what the target writes, the one place where builds differ ---

// `text` with each line feed as the target's text mode writes it.
std::string lines(std::string_view text);

// What the closing pause writes: its prompt, and the line end once a key
// has come or input has ended. Under wine it is wine's cmd: its prompt
// "Press any key to continue... " and no line end.
std::string closing_pause();

// A number as the target's printf conversion %g writes it, given as glibc
// writes it. MinGW's printf writes a NaN without sign ("-nan" becomes "nan");
// exponents have at least two digits on every target built here.
std::string printf_g(std::string_view as_glibc_writes_it);

// True where the programs behave as Linux programs at a terminal: the host
// build, or a Linux build under a user-mode emulator (qemu-i386), which
// passes terminal settings and signals through.
bool native();

// --- running ---

// `program` below is the name of one of the target's programs, run through
// the launcher, or the path (with a '/') of an executable of this build's
// own, such as a test build, run directly.

// Runs `program` with `input` on a pipe that is closed after the last byte.
Result run(const std::string& program, std::string_view input = {});

// Runs `program` with standard input closed.
Result run_without_stdin(const std::string& program);

// A run of a program that reads nothing itself, under one kind of standard
// input: at its end, a key waiting, lines waiting, closed.
struct StdinCase {
    const char* what;
    Result result;
};
std::vector<StdinCase> run_with_each_stdin(const std::string& program);

// A program on a pseudo-terminal of its own: it is the session leader and the
// terminal's foreground, so typed control characters signal it.
class Terminal {
public:
    explicit Terminal(const std::string& program);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Reads output until `text` has appeared; false when time ran out first.
    bool wait_for(std::string_view text, std::chrono::milliseconds within = limit());
    // True when the program has ended, waiting at most `within`.
    bool ended(std::chrono::milliseconds within = std::chrono::milliseconds(0));
    void type(std::string_view bytes);
    // Waits for the end and returns all output seen; kills it when time is up.
    Result finish(std::chrono::milliseconds within = limit());
    // The terminal's current settings.
    termios settings() const;
    // The settings it had before the program started.
    const termios& initial_settings() const { return initial_; }
    const std::string& output() const { return out_; }

private:
    void read_available(int wait_ms);
    bool reap(bool block);

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    termios initial_{};
    std::string out_;
};

}  // namespace e2e

#endif
