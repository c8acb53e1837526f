// brastel, trovane and yendrel end to end: 19 lines, one for each angle from
// 0 to 180 degrees, then the closing pause.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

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
        {180, "-8.74228e-08", "9.3e-05"},
    };
    return table;
}

struct Member {
    const char* program;
    bool two_digits;  // yendrel's std::setprecision(2)
    size_t bytes;     // the table's size
};

// Names the member in test names and messages.
void PrintTo(const Member& m, std::ostream* os)
{
    *os << m.program;
}

// The table a member writes, with "\n" line ends, each number as the
// target's printf writes it.
std::string table_output(const Member& m)
{
    std::string s;
    for (const Line& line : sines())
        s += "sin(" + std::to_string(line.angle) + ") = " +
             e2e::printf_g(m.two_digits ? line.two : line.six) + "\n";
    return s;
}

class SineTable : public ::testing::TestWithParam<Member> {};

// The programs read nothing themselves: whatever standard input holds, they
// write the 19 lines and the pause, which returns on a byte or at end of
// input and leaves the rest.
TEST_P(SineTable, PrintsAllNineteenLinesThenPausesWhateverStandardInputIs)
{
    const Member& m = GetParam();
    const std::string table = table_output(m);
    ASSERT_EQ(table.size(), m.bytes) << "the expected table itself";

    for (const auto& c : e2e::run_with_each_stdin(m.program)) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(e2e::clean_run(c.result, e2e::lines(table) + e2e::closing_pause()))
            << c.result;
        EXPECT_TRUE(e2e::left_the_rest(c));
    }
}

INSTANTIATE_TEST_SUITE_P(Members, SineTable,
                         ::testing::Values(Member{"brastel", false, 347},
                                           Member{"trovane", false, 347},
                                           Member{"yendrel", true, 288}),
                         [](const ::testing::TestParamInfo<Member>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
