// gorvath end to end: one line on whether the array was obtained, then one
// key, on a heap that gives it and on one that yields nothing.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_CHECKED 1
#endif
#endif

namespace {

using namespace std::chrono_literals;

const char obtained[] = "Udana alokacja pamieci\n";
const char not_obtained[] = "Nie mozna przydzielic pamieci\n";

// Whatever standard input holds, the key read takes at most one byte of it
// and the program writes nothing for it.
TEST(Gorvath, WritesTheObtainedLineOnlyWhateverStandardInputIs)
{
    for (const auto& c : e2e::run_with_each_stdin("gorvath")) {
        SCOPED_TRACE(c.what);
        const e2e::Result& r = c.result;
        EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
        EXPECT_EQ(r.out, e2e::lines(obtained)) << r;
        if (e2e::native()) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// The same source built with a heap that yields no array: the other line,
// no exception, status 0, and nothing else on either stream.
TEST(GorvathWithoutHeap, WritesTheFailureLineAndExitsNormally)
{
    for (const char* input : {"", "k"}) {
        SCOPED_TRACE(std::string("input \"") + input + "\"");
        const e2e::Result r = e2e::run(GORVATH_NO_HEAP, input);
        EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
        EXPECT_EQ(r.out, not_obtained) << r;
        EXPECT_EQ(r.err, "") << r;
    }
}

// The runs above exit 0 only if LeakSanitizer found nothing; this shows it is
// really looking.
TEST(GorvathLeakCheck, IsOnForTheseRuns)
{
#ifndef LEAK_CHECKED
    GTEST_SKIP() << "not a sanitizer build";
#else
    const e2e::Result r = e2e::run(LEAK_CANARY);
    EXPECT_FALSE(r.timed_out) << r;
    EXPECT_NE(r.exit_code, 0) << r;
    EXPECT_NE(r.err.find("LeakSanitizer: detected memory leaks"), std::string::npos) << r;
#endif
}

// The line is out before the wait, the wait is for one key with echo and
// canonical mode off, nothing is written for the key, and the terminal ends
// as it was found.
TEST(GorvathAtTerminal, LineThenOneKeyWithoutPromptOrEcho)
{
    if (!e2e::native())
        GTEST_SKIP() << "needs the programs to run here on a pseudo-terminal";
    const tcflag_t key_bits = ECHO | ICANON;
    for (const char* key : {"k", "\r", " "}) {
        SCOPED_TRACE(e2e::escaped(key));
        e2e::Terminal term("gorvath");
        ASSERT_TRUE(term.wait_for("Udana alokacja pamieci\r\n")) << e2e::escaped(term.output());
        EXPECT_FALSE(term.ended(300ms)) << "ended without a key";
        EXPECT_EQ(term.settings().c_lflag & key_bits, 0u)
            << "echo or canonical mode still on while waiting";

        term.type(key);
        const e2e::Result r = term.finish();
        EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
        EXPECT_EQ(r.out, "Udana alokacja pamieci\r\n") << r;
        EXPECT_EQ(term.settings().c_lflag, term.initial_settings().c_lflag);
        EXPECT_EQ(term.settings().c_lflag & key_bits, key_bits);
    }
}

}  // namespace
