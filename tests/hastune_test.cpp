// hastune end to end: one prompt before every read, the loop going on only
// for answers from 11 to 99, and the closing pause after it.

#include <chrono>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "harness.h"
#include "hastune_prompt.h"

namespace {

using namespace std::chrono_literals;

struct Case {
    const char* what;
    const char* input;
    int prompt_count;  // prompts written before the pause
};

// The output as the prompts it starts with and at most 200 bytes of what
// follows them, so that a run which prompted without end fails with a short
// message.
struct Dialogue {
    long prompts = 0;
    std::string rest;
};

Dialogue read_dialogue(const std::string& out)
{
    Dialogue d;
    size_t at = 0;
    while (out.compare(at, hastune_prompt.size(), hastune_prompt) == 0) {
        d.prompts++;
        at += hastune_prompt.size();
    }
    d.rest = out.substr(at, 200);
    return d;
}

// Runs each case and checks the whole output, the prompts back to back and
// the pause, and status 0.
void check(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.what) + ": input \"" + e2e::escaped(c.input) + "\"");
        const e2e::Result r = e2e::run("hastune", c.input);
        const Dialogue d = read_dialogue(r.out);
        ASSERT_FALSE(r.timed_out) << "still prompting when stopped, " << d.prompts << " prompts";
        EXPECT_TRUE(e2e::clean_run(r));
        EXPECT_EQ(d.prompts, c.prompt_count);
        EXPECT_EQ(d.rest, e2e::closing_pause());
    }
}

TEST(Hastune, PromptIsFortyFiveBytes)
{
    EXPECT_EQ(hastune_prompt.size(), 45u);
    const e2e::Result r = e2e::run("hastune", "50\n99\n100\n");
    ASSERT_TRUE(e2e::exited_cleanly(r)) << r;
    // Three prompts, 135 bytes with no line end, all of them before the pause.
    ASSERT_GE(r.out.size(), 135u) << r;
    EXPECT_EQ(r.out.substr(0, 135), hastune_prompts(3)) << r;
    EXPECT_EQ(r.out.substr(135), e2e::closing_pause()) << r;
}

TEST(Hastune, AnswersFrom11To99RepeatAllOthersEnd)
{
    const Case cases[] = {
        {"10 ends", "10\n", 1},
        {"11 repeats", "11\n100\n", 2},
        {"99 repeats", "99\n100\n", 2},
        {"100 ends", "100\n", 1},
        {"0 ends", "0\n", 1},
        {"a negative answer ends", "-5\n", 1},
        {"the largest int ends", "2147483647\n", 1},
        {"the smallest int ends", "-2147483648\n", 1},
        {"a plus sign is taken", "+50\n100\n", 2},
        {"+007 is seven", "+007\n", 1},
        {"010 is ten, not eight", "010\n", 1},
        {"0x20 is zero", "0x20\n", 1},
        {"1,000 is one", "1,000\n", 1},
        {"answers across the range", "11\n12\n50\n98\n99\n10\n", 6},
        {"nothing read after the ending answer", "50\n10\n60\n70\n", 2},
    };
    check(cases, std::size(cases));
}

TEST(Hastune, WhiteSpaceAndLinesAreNotAnswers)
{
    const Case cases[] = {
        {"blanks and tabs before an answer", " \t 50\n\t100\n", 2},
        {"empty lines before an answer", "\n\n\n50\n\n\n100\n", 2},
        {"carriage returns, vertical tabs, form feeds", "\r\n50\r\n\v\f100\r\n", 2},
        {"several answers on one line", "50 60\t70 100\n", 4},
        {"an ending answer in the middle of a line", "50 10 60 100\n", 2},
        {"input ends after a repeating number", "50\n60", 3},
        {"input ends after an ending number", "50\n100", 2},
        {"input ends after a lone ending number", "100", 1},
    };
    check(cases, std::size(cases));
}

// A read that yields no integer ends the loop like an ending answer: at the
// first prompt and after one that repeated it, and never by testing an answer
// that was not read or by prompting without end.
TEST(Hastune, ReadWithoutAnIntegerEndsTheLoop)
{
    const Case cases[] = {
        {"no input at all", "", 1},
        {"only white space", " \n\t\n\n", 1},
        {"letters", "abc\n", 1},
        {"punctuation", "#50\n", 1},
        {"a point before digits", ".5\n", 1},
        {"a lone minus", "-\n", 1},
        {"a lone plus", "+\n", 1},
        {"a sign apart from its digits", "- 5\n", 1},
        {"one above the int range", "2147483648\n", 1},
        {"one below the int range", "-2147483649\n", 1},
        {"far beyond the int range", "99999999999999999999\n", 1},
        {"input ends after a repeating answer", "50\n", 2},
        {"input ends after a repeating answer, no line end", "50", 2},
        {"input ends in white space after a repeating answer", "50\n \n\t", 2},
        {"the fraction of 12.5", "12.5\n100\n", 2},
        {"the letters of 42abc", "42abc\n100\n", 2},
        {"letters after a repeating answer", "50\nabc\n", 2},
        {"a lone sign after repeating answers", "50\n60\n-\n", 3},
        {"beyond the range after a repeating answer", "50\n2147483648\n", 2},
        {"beyond the range below after a repeating answer", "50\n-2147483649\n", 2},
    };
    check(cases, std::size(cases));
}

// At the console: "50 60" typed at the first prompt takes both answers, the
// second prompt on the line the Enter began, the third right after it.
class HastuneAtTerminal : public e2e::AtTerminal<> {};

TEST_F(HastuneAtTerminal, TwoAnswersOnOneLineAtTheFirstPrompt)
{
    e2e::Terminal term("hastune");
    ASSERT_TRUE(term.wait_for(hastune_prompt)) << e2e::escaped(term.output());

    term.type("50 60\r");
    const std::string dialogue = hastune_prompt + "50 60\r\n" + hastune_prompt + hastune_prompt;
    ASSERT_TRUE(term.wait_for(dialogue)) << e2e::escaped(term.output());
    EXPECT_FALSE(term.ended(e2e::limit(300ms))) << "did not wait for the third answer";
    EXPECT_EQ(term.output(), dialogue) << e2e::escaped(term.output());

    // 100 ends the loop; the pause's own behaviour is tested elsewhere.
    term.type("100\r");
    const std::string ended = dialogue + "100\r\n" + e2e::pause_prompt;
    ASSERT_TRUE(term.wait_for(ended)) << e2e::escaped(term.output());
    EXPECT_EQ(term.output(), ended) << e2e::escaped(term.output());
    term.type("k");
    const e2e::Result r = term.finish();
    EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
}

}  // namespace
