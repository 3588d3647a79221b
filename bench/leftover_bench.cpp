// Where the lessons that whole scheduling runs leave unplaced got stuck, and why. For each seeded
// run of a generated school it fires the run as the program does, but takes the leftover repair and
// the single-lesson adjustment apart into their sweeps and stages. Before each of them it asks, for
// every class and subject still lacking lessons, which single step could place one more lesson
// (support/single_moves.h: direct, move, same-day, shared teacher, shared room, refused, none), and
// whether an exchange within the day could ("(x)"). It prints one line per class and subject still
// lacking lessons at the end: the best step left then (for "refused", the tests that refuse the
// closest move), and for each sweep (s1..s6) and adjustment stage (a1..a3) the best step before it
// and the lessons it placed ("+n"); then the lessons left, by the best step left. With -v each step
// names its cells.
//
//   bench_leftover_bench [runs [first_seed [shape]]] [-v]
//     shape: wide (60 classes, 4 days of 9 periods, 9 lessons in 10 of the cells: the default),
//            tight (every lesson cell of the wide school planned), small (5 classes of the wide
//            shape, 10 teachers), rough (5 classes, 5 days of 6 periods, many rules and fixed
//            lessons), seven (60 classes, 7 days of 6 periods, 35 lessons a class), all
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/last.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/repair.h"
#include "scheduling/passes/run.h"
#include "support/hard_rules.h"
#include "support/random_school.h"
#include "support/single_moves.h"

using namespace orv;

namespace {

struct Record {
    int c = 0, s = 0;
    std::vector<std::string> trail;  // per step: what was found before it, and what it placed
};

struct Totals {
    int planned = 0, left_after_placement = 0, left = 0, violations = 0;
    std::map<std::string, int> by_kind;
    std::vector<std::pair<std::string, int>> placed_by;  // lessons each sweep and stage placed, in run order
};

void run_one(const test::RandomSchool& spec, bool verbose, Totals& totals) {
    test::build_random_school(spec);
    const auto snapshot = test::take_snapshot();
    totals.planned += test::total_lessons(ws().class_subject);
    seed_random(spec.seed);

    std::map<std::pair<int, int>, Record> records;
    auto missing = [](int c, int s) { return ws().class_subject(c, s) - ws().class_use(c, s); };
    auto add_placed = [&totals](const std::string& step, int n) {
        for (auto& [name, placed] : totals.placed_by)
            if (name == step) {
                placed += n;
                return;
            }
        totals.placed_by.emplace_back(step, n);
    };
    auto observe = [&](const char* step, const std::function<void()>& fn) {
        std::map<std::pair<int, int>, std::pair<int, std::pair<test::SingleStep, bool>>> before;
        for (int c = 1; c <= ws().ban_shu; ++c)
            for (int s = 1; s <= ws().subject_count; ++s)
                if (missing(c, s) > 0)
                    before[{c, s}] = {missing(c, s), {test::best_single_step(c, s), test::within_day_repair(c, s)}};
        fn();
        for (const auto& [key, b] : before) {
            Record& r = records[key];
            r.c = key.first, r.s = key.second;
            const int placed = b.first - missing(key.first, key.second);
            add_placed(step, placed);
            const auto& [found, within_day] = b.second;
            std::string e = std::string(step) + ":" + test::step_kind_name(found.kind);
            if (within_day) e += "(x)";
            if (placed > 0) e += "+" + std::to_string(placed);
            if (verbose && !found.cells.empty()) e += "[" + found.cells + "]";
            r.trail.push_back(e);
        }
    };
    const std::vector<std::pair<const char*, void (*)(WorkLists&)>> repair = {
        {"s1", repair_sweep_1}, {"s2", repair_sweep_2}, {"s3", repair_sweep_3},
        {"s4", repair_sweep_4}, {"s5", repair_sweep_5}, {"s6", repair_sweep_6}};
    const std::vector<std::pair<const char*, void (*)(WorkLists&)>> adjust = {
        {"a1", last_stage_1}, {"a2", last_stage_2}, {"a3", last_stage_3}};
    auto steps_of = [&](const auto& list) {
        return [&observe, &list] {
            for (const auto& [name, stage] : list)
                observe(name, [stage] {
                    WorkLists lists;
                    stage(lists);
                });
        };
    };
    fire_passes(false, [&](const QString& name) -> std::function<void()> {
        if (name == QLatin1String("cb_unsortkeshi")) {
            totals.left_after_placement += test::missing_lessons();
            return steps_of(repair);
        }
        if (name == QLatin1String("cb_last")) return steps_of(adjust);
        if (PassFn fn = pass_by_name(name)) return fn;
        return {};
    });

    totals.left += test::missing_lessons();
    totals.violations += static_cast<int>(test::hard_rule_violations(&snapshot).size());
    for (const auto& [key, r] : records) {
        const int left = missing(r.c, r.s);
        if (left <= 0) continue;
        const test::SingleStep end = test::best_single_step(r.c, r.s);
        std::string kind = test::step_kind_name(end.kind);
        if (end.kind == test::StepKind::refused) kind += " (" + end.refusals + ")";
        totals.by_kind[kind] += left;
        std::printf("  seed %llu class %d %s x%d: end %s;", static_cast<unsigned long long>(spec.seed), r.c,
                    ws().subject(r.s).toUtf8().constData(), left, kind.c_str());
        for (const std::string& e : r.trail) std::printf(" %s", e.c_str());
        if (verbose && !end.cells.empty()) std::printf("  [%s]", end.cells.c_str());
        std::printf("\n");
    }
}

test::RandomSchool shape(const std::string& name) {
    test::RandomSchool spec = test::benchmark_school(4, 9, 60);
    spec.subjects = 10;
    spec.teachers = 120;
    spec.rooms = 6;
    if (name == "tight") {
        spec.fill = 1.0;
    } else if (name == "rough") {
        spec = test::RandomSchool{.days = 5, .periods = 6, .classes = 5, .teachers = 6, .rooms = 2, .fill = 0.95,
                                  .forbid = 0.15, .teacher_off = 0.1, .fixed = 2};
    } else if (name == "seven") {
        spec = test::benchmark_school(7, 6, 60);
        spec.subjects = 9;
        spec.teachers = 120;
        spec.rooms = 6;
        spec.lessons = 35;
    } else if (name == "small") {
        spec.classes = 5;
        spec.teachers = 10;
        spec.rooms = 1;
    }
    return spec;
}

}  // namespace

int main(int argc, char** argv) {
    auto state = std::make_unique<WorkingState>();
    UseWorkingState use_state(*state);
    bool verbose = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) verbose = true;
        else args.emplace_back(argv[i]);
    }
    const int runs = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 20;
    const unsigned long long first = args.size() > 1 ? std::strtoull(args[1].c_str(), nullptr, 10) : 1;
    const std::string which = args.size() > 2 ? args[2] : "wide";
    const std::vector<std::string> known = {"wide", "tight", "small", "rough", "seven"};
    if (which != "all" && std::find(known.begin(), known.end(), which) == known.end()) {
        std::fprintf(stderr, "unknown shape %s\n", which.c_str());
        return 2;
    }
    const std::vector<std::string> shapes = which == "all" ? known : std::vector<std::string>{which};
    int failures = 0;
    for (const std::string& name : shapes) {
        std::printf("%s school, %d runs from seed %llu\n", name.c_str(), runs, first);
        Totals totals;
        for (int i = 0; i < runs; ++i) {
            test::RandomSchool spec = shape(name);
            spec.seed = first + static_cast<unsigned long long>(i);
            run_one(spec, verbose, totals);
        }
        std::printf("%s: planned %d, left after the placement passes %d, left at the end %d, rule violations %d\n",
                    name.c_str(), totals.planned, totals.left_after_placement, totals.left, totals.violations);
        std::printf("  placed by:");
        for (const auto& [step, n] : totals.placed_by) std::printf(" %s %d", step.c_str(), n);
        std::printf("\n");
        for (const auto& [kind, n] : totals.by_kind) std::printf("  %-50s %d\n", kind.c_str(), n);
        failures += totals.violations > 0;
    }
    return failures == 0 ? 0 : 1;
}
