// The two key waits, the closing pause (seen through quorlen) and the key
// read (seen through gorvath): at a terminal they wait for one whole key
// with echo and canonical mode off and leave the terminal as they found it,
// whatever signal ends, stops or continues the program; elsewhere a key
// already read ahead counts, and a non-blocking descriptor still waits.

#include <chrono>
#include <memory>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

using namespace std::chrono_literals;

const tcflag_t key_bits = ECHO | ICANON;

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct KeyWait {
    const char* name;
    const char* program;
    std::string before;     // what its output holds before the wait
    std::string waiting;    // how its output ends while it waits
    std::string after_key;  // what it writes once the key has come
    bool whole;             // waiting and after_key are all it writes
};

void PrintTo(const KeyWait& w, std::ostream* os)
{
    *os << w.name;
}

const KeyWait closing_pause{"closing_pause", "quorlen",
                            "\r\nSuma elementow na przekatnej wynosi = ", e2e::pause_prompt, "\r\n",
                            false};
const KeyWait key_read{"key_read", "gorvath", "", "Udana alokacja pamieci\r\n", "", true};

// All it writes, or how its output ends, once the key has come.
void expect_ended_with_key(const KeyWait& w, const e2e::Result& r)
{
    const std::string tail = w.waiting + w.after_key;
    if (w.whole)
        EXPECT_EQ(r.out, tail) << r;
    else
        EXPECT_TRUE(ends_with(r.out, tail)) << r;
}

std::string wait_name(const ::testing::TestParamInfo<KeyWait>& info)
{
    return info.param.name;
}

// The terminal as the wait found it, in the settings a wait changes.
void expect_as_found(const e2e::Terminal& term)
{
    const termios now = term.settings();
    const termios& before = term.initial_settings();
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(now.c_cc[VTIME], before.c_cc[VTIME]);
    EXPECT_EQ(now.c_lflag & key_bits, key_bits);
}

class KeyWaitAtTerminal : public e2e::AtTerminal<::testing::TestWithParam<KeyWait>> {
protected:
    // Starts the program and checks that it waits, in key mode; null when it
    // never came to wait.
    std::unique_ptr<e2e::Terminal> start_waiting(const e2e::Start& start = {})
    {
        auto term = std::make_unique<e2e::Terminal>(GetParam().program, start);
        expect_waiting(*term);
        if (HasFatalFailure())
            return nullptr;
        return term;
    }

private:
    void expect_waiting(e2e::Terminal& term)
    {
        const KeyWait& w = GetParam();
        ASSERT_TRUE(term.wait_for(w.waiting)) << e2e::escaped(term.output());
        EXPECT_NE(term.output().find(w.before), std::string::npos) << e2e::escaped(term.output());
        EXPECT_FALSE(term.ended(e2e::limit(300ms))) << "ended without a key";
        EXPECT_TRUE(ends_with(term.output(), w.waiting)) << e2e::escaped(term.output());
        EXPECT_EQ(term.settings().c_lflag & key_bits, 0u)
            << "echo or canonical mode still on while waiting";
    }
};

// One key ends the wait, however many bytes it sends: none of them is
// echoed or left for whatever reads the terminal next. Keys typed after it
// are left.
TEST_P(KeyWaitAtTerminal, OneWholeKeyEndsItUnechoed)
{
    const struct {
        const char* what;
        std::string typed;
        std::string left;  // typed ahead, after the key
    } keys[] = {
        {"a letter", "k", ""},
        {"Enter", "\r", ""},
        {"a blank", " ", ""},
        {"Escape", "\x1b", ""},
        {"up arrow", "\x1b[A", ""},
        {"F5", "\x1b[15~", ""},
        {"F1", "\x1bOP", ""},
        {"F1 at the Linux console", "\x1b[[A", ""},
        {"Alt+x", "\x1bx", ""},
        {"\xC4\x85 in UTF-8", "\xC4\x85", ""},
        {"the euro sign in UTF-8", "\xE2\x82\xAC", ""},
        {"four bytes of UTF-8", "\xF0\x9F\x98\x80", ""},
        {"a letter, then more typed ahead", "kls", "ls"},
        {"up arrow, then more typed ahead", "\x1b[Als", "ls"},
    };
    const KeyWait& w = GetParam();
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        const auto term = start_waiting();
        if (!term)
            return;
        term->type(key.typed);
        const e2e::Result r = term->finish();
        EXPECT_TRUE(e2e::clean_run(r)) << r;
        expect_ended_with_key(w, r);
        EXPECT_EQ(e2e::escaped(term->unread()), e2e::escaped(key.left));
        expect_as_found(*term);
    }
}

// A signal that ends the program during the wait, typed or sent, puts the
// terminal back first, and the program still ends by that signal.
TEST_P(KeyWaitAtTerminal, EndingSignalsRestoreTheTerminal)
{
    const struct {
        const char* what;
        int signal;
        const char* typed;  // the control character that sends it, if any
    } cases[] = {
        {"Ctrl-C", SIGINT, "\x03"},
        {"Ctrl-\\", SIGQUIT, "\x1c"},
        {"SIGTERM", SIGTERM, nullptr},
        {"SIGHUP", SIGHUP, nullptr},
        {"SIGUSR1", SIGUSR1, nullptr},
        {"SIGUSR2", SIGUSR2, nullptr},
        {"SIGALRM", SIGALRM, nullptr},
        {"SIGPIPE", SIGPIPE, nullptr},
        {"SIGVTALRM", SIGVTALRM, nullptr},
        {"SIGPROF", SIGPROF, nullptr},
        {"SIGXCPU", SIGXCPU, nullptr},
        {"SIGXFSZ", SIGXFSZ, nullptr},
        {"SIGSEGV", SIGSEGV, nullptr},
        // Not the lowest two real-time signals: qemu-i386 keeps them for itself.
        {"a real-time signal", SIGRTMIN + 4, nullptr},
        {"SIGRTMAX", SIGRTMAX, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto term = start_waiting();
        if (!term)
            return;
        if (c.typed)
            term->type(c.typed);
        else
            term->signal(c.signal);
        const e2e::Result r = term->finish();
        EXPECT_FALSE(r.timed_out) << r;
        EXPECT_EQ(r.signal, c.signal) << r;
        expect_as_found(*term);
    }
}

// A program started with signals ignored (nohup, trap '', a background job
// of a script) keeps them ignored while it waits.
TEST_P(KeyWaitAtTerminal, SignalsIgnoredAtStartStayIgnored)
{
    e2e::Start start;
    start.ignored_signals = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGUSR1};
    const auto term = start_waiting(start);
    if (!term)
        return;
    term->type("\x03\x1c");
    for (int sig : {SIGHUP, SIGTERM, SIGUSR1})
        term->signal(sig);
    EXPECT_FALSE(term->ended(e2e::limit(300ms))) << "an ignored signal ended it";

    term->type("k");
    const e2e::Result r = term->finish();
    EXPECT_TRUE(e2e::clean_run(r)) << r;
    expect_ended_with_key(GetParam(), r);
    expect_as_found(*term);
}

// A terminal left non-blocking by an earlier program: the wait still waits.
TEST_P(KeyWaitAtTerminal, NonBlockingTerminalStillWaits)
{
    e2e::Start start;
    start.nonblocking_stdin = true;
    const auto term = start_waiting(start);
    if (!term)
        return;
    term->type("k");
    const e2e::Result r = term->finish();
    EXPECT_TRUE(e2e::clean_run(r)) << r;
    expect_as_found(*term);
}

INSTANTIATE_TEST_SUITE_P(Waits, KeyWaitAtTerminal, ::testing::Values(closing_pause, key_read),
                         wait_name);

// --- job control, through an interactive shell ---

struct ShellCase {
    KeyWait wait;
    const char* shell;
};

void PrintTo(const ShellCase& c, std::ostream* os)
{
    *os << c.wait.name << " under " << c.shell;
}

class KeyWaitUnderShell : public e2e::AtTerminal<::testing::TestWithParam<ShellCase>> {};

// Ctrl-Z at the wait stops the program with the terminal put back; after
// `fg` the wait is in key mode again, one key ends it unechoed, and the
// terminal is left as it was found. The shell gets only the settings below
// and PATH: nothing of the user's own start-up files or environment.
TEST_P(KeyWaitUnderShell, CtrlZThenFg)
{
    const ShellCase& c = GetParam();
    const std::string shell = e2e::find_program(c.shell);
    if (shell.empty())
        GTEST_SKIP() << "no " << c.shell << " here";

    const std::string ps1 = "e2e-prompt> ";
    const e2e::ShellLine program = e2e::shell_line(c.wait.program);
    e2e::Start start;
    start.environment_only = true;
    start.environment = {"PS1=" + ps1, "TERM=dumb", "ENV=/dev/null", "HOME=/nonexistent",
                         "INPUTRC=/dev/null"};
    start.environment.insert(start.environment.end(), program.environment.begin(),
                             program.environment.end());
    std::vector<std::string> argv = {shell, "-i"};
    if (std::string(c.shell) == "bash")
        argv = {shell, "--norc", "--noprofile", "-i"};
    e2e::Terminal term(e2e::Command{argv}, start);
    ASSERT_TRUE(term.wait_for(ps1)) << e2e::escaped(term.output());

    // Types `line` and waits for the next prompt; what came in between.
    auto command = [&](const std::string& line) {
        const size_t from = term.output().size();
        term.type(line + "\r");
        const bool prompted = term.wait_for_after(from, ps1);
        EXPECT_TRUE(prompted) << "no prompt after " << line << ": "
                              << e2e::escaped(term.output().substr(from));
        return term.output().substr(from);
    };
    // Whether the shell's next command finds echo and canonical mode on: the
    // settings are looked at while the shell's `read` waits on the terminal.
    auto on_for_next_command = [&] {
        term.type("read line\r");
        const bool on = term.wait_for_mode(key_bits, key_bits);
        command("");  // read's answer
        return on;
    };

    size_t from = term.output().size();
    term.type(program.typed + "\r");
    ASSERT_TRUE(term.wait_for_after(from, c.wait.waiting)) << e2e::escaped(term.output());
    ASSERT_TRUE(term.wait_for_mode(key_bits, 0)) << "not in key mode while waiting";

    from = term.output().size();
    term.type("\x1a");
    ASSERT_TRUE(term.wait_for_after(from, ps1)) << "Ctrl-Z did not stop it: "
                                                 << e2e::escaped(term.output().substr(from));
    EXPECT_TRUE(on_for_next_command()) << "stopped with the terminal in key mode";

    // fg writes the job's command line on a line of its own, then continues it.
    from = term.output().size();
    term.type("fg\r");
    ASSERT_TRUE(term.wait_for_after(from, "fg\r\n")) << e2e::escaped(term.output().substr(from));
    const size_t job_line = term.output().find("fg\r\n", from) + 4;
    ASSERT_TRUE(term.wait_for_after(job_line, "\r\n"))
        << "fg named no job: " << e2e::escaped(term.output().substr(from));
    ASSERT_TRUE(term.wait_for_mode(key_bits, 0)) << "not in key mode again after fg: "
                                                 << e2e::escaped(term.output().substr(from));
    from = term.output().size();
    term.type("k");
    ASSERT_TRUE(term.wait_for_after(from, ps1)) << "one key did not end it: "
                                                << e2e::escaped(term.output().substr(from));
    const std::string after_key = term.output().substr(from);
    EXPECT_EQ(after_key.find('k'), std::string::npos) << "the key was echoed: "
                                                      << e2e::escaped(after_key);
    EXPECT_NE(command("echo status=$?").find("status=0"), std::string::npos);
    EXPECT_TRUE(on_for_next_command()) << "ended with the terminal in key mode";

    term.type("exit\r");
    const e2e::Result r = term.finish();
    EXPECT_TRUE(e2e::clean_run(r)) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Shells, KeyWaitUnderShell,
    ::testing::Values(ShellCase{closing_pause, "dash"}, ShellCase{closing_pause, "bash"},
                      ShellCase{key_read, "dash"}, ShellCase{key_read, "bash"}),
    [](const ::testing::TestParamInfo<ShellCase>& info) {
        return std::string(info.param.wait.name) + "_" + info.param.shell;
    });

// --- standard input that is not a terminal ---

class KeyWaitOnAPipe : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!e2e::own_key_waits())
            GTEST_SKIP() << "cmd's pause and _getch() are the platform's own";
    }
};

// The input of a writer that has not finished: the pipe stays open. A byte
// the program's reads have already buffered is the key, so the pause does
// not wait for more.
TEST_F(KeyWaitOnAPipe, AByteAlreadyReadAheadIsTheKey)
{
    const struct {
        const char* what;
        const char* program;
        const char* input;
        std::string out;
    } cases[] = {
        {"hastune", "hastune", "50\n5\nk", ""},
        {"pelmora", "pelmora", "1 2 +\nk", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Options o;
        o.input = c.input;
        o.stays_open = true;
        const e2e::Result r = e2e::run(c.program, o);
        EXPECT_TRUE(e2e::clean_run(r)) << "waited for more than it had read: " << r;
        EXPECT_TRUE(ends_with(r.out, e2e::closing_pause())) << r;
    }
}

// A descriptor left non-blocking: the wait waits for the key all the same,
// and takes it when it comes.
TEST_F(KeyWaitOnAPipe, NonBlockingDescriptorStillWaits)
{
    for (const char* program : {"quorlen", "gorvath"}) {
        SCOPED_TRACE(program);
        e2e::Options o;
        o.input = "k";
        o.input_after = e2e::limit(300ms);
        o.stays_open = true;
        o.start.nonblocking_stdin = true;
        const e2e::Result r = e2e::run(program, o);
        EXPECT_TRUE(e2e::clean_run(r)) << r;
        EXPECT_EQ(r.unread, "") << "ended before the key came";
    }
}

}  // namespace
