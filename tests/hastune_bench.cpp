// hastune on a long run of repeating answers: N and 4 N lines of 50, then
// 100. Checks that each run writes exactly one prompt per answer and prints
// how much longer the larger run takes; linear growth gives a ratio near 4.
// The exit status reports the prompt counts only, never the timing.
//
//   hastune_bench [N]      (N defaults to 25000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "hastune_prompt.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string repeating_answers(long count)
{
    std::string input;
    for (long i = 0; i < count; i++)
        input += "50\n";
    return input + "100\n";
}

// Seconds of the fastest of a few runs, or a negative value when a run
// wrote anything but count + 1 prompts and the pause.
double best_time(long count)
{
    const std::string input = repeating_answers(count);
    const std::string expected = hastune_prompts(count + 1) + e2e::closing_pause();
    double best = 0;
    for (int round = 0; round < 3; round++) {
        const auto start = Clock::now();
        const e2e::Result r = e2e::run("hastune", input);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!e2e::exited_cleanly(r) || r.out != expected) {
            std::printf("%ld answers: wrong output, %zu bytes, expected %zu%s\n", count,
                        r.out.size(), expected.size(), r.timed_out ? " (timed out)" : "");
            return -1;
        }
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("%ld answers: %ld prompts, %.3f s\n", count, count + 1, best);
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 25000;
    if (n <= 0) {
        std::printf("usage: hastune_bench [N], N > 0\n");
        return 2;
    }
    const double small = best_time(n);
    const double large = best_time(4 * n);
    if (small < 0 || large < 0)
        return 1;
    std::printf("time ratio 4N / N: %.2f (linear: about 4)\n", small > 0 ? large / small : 0.0);
    return 0;
}
