// quorlen's table functions on their own, with the count and the table
// contents the program itself never passes.

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

void zapelnij_tablice(int (*tablica)[10], int n);
void wydruk_tablicy(int (*tablica)[10], int n);
void suma_na_przekatnej(int (*tablica)[10], int n);

// time(), rand() and srand() as the program calls them: the linker sends
// its calls here. Unless a test scripts them they are the real ones.
namespace {

// What time() returns, and what rand() draws: the scripted values, or the
// real generator's when none are scripted.
struct Script {
    std::time_t now = 0;
    std::vector<int> draws;
    size_t drawn = 0;
    std::vector<std::string> calls;
};
Script* script = nullptr;

}  // namespace

extern "C" {
std::time_t __real_time(std::time_t*);
int __real_rand();
void __real_srand(unsigned);

// Under a script, each call is logged and returns the scripted time, also storing it through t
// when t is not null.
std::time_t __wrap_time(std::time_t* t)
{
    if (!script)
        return __real_time(t);
    script->calls.push_back("time");
    if (t)
        *t = script->now;
    return script->now;
}

// With draws scripted, they are handed out in order and every call after the last returns 0; with
// none scripted, the call is logged but the value is the real generator's.
int __wrap_rand()
{
    if (!script)
        return __real_rand();
    script->calls.push_back("rand");
    if (script->draws.empty())
        return __real_rand();  // no draws scripted: the real generator's
    return script->drawn < script->draws.size() ? script->draws[script->drawn++] : 0;
}

// The seed is always passed on to the real srand, even under a script, so a real rand() that
// follows is reseeded; SameTimeGivesSameDigits depends on this.
void __wrap_srand(unsigned seed)
{
    if (script)
        script->calls.push_back("srand " + std::to_string(seed));
    __real_srand(seed);
}
}

namespace {

using Table = int[10][10];

// Fills every cell with a marker value, so that any cell the function under test leaves alone
// still holds it.
void fill_with(Table& t, int value)
{
    for (auto& row : t)
        for (int& cell : row)
            cell = value;
}

// Everything written to std::cout while it lives, and where it was flushed.
class CapturedOutput : public std::stringbuf {
public:
    // Swaps std::cout onto this buffer and keeps the old buffer until the destructor puts it back,
    // so each capture must end before std::cout is used normally again.
    CapturedOutput() : previous_(std::cout.rdbuf(this)) {}
    ~CapturedOutput() override { std::cout.rdbuf(previous_); }
    // The captured length at each flush: std::endl or flush ends in sync(), which records
    // str().size() here.
    std::vector<size_t> flushed_at;

protected:
    int sync() override
    {
        flushed_at.push_back(str().size());
        return 0;
    }

private:
    std::streambuf* previous_;
};

class Fill : public ::testing::Test {
protected:
    // Points the wrappers at this fixture's script for one test; TearDown sets it back to null so
    // later tests get the real time, rand and srand.
    void SetUp() override { script = &s; }
    void TearDown() override { script = nullptr; }
    Script s;
};

TEST_F(Fill, SeedsFromTimeThenDrawsOncePerDiagonalCell)
{
    s.now = 1234567;
    // The digits expected below are these draws mod 10, for example 987 gives 7 and 1999 gives 9;
    // the eleventh draw, 777, is never taken, since a count of 10 uses ten draws.
    s.draws = {987, 40, 5, 13, 9, 100, 22, 31, 48, 1999, 777};
    Table t;
    fill_with(t, -1);
    zapelnij_tablice(t, 10);

    std::vector<std::string> expected = {"time", "srand 1234567"};
    expected.insert(expected.end(), 10, "rand");
    EXPECT_EQ(s.calls, expected);
    const int digits[10] = {7, 0, 5, 3, 9, 0, 2, 1, 8, 9};
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++)
            EXPECT_EQ(t[i][j], i == j ? digits[i] : 0) << "cell " << i << "," << j;
}

TEST_F(Fill, SmallerCountWritesOnlyTheTopLeftBlock)
{
    s.draws = {11, 12, 13, 14};
    Table t;
    fill_with(t, 55);
    zapelnij_tablice(t, 4);

    EXPECT_EQ(s.drawn, 4u);
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++) {
            // Draws 11 to 14 give 1 to 4 on the diagonal, which is 1 + i; cells outside the 4 by 4
            // block keep the marker 55.
            const int expected = i >= 4 || j >= 4 ? 55 : i == j ? 1 + i : 0;
            EXPECT_EQ(t[i][j], expected) << "cell " << i << "," << j;
        }
}

TEST_F(Fill, CountOfZeroOrLessSeedsButWritesNothing)
{
    for (int count : {0, -1, -10}) {
        SCOPED_TRACE(count);
        s.calls.clear();
        s.now = 42;
        Table t;
        fill_with(t, 55);
        zapelnij_tablice(t, count);
        // Even with no cells to fill, the clock is read and the generator seeded.
        EXPECT_EQ(s.calls, (std::vector<std::string>{"time", "srand 42"}));
        for (auto& row : t)
            for (int cell : row)
                EXPECT_EQ(cell, 55);
    }
}

// A clock that stands still and the real generator, advanced between the
// two fills: only the reseeding makes their digits the same.
TEST(FillReseeds, SameTimeGivesSameDigits)
{
    Script fixed_clock;
    fixed_clock.now = 99;
    script = &fixed_clock;
    Table first, second;
    zapelnij_tablice(first, 10);
    // These five real draws move the generator on, so the second fill can only match the first if
    // it seeds again from the same time.
    for (int i = 0; i < 5; i++)
        __real_rand();
    zapelnij_tablice(second, 10);
    script = nullptr;
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++)
            EXPECT_EQ(first[i][j], second[i][j]);
}

TEST(Printout, WritesHeaderEmptyLineAndRowsFlushingOnlyTheFirstTwoLines)
{
    Table t;
    fill_with(t, 0);
    t[0][0] = 3;
    t[1][1] = 7;
    t[9][9] = 4;
    CapturedOutput out;
    wydruk_tablicy(t, 10);

    std::string expected = "Wydruk zawartosci tablicy \n\n";
    expected += "3 0 0 0 0 0 0 0 0 0 \n";
    expected += "0 7 0 0 0 0 0 0 0 0 \n";
    for (int i = 2; i < 9; i++)
        expected += "0 0 0 0 0 0 0 0 0 0 \n";
    expected += "0 0 0 0 0 0 0 0 0 4 \n";
    EXPECT_EQ(out.str(), expected);
    // The 27-character header line plus one empty line make 28, and each of the ten rows is ten
    // two-character fields plus a newline, 21 characters: 28 + 210 = 238.
    EXPECT_EQ(expected.size(), 238u);
    // Flushes come only after the header line (27) and the empty line (28); the rows are never
    // flushed.
    EXPECT_EQ(out.flushed_at, (std::vector<size_t>{27, 28}));
}

TEST(Printout, CountLimitsRowsAndColumnsAndValuesArePlainDecimal)
{
    Table t;
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++)
            t[i][j] = (i * 10 + j) * (j % 2 ? -1 : 1) * 37;

    const struct {
        int count;
        const char* body;
    } cases[] = {
        {4, "0 -37 74 -111 \n370 -407 444 -481 \n740 -777 814 -851 \n1110 -1147 1184 -1221 \n"},
        {1, "0 \n"},
        {0, ""},
        {-3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CapturedOutput out;
        wydruk_tablicy(t, c.count);
        EXPECT_EQ(out.str(), std::string("Wydruk zawartosci tablicy \n\n") + c.body);
    }
}

TEST(DiagonalSum, AddsOnlyTheFirstCountDiagonalCells)
{
    Table t;
    fill_with(t, 1000);  // off the diagonal: must not count
    const int diagonal[10] = {3, 7, 0, 9, 2, 5, 5, 1, 8, 4};
    for (int i = 0; i < 10; i++)
        t[i][i] = diagonal[i];

    const struct {
        int count;
        const char* sum;
    } cases[] = {{10, "44"}, {3, "10"}, {1, "3"}, {0, "0"}, {-5, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CapturedOutput out;
        suma_na_przekatnej(t, c.count);
        const std::string text = std::string("\nSuma elementow na przekatnej wynosi = ") + c.sum + "\n";
        EXPECT_EQ(out.str(), text);
        // The leading newline is flushed on its own at size 1, and the whole text is flushed again
        // at the end.
        EXPECT_EQ(out.flushed_at, (std::vector<size_t>{1, text.size()}));
    }
}

TEST(DiagonalSum, SignedAndMultiDigitValues)
{
    Table t;
    fill_with(t, 0);
    const int diagonal[10] = {-20, 5, -3, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 10; i++)
        t[i][i] = diagonal[i];
    t[2][3] = 90;
    CapturedOutput out;
    suma_na_przekatnej(t, 10);
    // -20 + 5 - 3 + 1 = -17; the 90 at row 2, column 3 lies off the diagonal and is not added.
    EXPECT_EQ(out.str(), "\nSuma elementow na przekatnej wynosi = -17\n");
}

}  // namespace
