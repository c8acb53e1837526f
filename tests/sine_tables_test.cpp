// brastel, trovane and yendrel end to end: 19 lines, one for each angle from
// 0 to 180 degrees, then the closing pause.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// The number of exponent digits in the 180-degree line, the only line in
// exponent form and the only one whose bytes depend on the runtime's printf.
// glibc writes at least two, and so does a MinGW-w64 build, whose libstdc++
// formats through MinGW's own printf. A stream that formats through
// msvcrt.dll's printf writes three (-8.74228e-008): set 3 for such a build.
constexpr size_t exponent_digits = 2;

// A printed value in exponent form: exponent_form("-8.74228", -8).
std::string exponent_form(const std::string& mantissa, int exponent)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < exponent_digits)
        digits.insert(0, exponent_digits - digits.size(), '0');
    return mantissa + (exponent < 0 ? "e-" : "e+") + digits;
}

// The printed sine of each angle with 6 significant digits and pi = 3.1415927f
// (brastel, trovane), and with 2 and pi = 3.1415f (yendrel).
struct Line {
    int angle;
    std::string six;
    std::string two;
};

const std::vector<Line>& sines()
{
    static const std::vector<Line> table = {
        {0, "0", "0"},
        {10, "0.173648", "0.17"},
        {20, "0.34202", "0.34"},
        {30, "0.5", "0.5"},
        {40, "0.642788", "0.64"},
        {50, "0.766044", "0.77"},
        {60, "0.866025", "0.87"},
        {70, "0.939693", "0.94"},
        {80, "0.984808", "0.98"},
        {90, "1", "1"},
        {100, "0.984808", "0.98"},
        {110, "0.939693", "0.94"},
        {120, "0.866025", "0.87"},
        {130, "0.766044", "0.77"},
        {140, "0.642788", "0.64"},
        {150, "0.5", "0.5"},
        {160, "0.34202", "0.34"},
        {170, "0.173648", "0.17"},
        {180, exponent_form("-8.74228", -8), exponent_form("9.3", -5)},
    };
    return table;
}

struct Member {
    const char* program;
    bool two_digits;     // yendrel's std::setprecision(2)
    size_t fixed_bytes;  // the table's size, less the exponent's digits
};

// Names the member in test names and messages.
void PrintTo(const Member& m, std::ostream* os)
{
    *os << m.program;
}

// The table a member writes, with "\n" line ends.
std::string table_output(const Member& m)
{
    std::string s;
    for (const Line& line : sines())
        s += "sin(" + std::to_string(line.angle) + ") = " + (m.two_digits ? line.two : line.six) +
             "\n";
    return s;
}

class SineTable : public ::testing::TestWithParam<Member> {};

TEST_P(SineTable, PrintsAllNineteenLinesThenPauses)
{
    const Member& m = GetParam();
    const std::string table = table_output(m);
    ASSERT_EQ(table.size(), m.fixed_bytes + exponent_digits) << "the expected table itself";

    const e2e::Result r = e2e::run(m.program);
    ASSERT_TRUE(e2e::exited_cleanly(r)) << r;
    EXPECT_EQ(r.out, e2e::lines(table) + e2e::closing_pause()) << r;
    if (e2e::native()) {
        EXPECT_EQ(r.err, "");
    }
}

// The programs read nothing themselves: the table is the same whatever
// standard input holds, and the pause returns on a byte or at end of input.
TEST_P(SineTable, ReadsNothingOfStandardInput)
{
    const Member& m = GetParam();
    for (const auto& c : e2e::run_with_each_stdin(m.program)) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(e2e::exited_cleanly(c.result)) << c.result;
        EXPECT_EQ(c.result.out, e2e::lines(table_output(m)) + e2e::closing_pause()) << c.result;
    }
}

INSTANTIATE_TEST_SUITE_P(Members, SineTable,
                         ::testing::Values(Member{"brastel", false, 345},
                                           Member{"trovane", false, 345},
                                           Member{"yendrel", true, 286}),
                         [](const ::testing::TestParamInfo<Member>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
