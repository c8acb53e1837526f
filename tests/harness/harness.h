#ifndef E2E_HARNESS_H
#define E2E_HARNESS_H

// Runs a built program as a user would: bytes on standard input (or a
// terminal), bytes and an exit status back. Every run has a time limit.
// What differs between the targets the suite runs against is decided here,
// and only here.

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

namespace e2e {

class Launch;

// How a run ended and what it wrote.
struct Result {
    std::string out;           // standard output, byte for byte
    std::string err;           // standard error
    std::string unread;        // what it left of the input given on a pipe
    bool timed_out = false;    // killed when its time was up
    bool flooded = false;      // killed for writing more than any program here may
    int exit_code = -1;        // its exit status, when it exited
    int signal = 0;            // the signal that ended it, if one did
    bool stderr_ours = true;   // stderr holds only what the program wrote
};

// Shows a result in a failure message, with control and high bytes escaped
// and long output cut short.
std::ostream& operator<<(std::ostream& os, const Result& r);
std::string escaped(std::string_view bytes);

// Ended by itself with status 0 in time.
bool exited_cleanly(const Result& r);

// A whole run as it must be: ended by itself in time with status 0, and
// nothing on standard error where that is the program's own.
::testing::AssertionResult clean_run(const Result& r);
// The same, and standard output exactly `out`.
::testing::AssertionResult clean_run(const Result& r, std::string_view out);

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

// `base` scaled for the target: the time limit of a run, or how long a test
// waits to see that something does not happen.
std::chrono::milliseconds limit(std::chrono::milliseconds base = std::chrono::seconds(20));

// --- what the target writes and does ---

// `text` with each line feed as the target's text mode writes it.
std::string lines(std::string_view text);

// The prompt of the POSIX closing pause, the one the terminal tests see.
inline const std::string pause_prompt = "Press any key to continue . . . ";

// What the closing pause writes: its prompt, and the line end once a key
// has come or input has ended. Under wine it is wine's cmd: its prompt
// "Press any key to continue... " and no line end.
std::string closing_pause();

// A number as the target's printf conversion %g writes it, given as glibc
// writes it. MinGW's printf writes a NaN without sign ("-nan" becomes "nan");
// exponents have at least two digits on every target built here.
std::string printf_g(std::string_view as_glibc_writes_it);

// True where the programs behave as Linux programs at a terminal, with its
// settings and signals: the host build, or a Linux build under a user-mode
// emulator (qemu-i386), which passes them through.
bool has_terminal();

// True where a program's standard error holds only what it wrote itself:
// not under wine, which writes its own messages there.
bool stderr_is_ours();

// True where the key waits are the platform layer's own, not cmd's pause and
// the runtime's _getch() under wine, which only reads the console.
bool own_key_waits();

// True where the programs run directly on this machine, with no launcher
// between them and the limits a test sets.
bool runs_natively();

// A test fixture, on `Base`, whose tests run programs on a terminal: they
// are skipped where the target has none.
template <typename Base = ::testing::Test>
class AtTerminal : public Base {
protected:
    void SetUp() override
    {
        if (!has_terminal())
            GTEST_SKIP() << "needs the programs to run here on a pseudo-terminal";
    }
};

// --- running ---

// `program` below is the name of one of the target's programs, run through
// the launcher, or the path (with a '/') of an executable of this build's
// own, such as a test build, run directly.

// How the program is started. By default as a shell starts a command: every
// signal at its default action, none blocked, no core files.
struct Start {
    std::vector<int> ignored_signals;      // ignored from the start, as by nohup
    bool nonblocking_stdin = false;        // standard input left O_NONBLOCK
    long data_limit = 0;                   // RLIMIT_DATA in bytes, when above 0
    std::vector<std::string> environment;  // NAME=value settings over the test's own
    bool environment_only = false;         // `environment` and PATH, none of the test's
};

// A run with standard input on a pipe.
struct Options {
    std::string input;                      // written to the pipe
    bool stdin_closed = false;              // no standard input at all instead
    bool stays_open = false;                // the pipe is not closed after the input
    std::chrono::milliseconds input_after{0};  // the input is written only after this
    std::chrono::milliseconds within = limit();
    Start start;
};

Result run(const std::string& program, const Options& options);

// Runs `program` with `input` on a pipe that is closed after the last byte.
Result run(const std::string& program, std::string_view input = {});

// Runs `program` with standard input closed.
Result run_without_stdin(const std::string& program);

// A run of a program that reads nothing itself, under one kind of standard
// input: at its end, a key waiting, lines waiting, closed.
struct StdinCase {
    const char* what;
    std::string input;
    Result result;
};
std::vector<StdinCase> run_with_each_stdin(const std::string& program);

// Its key wait took at most one byte of the input: the rest is left unread.
::testing::AssertionResult left_the_rest(const StdinCase& c);

// The words of a command to run as it is, such as a shell.
struct Command {
    std::vector<std::string> argv;
};

// How to run `program` from a shell as the target does: the line to type,
// and the settings the shell must have for it. The line names the program's
// words through variables, so it is plain ASCII wherever the program lies.
struct ShellLine {
    std::string typed;
    std::vector<std::string> environment;
};
ShellLine shell_line(const std::string& program);

// The path of `name` on the PATH, or "" when there is none.
std::string find_program(const std::string& name);

// A program on a pseudo-terminal of its own: it is the session leader and the
// terminal's foreground, so typed control characters signal it.
class Terminal {
public:
    explicit Terminal(const std::string& program, const Start& start = {});
    Terminal(const Command& command, const Start& start);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Reads output until `text` has appeared; false when time ran out first.
    bool wait_for(std::string_view text, std::chrono::milliseconds within = limit());
    // The same for `text` appearing after the first `from` bytes of output.
    bool wait_for_after(size_t from, std::string_view text,
                        std::chrono::milliseconds within = limit());
    // Waits until the terminal's local modes, masked with `bits`, are `value`.
    bool wait_for_mode(tcflag_t bits, tcflag_t value, std::chrono::milliseconds within = limit());
    // True when the program has ended, waiting at most `within`.
    bool ended(std::chrono::milliseconds within = std::chrono::milliseconds(0));
    // Types `bytes`; throws when the terminal takes none of them for too long.
    void type(std::string_view bytes);
    // Sends `sig` to the program.
    void signal(int sig);
    // Waits for the end and returns all output seen; kills it when time is up.
    Result finish(std::chrono::milliseconds within = limit());
    // The terminal's current settings.
    termios settings() const;
    // The settings it had before the program started.
    const termios& initial_settings() const { return initial_; }
    const std::string& output() const { return out_; }
    // What was typed and is still unread, taken from the terminal.
    std::string unread();

private:
    void open(const Launch& launch, const Start& start);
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
