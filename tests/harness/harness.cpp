/*
 * Runs the programs under test as child processes and records what they did. run() forks a child
 * into its own process group with its standard streams on pipes, feeds it input on a timer,
 * collects both outputs until it exits, floods its output or outlives its deadline, and records
 * its status and the input it left unread. Launch builds the words and environment before fork, so
 * the child only resets signals, limits and stdin and then execs, ending with 127 on failure.
 * Terminal runs a program on a pseudo-terminal whose slave end the parent keeps open, to type into
 * it, watch its output and read its mode. target() reads its settings once, and the helpers below
 * adapt expected text and time limits to it.
 */
#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "target_settings.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// No program here writes anywhere near this much; one that loops forever
// would otherwise fill memory before its time is up.
constexpr size_t output_limit = 64u << 20;

// How much of a long output a failure message shows.
constexpr size_t shown_limit = 4096;

// A setting of the target: the environment variable `name` when it is set,
// else the value configured into this tree.
std::string setting(const char* name, const char* configured)
{
    // A variable that is set but empty still wins over the configured value.
    const char* value = std::getenv(name);
    return value ? value : configured;
}

// Splits on whitespace, so an empty or blank launcher gives no words and words_for then returns
// the program's path alone.
std::vector<std::string> split_words(const std::string& s)
{
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Empty items are dropped: "A=1;;B=2;" gives two items.
std::vector<std::string> split_list(const std::string& s, char separator)
{
    std::vector<std::string> items;
    std::istringstream in(s);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty())
            items.push_back(item);
    return items;
}

// Compares only the text before the first '=': "PATH=/bin" matches "PATH=", "PATHX=1" does not,
// and an entry without '=' is compared whole.
bool same_name(std::string_view a, std::string_view b)
{
    return a.substr(0, a.find('=')) == b.substr(0, b.find('='));
}

// A program given as a path is one of this build's own, not the target's.
bool own_program(const std::string& program)
{
    // Any slash counts, so "./x" is one of this build's own as well.
    return program.find('/') != std::string::npos;
}

// The words that start `program`: the launcher's and the program's path,
// or the path alone for one of this build's own.
std::vector<std::string> words_for(const std::string& program)
{
    // Without the launcher's words, argv[0] is the path itself and is exec'd directly.
    if (own_program(program))
        return {program};
    const Target& t = target();
    std::vector<std::string> words = split_words(t.launcher);
    words.push_back(t.program_dir + "/" + program + t.exe_suffix);
    return words;
}

}  // namespace

// How a program starts, made before fork so that the child only prepares
// itself and execs: its words, and its environment, this process's with
// `settings` (NAME=value) over it.
class Launch {
public:
    // `settings_only` keeps PATH as the one variable inherited from this process; any inherited
    // entry whose name a setting also has is dropped, so the setting replaces it instead of
    // appearing twice.
    Launch(std::vector<std::string> args, const std::vector<std::string>& settings,
           bool settings_only = false)
        : args_(std::move(args))
    {
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (settings_only && !same_name(entry, "PATH="))
                continue;
            if (std::none_of(settings.begin(), settings.end(),
                             [&](const std::string& s) { return same_name(s, entry); }))
                env_.emplace_back(entry);
        }
        // Settings keep their order; the target's come before those of the Start.
        env_.insert(env_.end(), settings.begin(), settings.end());
        // argv_ and envp_ point into the strings of args_ and env_, which are never changed after
        // this, so the pointers stay valid for exec.
        for (std::string& a : args_)
            argv_.push_back(a.data());
        argv_.push_back(nullptr);
        for (std::string& e : env_)
            envp_.push_back(e.data());
        envp_.push_back(nullptr);
    }

    // A program of the target runs through the launcher, with the launcher's
    // settings; one given as a path is this build's own and runs directly.
    Launch(const std::string& program, const Start& start)
        : Launch(words_for(program), settings_for(program, start), start.environment_only)
    {
    }

    // A copy would hold pointers into the original's strings.
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // In the child: puts the process in the state `start` gives, then
    // becomes the program, or ends with status 127.
    [[noreturn]] void exec(const Start& start) const
    {
        // Runs in the child after fork, before exec replaces it.
        prepare(start);
        execvpe(argv_[0], argv_.data(), envp_.data());
        const char msg[] = "e2e: cannot start the program\n";
        (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
        // _exit rather than exit, so the child's copy of the parent's atexit handlers and stdio
        // buffers is not run or flushed; run's callers read 127 as a program that never started.
        _exit(127);
    }

private:
    static std::vector<std::string> settings_for(const std::string& program, const Start& start)
    {
        std::vector<std::string> settings;
        // Programs of this build get no target environment, only what the Start gives.
        if (!own_program(program))
            settings = target().environment;
        settings.insert(settings.end(), start.environment.begin(), start.environment.end());
        return settings;
    }

    // As a shell leaves a command: every signal at its default action (this
    // process ignores SIGPIPE, and exec would pass that on), none blocked,
    // and no core files; then what `start` asks for.
    static void prepare(const Start& start)
    {
        // The loop also tries SIGKILL and SIGSTOP, whose actions cannot be changed; those calls
        // just fail.
        for (int sig = 1; sig < NSIG; sig++)
            std::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        // fork keeps the parent's signal mask and exec keeps it too, so it is emptied here.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Set after the reset, and an ignored signal stays ignored across exec.
        for (int sig : start.ignored_signals)
            std::signal(sig, SIG_IGN);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // The limit is in bytes and sets soft and hard limit alike, so the program cannot raise
        // it; 0 leaves the limit as inherited.
        if (start.data_limit > 0) {
            const rlimit data{static_cast<rlim_t>(start.data_limit),
                              static_cast<rlim_t>(start.data_limit)};
            setrlimit(RLIMIT_DATA, &data);
        }
        // O_NONBLOCK belongs to the open file description, so the parent's copy of this pipe end
        // sees it too.
        if (start.nonblocking_stdin)
            fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    }

    std::vector<std::string> args_;
    std::vector<std::string> env_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

namespace {

void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what `fd` has now; false at end of file or on error.
bool drain(int fd, std::string& into)
{
    // Expects a non-blocking descriptor: it reads until EAGAIN (true), or until a read of 0 bytes
    // or an error (false); on a blocking one it would wait for more.
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return true;
        return false;
    }
}

void record_status(Result& r, int status)
{
    // A child that was stopped, not ended, leaves both fields at their defaults.
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
}

// Ignored from static initialisation on, so a write to a child that has closed its input fails
// with EPIPE instead of killing the test process.
struct IgnoreSigpipe {
    IgnoreSigpipe() { std::signal(SIGPIPE, SIG_IGN); }
} ignore_sigpipe;

// Kills the process group `leader` leads, helpers it started included.
void kill_group(pid_t leader)
{
    // The negative pid reaches the whole group; the second call covers a child that has not yet
    // made itself a group leader.
    kill(-leader, SIGKILL);
    kill(leader, SIGKILL);
}

}  // namespace

Result run(const std::string& program, const Options& o)
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    // Made before fork, so the child needs no allocation before exec.
    const Launch launch(program, o.start);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Parent and child both set the group, so it exists before kill_group can be called,
        // whichever runs first.
        setpgid(0, 0);
        // With fd 0 closed, the program's reads fail instead of reaching end of input.
        if (o.stdin_closed)
            close(STDIN_FILENO);
        else
            dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // Only the originals above stderr are closed; the dup2 copies on 0 to 2 stay.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd > STDERR_FILENO)
                close(fd);
        launch.exec(o.start);
    }
    setpgid(pid, pid);
    // The read end stays open here too, to see what the program left unread.
    const int from_input = in[0];
    // Without closing its own write ends, the parent would never see end of file on these pipes.
    close(out[1]);
    close(err[1]);
    int to_child = in[1];
    // All three non-blocking so that no write or drain stalls the loop.
    set_nonblocking(to_child);
    set_nonblocking(out[0]);
    set_nonblocking(err[0]);

    Result r;
    r.stderr_ours = own_program(program) || stderr_is_ours();
    size_t written = 0;
    const auto start = Clock::now();
    const auto deadline = start + o.within;
    const auto write_from = start + o.input_after;
    // No input and not kept open: the pipe is closed at once, so the program's first read gets end
    // of input.
    if (o.input.empty() && !o.stays_open) {
        close(to_child);
        to_child = -1;
    }
    bool out_open = true, err_open = true;
    for (;;) {
        // Input is written only once `input_after` has passed since the start.
        const bool writing = to_child >= 0 && written < o.input.size() && Clock::now() >= write_from;
        pollfd fds[3];
        int n = 0;
        if (out_open)
            fds[n++] = {out[0], POLLIN, 0};
        if (err_open)
            fds[n++] = {err[0], POLLIN, 0};
        if (writing)
            fds[n++] = {to_child, POLLOUT, 0};
        // Waits at most 10 ms; its result is not looked at, because every round drains, writes and
        // checks the child anyway.
        poll(fds, static_cast<nfds_t>(n), 10);

        // After end of file a stream is not polled or drained again.
        if (out_open)
            out_open = drain(out[0], r.out);
        if (err_open)
            err_open = drain(err[0], r.err);
        if (writing) {
            // The pipe may take only part of the input; `written` carries the offset to the next
            // round.
            const ssize_t w = write(to_child, o.input.data() + written, o.input.size() - written);
            if (w > 0)
                written += static_cast<size_t>(w);
            // EPIPE, from a program that has closed its input, counts as failed and closes the
            // pipe.
            const bool failed = w < 0 && errno != EAGAIN && errno != EINTR;
            if (failed || (written == o.input.size() && !o.stays_open)) {
                close(to_child);
                to_child = -1;
            }
        }

        int status = 0;
        // Checked without blocking, so a hung program still meets its deadline below.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Whatever it wrote is in the pipes by now; a helper process that
            // still holds them open does not keep the run going.
            if (out_open)
                drain(out[0], r.out);
            if (err_open)
                drain(err[0], r.err);
            record_status(r, status);
            break;
        }
        // Checked each round against output_limit, 64 MiB across both streams.
        r.flooded = r.out.size() + r.err.size() > output_limit;
        if (r.flooded || Clock::now() > deadline) {
            kill_group(pid);
            waitpid(pid, &status, 0);
            // A flooded run is not also marked as timed out.
            r.timed_out = !r.flooded;
            break;
        }
    }
    if (to_child >= 0)
        close(to_child);
    // Unread input is what still sits in the pipe followed by what was never written: with input
    // "k" and a program that reads nothing, `unread` is "k".
    set_nonblocking(from_input);
    drain(from_input, r.unread);
    r.unread += o.input.substr(written);
    close(from_input);
    close(out[0]);
    close(err[0]);
    return r;
}

const Target& target()
{
    // Built once, on the first call; later changes to the environment are not seen.
    static const Target t = [] {
        Target t;
        t.program_dir = setting("E2E_PROGRAM_DIR", settings::program_dir);
        t.exe_suffix = setting("E2E_EXE_SUFFIX", settings::exe_suffix);
        t.launcher = setting("E2E_LAUNCHER", settings::launcher);
        t.windows = setting("E2E_TARGET", settings::target) == "windows";
        const char* scale = std::getenv("E2E_TIMEOUT_SCALE");
        // atof gives 0 for text that is no number; that, a negative scale or NaN fails the test
        // below and becomes 1.
        t.timeout_scale = scale ? std::atof(scale) : settings::timeout_scale;
        if (!(t.timeout_scale > 0))
            t.timeout_scale = 1;
        // E2E_ENVIRONMENT set but empty gives an empty list, replacing the configured one.
        if (const char* environment = std::getenv("E2E_ENVIRONMENT"))
            t.environment = split_list(environment, ';');
        else
            for (const char* const* e = settings::launcher_environment; *e; ++e)
                t.environment.emplace_back(*e);
        return t;
    }();
    return t;
}

std::chrono::milliseconds limit(std::chrono::milliseconds base)
{
    // With a scale of 1.5, 2000 ms becomes 3000 ms; the product is truncated toward zero.
    return std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(base.count()) * target().timeout_scale));
}

std::string lines(std::string_view text)
{
    // On a Windows target every "\n" becomes "\r\n": "a\nb\n" gives "a\r\nb\r\n"; a "\r\n" already
    // in the text would become "\r\r\n".
    if (!target().windows)
        return std::string(text);
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string closing_pause()
{
    // cmd's own pause, as wine's cmd writes it: a prompt of its own, and no
    // line end after the key or at the end of input.
    if (target().windows)
        return "Press any key to continue... ";
    // The prompt followed by the line end that platform::closing_pause writes once the key has
    // come.
    return pause_prompt + "\n";
}

std::string printf_g(std::string_view as_glibc_writes_it)
{
    // Only the exact text "-nan" is changed.
    if (target().windows && as_glibc_writes_it == "-nan")
        return "nan";
    return std::string(as_glibc_writes_it);
}

bool has_terminal()
{
    return !target().windows;
}

bool stderr_is_ours()
{
    return !target().windows;
}

bool own_key_waits()
{
    return !target().windows;
}

// A launcher in between means limits and signals reach the launcher rather than the program.
bool runs_natively()
{
    return target().launcher.empty();
}

std::string escaped(std::string_view bytes)
{
    std::string s;
    char hex[8];
    // Newline and backslash get escapes, other bytes outside printable ASCII become "\xNN": a tab
    // gives "\x09", 0xB3 gives "\xB3"; hex holds the five bytes this needs.
    for (unsigned char c : bytes) {
        if (c == '\n')
            s += "\\n";
        else if (c == '\\')
            s += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            s += static_cast<char>(c);
        else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            s += hex;
        }
    }
    return s;
}

std::ostream& operator<<(std::ostream& os, const Result& r)
{
    const auto shown = [](const std::string& bytes) {
        // Outputs beyond shown_limit, 4096 bytes, are cut and the number of bytes left out is
        // given.
        if (bytes.size() <= shown_limit)
            return escaped(bytes);
        return escaped(std::string_view(bytes).substr(0, shown_limit)) + "[... " +
               std::to_string(bytes.size() - shown_limit) + " more bytes]";
    };
    os << "{exit " << r.exit_code << ", signal " << r.signal
       << (r.timed_out ? ", TIMED OUT" : "") << (r.flooded ? ", KILLED FOR FLOODING" : "")
       << ", " << r.out.size() << " bytes out: \"" << shown(r.out) << "\"";
    if (!r.err.empty())
        os << ", stderr: \"" << shown(r.err) << "\"";
    return os << "}";
}

bool exited_cleanly(const Result& r)
{
    // Unlike clean_run, it does not look at stderr.
    return !r.timed_out && !r.flooded && r.signal == 0 && r.exit_code == 0;
}

::testing::AssertionResult clean_run(const Result& r)
{
    // The first check that fails is the one reported.
    if (r.timed_out)
        return ::testing::AssertionFailure() << "still running when its time was up";
    if (r.flooded)
        return ::testing::AssertionFailure() << "killed for flooding its output";
    if (r.signal != 0)
        return ::testing::AssertionFailure() << "ended by signal " << r.signal;
    if (r.exit_code != 0)
        return ::testing::AssertionFailure() << "exit status " << r.exit_code;
    // Stderr counts only when the program itself writes it, not a launcher.
    if (r.stderr_ours && !r.err.empty())
        return ::testing::AssertionFailure() << "wrote to stderr: \"" << escaped(r.err) << "\"";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult clean_run(const Result& r, std::string_view out)
{
    ::testing::AssertionResult ran = clean_run(r);
    if (!ran)
        return ran;
    // Compared byte for byte, line ends included.
    if (r.out != out)
        return ::testing::AssertionFailure() << "standard output differs:\n  expected \""
                                             << escaped(out) << "\"\n  written  \""
                                             << escaped(r.out) << "\"";
    return ::testing::AssertionSuccess();
}

Result run(const std::string& program, std::string_view input)
{
    Options o;
    o.input = std::string(input);
    return run(program, o);
}

Result run_without_stdin(const std::string& program)
{
    Options o;
    o.stdin_closed = true;
    return run(program, o);
}

std::vector<StdinCase> run_with_each_stdin(const std::string& program)
{
    // Each case starts the program once more; "closed" offers no input, so nothing can be left
    // unread.
    return {
        {"end of input", "", run(program, "")},
        {"a key waiting", "k", run(program, "k")},
        {"lines waiting", "12 34\nmore\n", run(program, "12 34\nmore\n")},
        {"closed", "", run_without_stdin(program)},
    };
}

::testing::AssertionResult left_the_rest(const StdinCase& c)
{
    const std::string& left = c.result.unread;
    // Either all input is left or all but its first byte: of "12 34\nmore\n", "2 34\nmore\n"
    // passes; for empty input only "" passes.
    if (left == c.input || (!c.input.empty() && left == c.input.substr(1)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "of \"" << escaped(c.input) << "\" it left \""
                                         << escaped(left) << "\" unread";
}

ShellLine shell_line(const std::string& program)
{
    // The words travel in E2E_WORD_1, E2E_WORD_2 and so on, and the typed line only quotes their
    // expansions, so a path with blanks or shell characters needs no escaping: two words give
    // "$E2E_WORD_1" "$E2E_WORD_2".
    ShellLine line;
    if (!own_program(program))
        line.environment = target().environment;
    const std::vector<std::string> words = words_for(program);
    for (size_t i = 0; i < words.size(); i++) {
        const std::string name = "E2E_WORD_" + std::to_string(i + 1);
        line.typed += (i == 0 ? "\"$" : " \"$") + name + "\"";
        line.environment.push_back(name + "=" + words[i]);
    }
    return line;
}

std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // The first executable match in PATH order wins; empty PATH entries are skipped, and "" means
    // none was found.
    for (const std::string& dir : split_list(path ? path : "", ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

Terminal::Terminal(const std::string& program, const Start& start)
{
    open(Launch(program, start), start);
}

Terminal::Terminal(const Command& command, const Start& start)
{
    // A Command's words are taken as they are, with no launcher and no target environment.
    open(Launch(command.argv, start.environment, start.environment_only), start);
}

void Terminal::open(const Launch& launch, const Start& start)
{
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // The slave's settings before the program starts, kept in initial_.
    tcgetattr(slave_, &initial_);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A new session makes the child a process group leader, so kill_group reaches it, and
        // TIOCSCTTY makes the slave its controlling terminal, so the program sees itself as the
        // terminal's foreground group.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        dup2(slave_, STDERR_FILENO);
        ::close(master_);
        ::close(slave_);
        launch.exec(start);
    }
    // The slave stays open here too, so its settings can be read after the
    // program has gone.
    set_nonblocking(master_);
}

Terminal::~Terminal()
{
    // A program still running is killed with its group and waited for, so no child outlives the
    // object.
    if (!reaped_) {
        kill_group(pid_);
        reap(true);
    }
    ::close(master_);
    ::close(slave_);
}

void Terminal::read_available(int wait_ms)
{
    pollfd fd{master_, POLLIN, 0};
    // Waits up to `wait_ms` for output, then takes whatever is there.
    poll(&fd, 1, wait_ms);
    drain(master_, out_);
}

bool Terminal::reap(bool block)
{
    // status_ is meaningful only once reaped_ is true.
    if (!reaped_ && waitpid(pid_, &status_, block ? 0 : WNOHANG) == pid_)
        reaped_ = true;
    return reaped_;
}

bool Terminal::wait_for(std::string_view text, std::chrono::milliseconds within)
{
    return wait_for_after(0, text, within);
}

bool Terminal::wait_for_after(size_t from, std::string_view text, std::chrono::milliseconds within)
{
    const auto deadline = Clock::now() + within;
    for (;;) {
        // Text before `from` does not count, so a prompt seen earlier cannot satisfy a wait for
        // the next one.
        if (out_.size() >= from && out_.find(text, from) != std::string::npos)
            return true;
        if (Clock::now() > deadline)
            return false;
        read_available(10);
    }
}

bool Terminal::wait_for_mode(tcflag_t bits, tcflag_t value, std::chrono::milliseconds within)
{
    const auto deadline = Clock::now() + within;
    for (;;) {
        // With ICANON|ECHO as bits and 0 as value, it waits until both are off; output is read
        // meanwhile so a program blocked on writing can get on.
        if ((settings().c_lflag & bits) == value)
            return true;
        if (Clock::now() > deadline)
            return false;
        read_available(10);
    }
}

bool Terminal::ended(std::chrono::milliseconds within)
{
    const auto deadline = Clock::now() + within;
    for (;;) {
        if (reap(false))
            return true;
        if (Clock::now() >= deadline)
            return false;
        read_available(10);
    }
}

void Terminal::type(std::string_view bytes)
{
    const auto deadline = Clock::now() + limit();
    while (!bytes.empty()) {
        // The master is non-blocking, so a full input queue gives EAGAIN and the loop retries
        // until limit()'s deadline.
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("write to terminal failed");
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (Clock::now() > deadline)
            throw std::runtime_error("the terminal took nothing typed in time");
        // Output it has not taken may be what holds up the input.
        read_available(10);
    }
}

void Terminal::signal(int sig)
{
    // Sent to the program's process only, not to its group.
    kill(pid_, sig);
}

Result Terminal::finish(std::chrono::milliseconds within)
{
    Result r;
    // A run killed here keeps the default status fields and is marked timed out instead.
    if (!ended(within)) {
        kill_group(pid_);
        reap(true);
        r.timed_out = true;
    }
    // Takes the output left after the last wait.
    drain(master_, out_);
    r.out = out_;
    if (!r.timed_out)
        record_status(r, status_);
    return r;
}

termios Terminal::settings() const
{
    termios t{};
    // Read through the slave this process keeps open, so it works after the program has gone.
    tcgetattr(slave_, &t);
    return t;
}

std::string Terminal::unread()
{
    // Out of canonical mode, a line not yet ended can be read too.
    const termios now = settings();
    termios raw = now;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // With VMIN and VTIME at 0 a read returns at once, 0 bytes when nothing is queued, which drain
    // takes as the end; without this the blocking slave would wait.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave_, TCSANOW, &raw);
    std::string bytes;
    drain(slave_, bytes);
    // The program's own settings are put back once the queue is read.
    tcsetattr(slave_, TCSANOW, &now);
    return bytes;
}

}  // namespace e2e
