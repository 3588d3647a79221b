// The benchmarks' clock: a piece of work run `repeats` times (with `prepare` run before each run,
// outside the clock), its fastest and median time in milliseconds. Other work on the machine
// disturbs the fastest least.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace orv::bench {

using Clock = std::chrono::steady_clock;

struct Timing {
    double best = 0, median = 0;
};

inline Timing measure(int repeats, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> t;
    for (int i = 0; i < repeats; ++i) {
        if (prepare) prepare();
        const auto t0 = Clock::now();
        work();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

}  // namespace orv::bench
