// The library edition's earlier run on generated schools of 200 classes, 2 to 7 days of 7 periods:
// the double lessons, then its passes for the set's days (" 2_1" and its copies over the window's
// own records, "3_2" for 3 days, the rest of the week's passes). Prints for each school its window
// records, the lessons planned, fixed and placed, the time of the run and of " 2_1", and the hard
// rules afterwards; then "3_2" alone on the 3-day school as generated.
//
//   bench_library_earlier_run_bench [seed]
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/earlier.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/run.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kClasses = 200;
constexpr int kClassesPerGrade = 10;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A generated school with the window records its load would gather (ten classes to a grade).
void build_school(int days, unsigned long long seed) {
    test::RandomSchool spec = test::benchmark_school(days, 7, kClasses);
    spec.subjects = 9;
    spec.teachers = 2 * kClasses;
    spec.rooms = 6;
    spec.seed = seed + static_cast<unsigned long long>(days);
    test::build_random_school(spec);
    gather_window_records(
        kClasses, [](int c, int s) { return ws().data_class(c, s).th_no; },
        [](int c) { return (c - 1) / kClassesPerGrade; });
    seed_random(spec.seed);
}

}  // namespace

int main(int argc, char** argv) {
    auto state = std::make_unique<WorkingState>();
    UseWorkingState use_state(*state);
    const unsigned long long seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2024;
    int failures = 0;

    std::printf("%-5s %-8s %-8s %-8s %-8s %-9s %-10s %s\n", "days", "records", "planned", "fixed", "placed", "run ms",
                "2_1 ms", "violations");
    for (int days = 2; days <= 7; ++days) {
        build_school(days, seed);
        const test::FixedSnapshot snapshot = test::take_snapshot();
        const int planned = test::total_lessons(ws().class_subject), fixed = test::total_lessons(ws().class_use);
        const PassFn single = pass_by_name(QStringLiteral("cb_week21"));  // " 2_1", under whichever button
        double single_ms = 0;
        const auto t0 = Clock::now();
        fire_passes(true, [&](const QString& name) -> std::function<void()> {
            const PassFn fn = pass_by_name(name);
            if (!fn) return {};
            return [&, fn] {
                const auto p0 = Clock::now();
                fn();
                if (fn == single) single_ms += ms(Clock::now() - p0);
            };
        });
        const double took = ms(Clock::now() - t0);
        const auto violations = test::hard_rule_violations(&snapshot);
        failures += violations.empty() ? 0 : 1;
        std::printf("%-5d %-8d %-8d %-8d %-8d %-9.1f %-10.1f %zu\n", days, ws().earlier->total_th_subject, planned, fixed,
                    test::total_lessons(ws().class_use) - fixed, took, single_ms, violations.size());
        for (size_t i = 0; i < violations.size() && i < 5; ++i) std::printf("  %s\n", violations[i].c_str());
    }

    build_school(3, seed);
    const test::FixedSnapshot snapshot = test::take_snapshot();
    const int before = test::total_lessons(ws().class_use);
    const auto t0 = Clock::now();
    pass_by_name(QStringLiteral("cb_week32"))();
    const double took = ms(Clock::now() - t0);
    const auto violations = test::hard_rule_violations(&snapshot);
    failures += violations.empty() ? 0 : 1;
    std::printf("\n3_2 alone, 3 days: %.1f ms, %d placed, %zu violations\n", took,
                test::total_lessons(ws().class_use) - before, violations.size());
    return failures == 0 ? 0 : 1;
}
