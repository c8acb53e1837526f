// gorvath end to end: one line on whether the array was obtained, then one
// key, on a heap that gives it, on one that yields nothing, and under a real
// shortage. Its key wait at a terminal is tested with the closing pause's.

#include <string>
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

// The real program with the data segment limited, in steps across the range
// where the loader still starts it but the heap runs out: every run that
// reaches the program writes one of its two lines and exits normally.
TEST(GorvathUnderADataLimit, EveryRunWritesOneOfItsLines)
{
#ifdef SANITIZED
    GTEST_SKIP() << "the sanitizer's own memory takes the limit";
#endif
    if (!e2e::runs_natively())
        GTEST_SKIP() << "a limit on the launcher is not a limit on the program";
    int loader_failed = 0, heap_gave = 0, heap_gave_nothing = 0, wrong = 0;
    for (long kib = 64; kib <= 1024; kib += 4) {
        e2e::Options o;
        o.start.data_limit = kib * 1024;
        const e2e::Result r = e2e::run("gorvath", o);
        if (r.exit_code == 127 && r.err.find("error while loading shared libraries") != std::string::npos) {
            loader_failed++;
            continue;
        }
        heap_gave += r.out == obtained;
        heap_gave_nothing += r.out == not_obtained;
        if (!e2e::clean_run(r) || (r.out != obtained && r.out != not_obtained)) {
            if (wrong++ < 3)
                ADD_FAILURE() << "data limit " << kib << " KiB: " << r;
        }
    }
    EXPECT_EQ(wrong, 0) << "runs that did not end with one of the two lines";
    EXPECT_GT(heap_gave_nothing, 0) << "no limit left the heap without the array ("
                                    << loader_failed << " runs did not get past the loader)";
    EXPECT_GT(heap_gave, 0);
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
    EXPECT_NE(r.exit_code, 0) << r;
    EXPECT_NE(r.err.find("LeakSanitizer: detected memory leaks"), std::string::npos) << r;
#endif
}

}  // namespace
