// pelmora end to end: the prompts, the result line or the message, the runs
// whose answers never all arrive, and the closing pause.

#include <chrono>
#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

using namespace std::chrono_literals;

// The three prompts, "a=", "b=" and the operator prompt with its tab: every
// run writes all of them, whatever it reads.
const std::string prompts = "a=b=Podaj dzia\xB3" "anie \t";
const std::string& pause_prompt = e2e::pause_prompt;

// What a run writes for `tail`, the text between the prompts and the pause.
std::string output_with(const std::string& tail)
{
    return e2e::lines(prompts + tail) + e2e::closing_pause();
}

struct Case {
    const char* what;
    std::string input;
    std::string tail;
};

void expect_outputs(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const e2e::Result r = e2e::run("pelmora", c.input);
        EXPECT_TRUE(e2e::clean_run(r, output_with(c.tail))) << r;
    }
}

TEST(Pelmora, AnswersGiveTheResultLine)
{
    expect_outputs({
        {"typical run, one answer a line", "12.5\n4\n*\n", "12.5*4=50\n"},
        {"sum", "12.5\n4\n+\n", "12.5+4=16.5\n"},
        {"difference", "12.5\n4\n-\n", "12.5-4=8.5\n"},
        {"quotient", "12.5\n4\n/\n", "12.5/4=3.125\n"},
        {"quotient rounded", "1\n3\n/\n", "1/3=0.333333\n"},
        {"all answers on one line", "12.5 4 *\n", "12.5*4=50\n"},
        {"no line end after the operator", "12.5 4 *", "12.5*4=50\n"},
        {"white space and empty lines first", "\n\n \t12.5\n\n\t \r\n4\n \n\n\t*\n",
         "12.5*4=50\n"},
        {"operands by stored value", "007\n12.50\n+\n", "7+12.5=19.5\n"},
        {"exponent and bare point", "1e2\n.5\n*\n", "100*0.5=50\n"},
        {"negative second operand", "3\n-4\n-\n", "3--4=7\n"},
        {"negative first operand", "-2.5\n4\n*\n", "-2.5*4=-10\n"},
        {"single precision in the last digits", "2.1\n2\n-\n", "2.1-2=0.0999999\n"},
        {"only the first operator byte counts", "12.5\n4\n+5\n", "12.5+4=16.5\n"},
        {"a number stops at the operator", "12.5\n4*\n", "12.5*4=50\n"},
        {"a number too small for a float is zero", "1e-50\n1\n+\n", "0+1=1\n"},
        // Just above the halfway point between 1 and the next float, but its
        // nearest double is that halfway point, which rounds to even: 1.
        // Rounding the text straight to a float would give 1-1=1.19209e-07.
        {"text to double, then to float", "1.00000005960464477539062501\n1\n-\n", "1-1=0\n"},
    });
}

TEST(Pelmora, OperatorsThatSelectNothingGiveTheMessageAlone)
{
    expect_outputs({
        {"a digit", "12.5\n4\n7\n", "NIEPOPRAWNY OPERATOR\n"},
        {"the letter \xB3", "12.5\n4\n\xB3\n", "NIEPOPRAWNY OPERATOR\n"},
        {"a letter", "12.5\n4\nx\n", "NIEPOPRAWNY OPERATOR\n"},
        {"a colon", "12.5 4 :", "NIEPOPRAWNY OPERATOR\n"},
        {"a NUL byte", std::string("12.5 4 \0+", 9), "NIEPOPRAWNY OPERATOR\n"},
    });
}

// A read that fails leaves every later one failed: the remaining prompts
// follow one another, nothing is computed and the line is ended.
TEST(Pelmora, FailedReadEndsTheLineWithoutResult)
{
    expect_outputs({
        {"expression at the first prompt", "12.5*4\n", "\n"},
        {"decimal comma", "12,5\n4\n+\n", "\n"},
        {"no number", "abc\n4\n+\n", "\n"},
        {"a lone sign", "-\n4\n+\n", "\n"},
        {"an exponent without digits", "1e\n4\n+\n", "\n"},
        {"second answer no number", "12.5\nx\n+\n", "\n"},
        {"beyond the float range", "1e39\n1\n+\n", "\n"},
        {"beyond the float range, negative", "1\n-1e39\n+\n", "\n"},
        {"beyond the double range", "1e400\n1\n+\n", "\n"},
        // Below the halfway point between the largest float and 2^128, but its
        // nearest double is that halfway point, which rounds up to infinity.
        // Rounding the text straight to a float would give the largest float.
        {"infinite only through the double", "340282356779733661637539395458142568447\n1\n-\n",
         "\n"},
        {"end of input at the first read", "", "\n"},
        {"only white space", " \n\t\n", "\n"},
        {"end of input at the second read", "12.5\n", "\n"},
        {"input ends right after the first number", "12.5", "\n"},
        {"end of input at the operator", "12.5\n4\n", "\n"},
        {"input ends right after the second number", "12.5 4", "\n"},
    });
}

// Exponent form, infinities and NaN are spelled by the platform's printf.
TEST(Pelmora, PlatformSpellingsOfLargeAndInfiniteResults)
{
    expect_outputs({
        {"sum overflows", "3e38\n3e38\n+\n", "3e+38+3e+38=inf\n"},
        {"product overflows", "3e38\n3e38\n*\n", "3e+38*3e+38=inf\n"},
        {"product overflows, negative", "-3e38\n3e38\n*\n", "-3e+38*3e+38=-inf\n"},
        {"division by zero", "1\n0\n/\n", "1/0=inf\n"},
        {"negative over zero", "-1\n0\n/\n", "-1/0=-inf\n"},
        {"over negative zero", "1\n-0\n/\n", "1/-0=-inf\n"},
        {"the largest float", "340282346638528859811704183484516925440\n1\n-\n",
         "3.40282e+38-1=3.40282e+38\n"},
        {"a tiny quotient", "1\n3e7\n/\n", "1/3e+07=3.33333e-08\n"},
    });

    // 0/0 is a NaN; which sign the hardware gives it shows in the text.
    const e2e::Result r = e2e::run("pelmora", "0\n0\n/\n");
    ASSERT_TRUE(e2e::clean_run(r)) << r;
    EXPECT_TRUE(r.out == output_with("0/0=" + e2e::printf_g("nan") + "\n") ||
                r.out == output_with("0/0=" + e2e::printf_g("-nan") + "\n"))
        << r;
}

class PelmoraAtTerminal : public e2e::AtTerminal<> {};

// While the answers come, each read waits for its line.
TEST_F(PelmoraAtTerminal, EachReadWaitsForItsAnswer)
{
    e2e::Terminal term("pelmora");
    ASSERT_TRUE(term.wait_for("a=")) << e2e::escaped(term.output());
    EXPECT_FALSE(term.ended(e2e::limit(200ms)));
    EXPECT_EQ(term.output(), "a=");

    term.type("12.5\n");
    ASSERT_TRUE(term.wait_for("b=")) << e2e::escaped(term.output());
    EXPECT_FALSE(term.ended(e2e::limit(200ms)));
    EXPECT_EQ(term.output(), "a=12.5\r\nb=");

    term.type("\n  4\n");
    ASSERT_TRUE(term.wait_for("\t")) << e2e::escaped(term.output());
    EXPECT_FALSE(term.ended(e2e::limit(200ms)));

    term.type("*\n");
    ASSERT_TRUE(term.wait_for(pause_prompt)) << e2e::escaped(term.output());
    EXPECT_FALSE(term.ended(e2e::limit(200ms))) << "ended without a key";
    term.type("k");
    const e2e::Result r = term.finish();
    EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
    EXPECT_EQ(r.out, "a=12.5\r\nb=\r\n  4\r\nPodaj dzia\xB3" "anie \t*\r\n12.5*4=50\r\n" +
                         pause_prompt + "\r\n")
        << r;
}

// Once a read has failed nothing waits for input but the closing pause: the
// prompts still due and the line end come without another key.
TEST_F(PelmoraAtTerminal, NothingWaitsAfterAFailedRead)
{
    const struct {
        const char* what;
        std::vector<std::string> answers;
    } cases[] = {
        {"expression at the first prompt", {"12.5*4\n"}},
        {"no number at the second prompt", {"12.5\n", "abc\n"}},
        {"end of input at the second prompt", {"12.5\n", "\x04"}},
        {"end of input at the operator", {"12.5\n", "4\n", "\x04"}},
        {"beyond the float range", {"1e39\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Terminal term("pelmora");
        const char* const prompt_after[] = {"a=", "b=", "\t"};
        for (size_t i = 0; i < c.answers.size(); i++) {
            ASSERT_TRUE(term.wait_for(prompt_after[i])) << e2e::escaped(term.output());
            term.type(c.answers[i]);
        }
        const std::string end = "Podaj dzia\xB3" "anie \t\r\n" + pause_prompt;
        ASSERT_TRUE(term.wait_for(end))
            << "waited for input: " << e2e::escaped(term.output());
        EXPECT_FALSE(term.ended(e2e::limit(200ms))) << "ended without a key";
        term.type("k");
        const e2e::Result r = term.finish();
        EXPECT_TRUE(e2e::exited_cleanly(r)) << r;
        const std::string tail = end + "\r\n";
        ASSERT_GE(r.out.size(), tail.size()) << r;
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r;
    }
}

// --- random input ---

// A number as printf's %g writes it with 6 significant digits.
const char number[] =
    "-?(?:inf|infinity|nan(?:\\([0-9A-Za-z_]*\\))?|"
    "[0-9]+(?:\\.[0-9]*[1-9])?(?:e[-+][0-9]{2,})?)";

// At most 6 significant digits in a number that `number` matched.
bool six_digits_at_most(const std::string& n)
{
    std::string digits;
    for (char c : n.substr(0, n.find('e')))
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    return digits.size() <= 6;
}

// Which of the three endings `out` has, or "" when it is none of them.
std::string ending_of(const std::string& out)
{
    const std::string head = e2e::lines(prompts);
    const std::string pause = e2e::closing_pause();
    if (out.size() < head.size() + pause.size() || out.compare(0, head.size(), head) != 0 ||
        out.compare(out.size() - pause.size(), pause.size(), pause) != 0)
        return "";
    const std::string tail = out.substr(head.size(), out.size() - head.size() - pause.size());
    if (tail == e2e::lines("\n"))
        return "line end";
    if (tail == e2e::lines("NIEPOPRAWNY OPERATOR\n"))
        return "message";
    static const std::regex result_line(std::string("(") + number + ")[-+*/](" + number +
                                        ")=(" + number + ")" + e2e::lines("\n"));
    std::smatch m;
    if (std::regex_match(tail, m, result_line) && six_digits_at_most(m[1]) &&
        six_digits_at_most(m[2]) && six_digits_at_most(m[3]))
        return "result";
    return "";
}

// Random inputs shaped like the three answers, so that every ending comes
// up: numbers, some malformed or too large, runs of white space or none,
// an operator byte or any byte; some cut short, some with one byte changed
// to any value; and one in five plain random bytes.
std::vector<std::string> random_inputs(int count)
{
    std::mt19937 draw(20261216);
    auto pick = [&draw](const std::string& from) { return from[draw() % from.size()]; };
    auto digits = [&] {
        std::string s(1 + draw() % 4, '0');
        for (char& c : s)
            c = pick("0123456789");
        return s;
    };
    auto number = [&] {
        std::string s;
        if (draw() % 3 == 0)
            s += pick("+-.");
        s += digits();
        if (draw() % 3 == 0) {
            s += '.';
            s += digits();
        }
        if (draw() % 4 == 0) {
            s += pick("eE");
            if (draw() % 3 == 0)
                s += '-';
            s += digits();
        }
        return s;
    };
    auto space = [&] {
        const size_t length = draw() % 3;
        return std::string(length, pick(" \t\n\r\v\f"));
    };
    auto any_byte = [&] { return static_cast<char>(draw() % 256); };

    std::vector<std::string> inputs;
    for (int i = 0; i < count; i++) {
        if (draw() % 5 == 0) {
            std::string bytes(draw() % 25, '\0');
            for (char& c : bytes)
                c = any_byte();
            inputs.push_back(bytes);
            continue;
        }
        // One draw after another, so the inputs are the same for every compiler.
        std::string input = space();
        input += number();
        input += space();
        input += number();
        input += space();
        input += draw() % 4 != 0 ? pick("+-*/+-*/,.e\xB3x7") : any_byte();
        if (draw() % 2 == 0) {
            input += space();
            input += number();
        }
        if (draw() % 4 == 0)
            input.resize(draw() % (input.size() + 1));
        if (draw() % 4 == 0 && !input.empty()) {
            const size_t at = draw() % input.size();
            input[at] = any_byte();
        }
        inputs.push_back(input);
    }
    return inputs;
}

TEST(Pelmora, RandomInputWritesOnlyItsTextsAndRepeatsExactly)
{
    int seen_line_end = 0, seen_message = 0, seen_result = 0;
    for (const std::string& input : random_inputs(200)) {
        SCOPED_TRACE("input: " + e2e::escaped(input));
        const e2e::Result r = e2e::run("pelmora", input);
        ASSERT_TRUE(e2e::clean_run(r)) << r;
        const std::string ending = ending_of(r.out);
        ASSERT_NE(ending, "") << "not what pelmora writes: " << r;
        seen_line_end += ending == "line end";
        seen_message += ending == "message";
        seen_result += ending == "result";

        const e2e::Result again = e2e::run("pelmora", input);
        ASSERT_TRUE(e2e::clean_run(again)) << again;
        EXPECT_EQ(again.out, r.out);
    }
    // The inputs reach every ending, so each of them has been checked.
    EXPECT_GT(seen_line_end, 0);
    EXPECT_GT(seen_message, 0);
    EXPECT_GT(seen_result, 0);
}

}  // namespace
