// The closing pause at a terminal, seen through quorlen: it waits for one
// key with echo and canonical mode off, and leaves the terminal as found,
// also when Ctrl-C ends the wait.

#include <chrono>
#include <csignal>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

using namespace std::chrono_literals;

const char prompt[] = "Press any key to continue . . . ";

class PauseAtTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!e2e::native())
            GTEST_SKIP() << "needs the programs to run here on a pseudo-terminal";
    }
};

tcflag_t key_bits(const termios& t)
{
    return t.c_lflag & (ECHO | ICANON);
}

TEST_F(PauseAtTerminal, WaitsForOneKeyThenEnds)
{
    e2e::Terminal term("quorlen");
    ASSERT_TRUE(term.wait_for(prompt)) << e2e::escaped(term.output());
    EXPECT_NE(term.output().find("Suma elementow na przekatnej wynosi = "), std::string::npos);

    EXPECT_FALSE(term.ended(300ms)) << "ended without a key";
    EXPECT_EQ(key_bits(term.settings()), 0u) << "echo or canonical mode still on while waiting";

    term.type("k");
    const e2e::Result r = term.finish();
    EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
    // The key is not echoed: the prompt is followed by the line end alone.
    const std::string tail = std::string(prompt) + "\r\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r;
    EXPECT_EQ(term.settings().c_lflag, term.initial_settings().c_lflag);
    EXPECT_EQ(key_bits(term.settings()), tcflag_t(ECHO | ICANON));
}

TEST_F(PauseAtTerminal, CtrlCEndsTheWaitAndRestoresTheTerminal)
{
    e2e::Terminal term("quorlen");
    ASSERT_TRUE(term.wait_for(prompt)) << e2e::escaped(term.output());
    EXPECT_FALSE(term.ended(200ms));

    term.type("\x03");
    const e2e::Result r = term.finish();
    EXPECT_FALSE(r.timed_out) << r;
    EXPECT_EQ(r.signal, SIGINT) << r;
    EXPECT_EQ(term.settings().c_lflag, term.initial_settings().c_lflag);
    EXPECT_EQ(key_bits(term.settings()), tcflag_t(ECHO | ICANON));
}

}  // namespace
