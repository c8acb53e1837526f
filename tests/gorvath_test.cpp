// gorvath end to end: one line on whether the array was obtained, then one
// key, on a heap that gives it, on one that yields nothing, and under a real
// shortage. Its key wait at a terminal is tested with the closing pause's.

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED 1
#endif
#endif

namespace {

const char obtained[] = "Udana alokacja pamieci\n";
const char not_obtained[] = "Nie mozna przydzielic pamieci\n";

// What the runs of a scan came to, with runs of the same outcome at
// neighbouring limits in one line: "208-264 KiB: ...".
class Outcomes {
public:
    void add(long kib, std::string outcome)
    {
        if (lines_.empty() || lines_.back().outcome != outcome)
            lines_.push_back({kib, kib, std::move(outcome)});
        else
            lines_.back().last = kib;
    }

    friend std::ostream& operator<<(std::ostream& os, const Outcomes& o)
    {
        os << "outcome at each data limit:";
        for (const Line& l : o.lines_)
            os << "\n  " << l.first << "-" << l.last << " KiB: " << l.outcome;
        return os;
    }

private:
    struct Line {
        long first, last;
        std::string outcome;
    };
    std::vector<Line> lines_;
};

// Whatever standard input holds, the key read takes at most one byte of it
// and the program writes nothing for it.
TEST(Gorvath, WritesTheObtainedLineOnlyWhateverStandardInputIs)
{
    for (const auto& c : e2e::run_with_each_stdin("gorvath")) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(e2e::clean_run(c.result, e2e::lines(obtained))) << c.result;
        EXPECT_TRUE(e2e::left_the_rest(c));
    }
}

// The same source built with a heap whose malloc yields nothing: the other
// line, no exception, status 0, and nothing else on either stream.
TEST(GorvathWithoutHeap, WritesTheFailureLineAndExitsNormally)
{
    for (const char* input : {"", "k"}) {
        SCOPED_TRACE(std::string("input \"") + input + "\"");
        const e2e::Result r = e2e::run(GORVATH_NO_HEAP, input);
        EXPECT_TRUE(e2e::clean_run(r, not_obtained)) << r;
    }
}

// The real program with its data segment limited, from 4 KiB up in steps of
// 4 KiB, to well past the limit at which the heap first gives the array.
// As the limit grows a start gets further: first the process cannot even be
// set up and is killed, then the dynamic loader gives up (status 127), then
// gorvath runs. gorvath never exits with 127 and writes one of its lines
// before anything else, so a run that wrote nothing and exited with 127 never
// reached it, nor did one that wrote nothing and was killed at a limit below
// every run that got as far as the loader or the program. Every other run
// must write one of the two lines and exit normally, whatever the loader
// says and at whichever limits this machine's accounting puts them.
TEST(GorvathUnderADataLimit, EveryRunWritesOneOfItsLines)
{
#ifdef SANITIZED
    GTEST_SKIP() << "the sanitizer's own memory takes the limit";
#endif
    if (!e2e::runs_natively())
        GTEST_SKIP() << "a limit on the launcher is not a limit on the program";
    const long kib = 1024, step = 4 * kib, highest = 8192 * kib;
    long first_obtained = 0;  // the lowest limit at which the array came
    bool past_setup = false;  // a run has got as far as the loader or further
    int obtained_runs = 0, not_obtained_runs = 0, wrong = 0;
    Outcomes outcomes;
    for (long limit = step; limit <= highest; limit += step) {
        if (first_obtained > 0 && limit > std::max(1024 * kib, 2 * first_obtained))
            break;
        e2e::Options o;
        o.start.data_limit = limit;
        const e2e::Result r = e2e::run("gorvath", o);
        const bool wrote_nothing = r.out.empty() && !r.timed_out && !r.flooded;
        if (wrote_nothing && r.exit_code == 127) {
            past_setup = true;
            outcomes.add(limit / kib, "exit 127, nothing written: did not start");
            continue;
        }
        if (wrote_nothing && r.signal != 0 && !past_setup) {
            outcomes.add(limit / kib, "killed by signal " + std::to_string(r.signal) +
                                          ", nothing written: not set up");
            continue;
        }
        past_setup = true;
        const bool good = e2e::clean_run(r) && (r.out == obtained || r.out == not_obtained);
        if (good && r.out == obtained && first_obtained == 0)
            first_obtained = limit;
        obtained_runs += good && r.out == obtained;
        not_obtained_runs += good && r.out == not_obtained;
        std::ostringstream seen;
        seen << (good ? "" : "WRONG: ") << r;
        outcomes.add(limit / kib, seen.str());
        if (!good && wrong++ < 3)
            ADD_FAILURE() << "data limit " << limit / kib << " KiB: " << r;
    }
    ASSERT_GT(obtained_runs + not_obtained_runs + wrong, 0) << "gorvath never ran: at every data limit up to " << highest / kib
                          << " KiB the process was killed or the loader gave up before it "
                             "started\n"
                          << outcomes;
    EXPECT_EQ(wrong, 0) << "runs that reached gorvath and did not end with one of the two "
                           "lines\n"
                        << outcomes;
    EXPECT_GT(not_obtained_runs, 0) << "no limit left the heap without the array\n" << outcomes;
    EXPECT_GT(obtained_runs, 0) << "no limit up to " << highest / kib
                                << " KiB gave the array\n"
                                << outcomes;
}

// The runs above exit 0 only if LeakSanitizer found nothing; this shows it is
// really looking.
TEST(GorvathLeakCheck, IsOnForTheseRuns)
{
#ifndef SANITIZED
    GTEST_SKIP() << "not a sanitizer build";
#else
    const e2e::Result r = e2e::run(LEAK_CANARY);
    EXPECT_FALSE(r.timed_out) << r;
    EXPECT_EQ(r.signal, 0) << r;
    EXPECT_NE(r.exit_code, 0) << "the lost block went unreported: " << r;
#endif
}

}  // namespace
