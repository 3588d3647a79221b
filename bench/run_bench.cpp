// Whole scheduling runs (the placement passes for the set's days, then the repair passes) on
// generated schools of 4, 5 and 6 days of 8 periods with 20, 60 and 200 classes, and of 7 days of
// 6 periods (35 lessons a class) with 60 and 200 classes. Prints for each the time of the run, its
// slowest pass, the lessons it placed and left unplaced, a fingerprint of the timetable it made
// (equal fingerprints for one seed: the run decided the same), and checks the hard rules afterwards.
// Each school is run `repeats` times from the same state and seed; the fastest run is shown, so that
// other work on the machine disturbs the figures less.
//
// Then the passes the run does not fire, each on the 5-day school of 200 classes: the placement
// passes on the school as loaded, the swap passes and the check on what a whole run left. For each:
// its time, the lessons it placed, and the hard rules afterwards.
//
//   bench_run_bench [seed [repeats]]
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/run.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

struct Case {
    int days, periods, classes, subjects, lessons;  // lessons a class; 0: the shape's share of the cells
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// FNV-1a over every class's cells, in class, day and period order.
std::uint64_t fingerprint() {
    std::uint64_t h = 1469598103934665603ull;
    for (int c = 1; c <= ws().ban_shu; ++c)
        for (int d = 1; d <= ws().week_count; ++d)
            for (int p = 1; p <= ws().class_count; ++p)
                for (QChar ch : ws().class_(d, p, c) + QLatin1Char('|')) {
                    h ^= ch.unicode();
                    h *= 1099511628211ull;
                }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    auto state = std::make_unique<WorkingState>();
    UseWorkingState use_state(*state);
    const unsigned long long seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2024;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<Case> cases;
    for (int days : {4, 5, 6})
        for (int classes : {20, 60, 200}) cases.push_back({days, 8, classes, days == 4 ? 10 : 9, 0});
    for (int classes : {60, 200}) cases.push_back({7, 6, classes, 9, 35});

    std::printf("%-5s %-8s %-8s %-8s %-8s %-8s %-6s %-9s %-22s %-17s %s\n", "days", "classes", "records", "planned",
                "fixed", "placed", "left", "time ms", "slowest pass (ms)", "fingerprint", "violations");
    int failures = 0;
    for (const Case& k : cases) {
        test::RandomSchool spec = test::benchmark_school(k.days, k.periods, k.classes);
        spec.subjects = k.subjects;
        spec.lessons = k.lessons;
        spec.teachers = 2 * k.classes;
        spec.rooms = 6;
        spec.seed = seed + static_cast<unsigned long long>(k.days * 1000 + k.classes);

        double best = 0;
        QString slowest;
        double slowest_ms = 0;
        test::FixedSnapshot snapshot;
        int planned = 0, fixed = 0;
        for (int run = 1; run <= repeats; ++run) {
            test::build_random_school(spec);
            snapshot = test::take_snapshot();
            planned = test::total_lessons(ws().class_subject);
            fixed = test::total_lessons(ws().class_use);
            seed_random(spec.seed);
            QString run_slowest;
            double run_slowest_ms = 0;
            const auto t0 = Clock::now();
            fire_passes(false, [&](const QString& name) -> std::function<void()> {
                PassFn fn = pass_by_name(name);
                if (!fn) return {};
                return [&, fn, name] {
                    const auto p0 = Clock::now();
                    fn();
                    const double took = ms(Clock::now() - p0);
                    if (took > run_slowest_ms) run_slowest_ms = took, run_slowest = name;
                };
            });
            const double took = ms(Clock::now() - t0);
            if (run == 1 || took < best) best = took, slowest = run_slowest, slowest_ms = run_slowest_ms;
        }
        const int placed = test::total_lessons(ws().class_use) - fixed;
        const auto violations = test::hard_rule_violations(&snapshot);
        failures += violations.empty() ? 0 : 1;
        const QString pass = QStringLiteral("%1 (%2)").arg(slowest).arg(slowest_ms, 0, 'f', 1);
        std::printf("%-5d %-8d %-8d %-8d %-8d %-8d %-6d %-9.1f %-22s %016llx  %zu\n", k.days, k.classes,
                    ws().total_th_subject, planned, fixed, placed, planned - fixed - placed, best,
                    pass.toUtf8().constData(), static_cast<unsigned long long>(fingerprint()), violations.size());
        for (size_t i = 0; i < violations.size() && i < 5; ++i) std::printf("  %s\n", violations[i].c_str());
    }

    std::printf("\n%-18s %-10s %-8s %s\n", "pass (200 classes)", "time ms", "placed", "violations");
    struct Extra {
        const char* name;
        bool after_run;
    };
    const Extra extras[] = {{"cb_teach", false},   {"cb_classroom", false}, {"cb_keshi", false}, {"cb_diffcult_keshi", false},
                            {"cb_week21", false},  {"cb_week31", false},    {"cb_week32", false}, {"cb_week46", false},
                            {"cb_end", true},      {"cb_3adjust", true},    {"cb_check", true}};
    test::RandomSchool spec = test::benchmark_school(5, 8, 200);
    spec.subjects = 9;
    spec.teachers = 400;
    spec.rooms = 6;
    spec.seed = seed + 5200;
    for (const Extra& e : extras) {
        double best = 0;
        int placed = 0;
        test::FixedSnapshot snapshot;
        for (int run = 1; run <= repeats; ++run) {
            test::build_random_school(spec);
            snapshot = test::take_snapshot();
            seed_random(spec.seed);
            if (e.after_run) fire_passes(false);
            const int before = test::total_lessons(ws().class_use);
            const PassFn fn = pass_by_name(QString::fromLatin1(e.name));
            if (!fn) break;
            const auto t0 = Clock::now();
            fn();
            const double took = ms(Clock::now() - t0);
            if (run == 1 || took < best) best = took;
            placed = test::total_lessons(ws().class_use) - before;
        }
        const auto violations = test::hard_rule_violations(&snapshot);
        failures += violations.empty() ? 0 : 1;
        std::printf("%-18s %-10.1f %-8d %zu\n", e.name, best, placed, violations.size());
        for (size_t i = 0; i < violations.size() && i < 5; ++i) std::printf("  %s\n", violations[i].c_str());
    }
    return failures == 0 ? 0 : 1;
}
