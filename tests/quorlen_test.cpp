// quorlen end to end: the table, the sum and the closing pause.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// The output quorlen writes for the diagonal digits d, with "\n" line ends.
std::string table_output(const std::vector<int>& d)
{
    std::string s = "Wydruk zawartosci tablicy \n\n";
    int sum = 0;
    for (size_t i = 0; i < d.size(); i++) {
        for (size_t j = 0; j < d.size(); j++)
            s += (i == j ? std::to_string(d[i]) : "0") + " ";
        s += "\n";
        sum += d[i];
    }
    return s + "\nSuma elementow na przekatnej wynosi = " + std::to_string(sum) + "\n";
}

// The diagonal digits as the run printed them: the character at each row's
// diagonal position, 2 * i, counted from the start of row i.
std::vector<int> printed_diagonal(const std::string& out)
{
    const std::string line_end = e2e::lines("\n");
    std::vector<std::string> rows;
    for (size_t at = 0, end; (end = out.find(line_end, at)) != std::string::npos;
         at = end + line_end.size())
        rows.push_back(out.substr(at, end - at));
    std::vector<int> d;
    for (size_t i = 0; i < 10 && i + 2 < rows.size(); i++) {
        const std::string& row = rows[i + 2];
        if (row.size() > 2 * i && row[2 * i] >= '0' && row[2 * i] <= '9')
            d.push_back(row[2 * i] - '0');
    }
    return d;
}

// Whatever standard input holds, quorlen prints its table and its sum, reads
// none of the input for itself, and the closing pause returns once it has a
// byte or input has ended.
TEST(Quorlen, PrintsTableThenSumThenPauseWhateverStandardInputIs)
{
    for (const auto& c : e2e::run_with_each_stdin("quorlen")) {
        SCOPED_TRACE(c.what);
        const e2e::Result& r = c.result;
        ASSERT_TRUE(e2e::clean_run(r)) << r;

        const std::vector<int> d = printed_diagonal(r.out);
        ASSERT_EQ(d.size(), 10u) << r;
        EXPECT_EQ(r.out, e2e::lines(table_output(d)) + e2e::closing_pause()) << r;

        int sum = 0;
        for (int digit : d)
            sum += digit;
        // 265 or 266 bytes of text and 14 line ends, then the pause.
        const size_t own = r.out.size() - e2e::closing_pause().size();
        EXPECT_EQ(own, (sum < 10 ? 265u : 266u) + 14 * e2e::lines("\n").size()) << r;
        EXPECT_TRUE(e2e::left_the_rest(c));
    }
}

}  // namespace
