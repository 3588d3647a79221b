// Whole scheduling runs (the placement passes for the set's days, then the repair passes) on
// generated schools of 4, 5 and 6 days with 20, 60 and 200 classes; prints for each the time of the
// run, the lessons it placed and the lessons left unplaced, and checks the hard rules afterwards.
//
//   bench_run_bench [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/working_state.h"
#include "runtime/random.h"
#include "scheduling/passes/run.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

using namespace orv;

int main(int argc, char** argv) {
    auto state = std::make_unique<WorkingState>();
    UseWorkingState use_state(*state);
    const unsigned long long seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2024;
    std::printf("%-5s %-8s %-8s %-8s %-8s %-8s %-8s %-10s %s\n", "days", "classes", "records", "planned", "fixed",
                "placed", "left", "time ms", "violations");
    int failures = 0;
    for (int days : {4, 5, 6}) {
        for (int classes : {20, 60, 200}) {
            test::RandomSchool spec = test::benchmark_school(days, 8, classes);
            spec.subjects = days == 4 ? 10 : 9;
            spec.teachers = 2 * classes;
            spec.rooms = 6;
            spec.seed = seed + static_cast<unsigned long long>(days * 1000 + classes);
            test::build_random_school(spec);
            const auto snapshot = test::take_snapshot();
            const int planned = test::total_lessons(ws().class_subject);
            const int fixed = test::total_lessons(ws().class_use);
            seed_random(spec.seed);

            const auto t0 = std::chrono::steady_clock::now();
            fire_passes(false);
            const auto t1 = std::chrono::steady_clock::now();

            const int placed = test::total_lessons(ws().class_use) - fixed;
            const auto violations = test::hard_rule_violations(&snapshot);
            failures += violations.empty() ? 0 : 1;
            std::printf("%-5d %-8d %-8d %-8d %-8d %-8d %-8d %-10.1f %zu\n", days, classes, ws().total_th_subject, planned,
                        fixed, placed, planned - fixed - placed,
                        std::chrono::duration<double, std::milli>(t1 - t0).count(), violations.size());
            for (size_t i = 0; i < violations.size() && i < 5; ++i) std::printf("  %s\n", violations[i].c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
