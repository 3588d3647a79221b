// Runs the placement passes of a 5-day and of a 6-day week, in the run's order, on generated
// schools of 60 classes, 8 periods and 120 teachers, and reports per week: lessons planned,
// placed and left, the time of each pass, and the hard-rule violations found afterwards.
// Passes not built yet are reported as missing and left out.
//
//   bench_week56_bench [seed]
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "runtime/random.h"
#include "scheduling/passes/passes.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

using namespace orv;

namespace {

// One week's run; true when the hard rules hold afterwards.
bool run_week(int days, const std::vector<const char*>& order, std::uint64_t seed) {
    const test::RandomSchool spec = test::benchmark_school(days, seed);
    test::build_random_school(spec);
    const auto snapshot = test::take_snapshot();
    const int planned = test::lessons_planned();
    const int fixed = test::lessons_placed();
    seed_random(seed);

    std::printf("%d-day school: %d classes, %d periods, %d teachers, %d subjects, %d rooms, %d records, seed %llu\n",
                days, ban_shu, class_count, teach_count, subject_count, classroom_count, total_th_subject,
                static_cast<unsigned long long>(seed));
    double total_ms = 0;
    for (const char* name : order) {
        const PassFn pass = pass_by_name(QString::fromLatin1(name));
        if (!pass) {
            std::printf("  %-11s not built\n", name);
            continue;
        }
        const int before = test::lessons_placed();
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total_ms += ms;
        std::printf("  %-11s %8.2f ms  %5d lessons placed\n", name, ms, test::lessons_placed() - before);
    }
    const int placed = test::lessons_placed();
    const auto violations = test::hard_rule_violations(&snapshot);
    std::printf("  lessons planned %d (fixed in advance %d), placed %d, left %d; %.2f ms in all\n", planned, fixed,
                placed, planned - placed, total_ms);
    std::printf("  hard-rule violations: %zu\n", violations.size());
    for (size_t i = 0; i < violations.size() && i < 10; ++i) std::printf("    %s\n", violations[i].c_str());
    return violations.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2024;
    const bool five = run_week(5, {"cb_5other", "cb_week510", "cb_week59", "cb_week58", "cb_week57", "cb_week56",
                                   "cb_week55", "cb_week54", "cb_week53", "cb_week52", "cb_week51"},
                               seed);
    const bool six = run_week(6, {"cb_week63", "cb_week62", "cb_week67", "cb_week66", "cb_week65", "cb_week64",
                                  "cb_week61"},
                              seed);
    return five && six ? 0 : 1;
}
