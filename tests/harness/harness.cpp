#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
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
    const char* value = std::getenv(name);
    return value ? value : configured;
}

std::vector<std::string> split_words(const std::string& s)
{
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<std::string> split_list(const std::string& s, char separator)
{
    std::vector<std::string> items;
    std::istringstream in(s);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty())
            items.push_back(item);
    return items;
}

bool same_name(std::string_view a, std::string_view b)
{
    return a.substr(0, a.find('=')) == b.substr(0, b.find('='));
}

// How a program starts, made before fork so that the child only execs. A
// program of the target runs through the launcher, with the launcher's
// settings over this process's environment. A program given as a path is
// one of this build's own and runs directly, in this process's environment.
class Command {
public:
    explicit Command(const std::string& program)
    {
        const Target& t = target();
        const bool own = program.find('/') != std::string::npos;
        if (own) {
            args_ = {program};
        } else {
            args_ = split_words(t.launcher);
            args_.push_back(t.program_dir + "/" + program + t.exe_suffix);
        }
        const std::vector<std::string> none;
        const std::vector<std::string>& settings = own ? none : t.environment;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (std::none_of(settings.begin(), settings.end(),
                             [&](const std::string& s) { return same_name(s, entry); }))
                env_.emplace_back(entry);
        }
        env_.insert(env_.end(), settings.begin(), settings.end());
        for (std::string& a : args_)
            argv_.push_back(a.data());
        argv_.push_back(nullptr);
        for (std::string& e : env_)
            envp_.push_back(e.data());
        envp_.push_back(nullptr);
    }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // In the child: becomes the program, or ends with status 127.
    [[noreturn]] void exec() const
    {
        execvpe(argv_[0], argv_.data(), envp_.data());
        const char msg[] = "e2e: cannot start the program\n";
        (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(127);
    }

private:
    std::vector<std::string> args_;
    std::vector<std::string> env_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what `fd` has now; false at end of file or on error.
bool drain(int fd, std::string& into)
{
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
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
}

struct IgnoreSigpipe {
    IgnoreSigpipe() { std::signal(SIGPIPE, SIG_IGN); }
} ignore_sigpipe;

Result run_with(const std::string& program, std::string_view input, bool with_stdin)
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const Command command(program);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (with_stdin)
            dup2(in[0], STDIN_FILENO);
        else
            close(STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd > STDERR_FILENO)
                close(fd);
        command.exec();
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    int to_child = in[1];
    set_nonblocking(to_child);
    set_nonblocking(out[0]);
    set_nonblocking(err[0]);

    Result r;
    size_t written = 0;
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    const auto deadline = Clock::now() + limit();
    bool out_open = true, err_open = true;
    for (;;) {
        pollfd fds[3];
        int n = 0;
        if (out_open)
            fds[n++] = {out[0], POLLIN, 0};
        if (err_open)
            fds[n++] = {err[0], POLLIN, 0};
        if (to_child >= 0)
            fds[n++] = {to_child, POLLOUT, 0};
        poll(fds, static_cast<nfds_t>(n), 10);

        if (out_open)
            out_open = drain(out[0], r.out);
        if (err_open)
            err_open = drain(err[0], r.err);
        if (to_child >= 0) {
            const ssize_t w = write(to_child, input.data() + written, input.size() - written);
            if (w > 0)
                written += static_cast<size_t>(w);
            if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }

        int status = 0;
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
        r.flooded = r.out.size() + r.err.size() > output_limit;
        if (r.flooded || Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.timed_out = !r.flooded;
            break;
        }
    }
    if (to_child >= 0)
        close(to_child);
    close(out[0]);
    close(err[0]);
    return r;
}

}  // namespace

const Target& target()
{
    static const Target t = [] {
        Target t;
        t.program_dir = setting("E2E_PROGRAM_DIR", settings::program_dir);
        t.exe_suffix = setting("E2E_EXE_SUFFIX", settings::exe_suffix);
        t.launcher = setting("E2E_LAUNCHER", settings::launcher);
        t.windows = setting("E2E_TARGET", settings::target) == "windows";
        const char* scale = std::getenv("E2E_TIMEOUT_SCALE");
        t.timeout_scale = scale ? std::atof(scale) : settings::timeout_scale;
        if (!(t.timeout_scale > 0))
            t.timeout_scale = 1;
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
    return std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(base.count()) * target().timeout_scale));
}

std::string lines(std::string_view text)
{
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
    return "Press any key to continue . . . \n";
}

std::string printf_g(std::string_view as_glibc_writes_it)
{
    if (target().windows && as_glibc_writes_it == "-nan")
        return "nan";
    return std::string(as_glibc_writes_it);
}

bool native()
{
    return !target().windows;
}

std::string escaped(std::string_view bytes)
{
    std::string s;
    char hex[8];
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
    return !r.timed_out && !r.flooded && r.signal == 0 && r.exit_code == 0;
}

Result run(const std::string& program, std::string_view input)
{
    return run_with(program, input, true);
}

Result run_without_stdin(const std::string& program)
{
    return run_with(program, {}, false);
}

std::vector<StdinCase> run_with_each_stdin(const std::string& program)
{
    return {
        {"end of input", run(program, "")},
        {"a key waiting", run(program, "k")},
        {"lines waiting", run(program, "12 34\nmore\n")},
        {"closed", run_without_stdin(program)},
    };
}

Terminal::Terminal(const std::string& program)
{
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    tcgetattr(slave_, &initial_);
    const Command command(program);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        dup2(slave_, STDERR_FILENO);
        close(master_);
        close(slave_);
        command.exec();
    }
    // The slave stays open here too, so its settings can be read after the
    // program has gone.
    set_nonblocking(master_);
}

Terminal::~Terminal()
{
    if (!reaped_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    close(master_);
    close(slave_);
}

void Terminal::read_available(int wait_ms)
{
    pollfd fd{master_, POLLIN, 0};
    poll(&fd, 1, wait_ms);
    drain(master_, out_);
}

bool Terminal::reap(bool block)
{
    if (!reaped_ && waitpid(pid_, &status_, block ? 0 : WNOHANG) == pid_)
        reaped_ = true;
    return reaped_;
}

bool Terminal::wait_for(std::string_view text, std::chrono::milliseconds within)
{
    const auto deadline = Clock::now() + within;
    for (;;) {
        if (out_.find(text) != std::string::npos)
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
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("write to terminal failed");
        if (n > 0)
            bytes.remove_prefix(static_cast<size_t>(n));
    }
}

Result Terminal::finish(std::chrono::milliseconds within)
{
    Result r;
    if (!ended(within)) {
        kill(pid_, SIGKILL);
        reap(true);
        r.timed_out = true;
    }
    drain(master_, out_);
    r.out = out_;
    if (!r.timed_out)
        record_status(r, status_);
    return r;
}

termios Terminal::settings() const
{
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

}  // namespace e2e
