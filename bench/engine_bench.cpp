// Fills a generated school of 60 classes, 5 days of 8 periods and 120 teachers through the slot
// search and the plan executor, and reports lessons placed, lessons left and the time per call.
//
//   bench_engine_bench [seed]
#include <memory>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "core/random.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

struct Timing {
    long calls = 0;
    double seconds = 0;
    void add(Clock::duration d) {
        ++calls;
        seconds += std::chrono::duration<double>(d).count();
    }
    // The mean over all calls, 0 when there were none: 4 calls taking 0.002 s in total give 500.
    double micros_per_call() const { return calls ? seconds * 1e6 / static_cast<double>(calls) : 0.0; }
};

}  // namespace

int main(int argc, char** argv) {
    auto state = std::make_unique<WorkingState>();
    // Everything below reaches the state through ws(), so this comes before the school is built.
    // Being declared after the state, it is also destroyed before it.
    UseWorkingState use_state(*state);
    test::RandomSchool spec = test::benchmark_school(5, 8, 60);
    spec.subjects = 12;
    spec.teachers = 120;
    spec.rooms = 4;
    spec.seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2024;

    test::build_random_school(spec);
    // Taken before the sweeps place anything, since the rule check at the end compares the filled
    // school with this starting point.
    const auto snapshot = test::take_snapshot();
    const int planned = test::total_lessons(ws().class_subject);
    const int fixed_placed = test::total_lessons(ws().class_use);
    // Seeding after the build ties the shuffles and starting days below to the seed alone,
    // whatever draws the build made.
    seed_random(spec.seed);

    Timing search, search_failed, place;
    std::map<QChar, int> cases;
    // Two sweeps over the records in random order: first one lesson per day, then any day on
    // which the class may take one more lesson of the subject.
    for (int sweep = 1; sweep <= 2; ++sweep) {
        std::vector<int> order;
        for (int i = 1; i <= ws().total_th_subject; ++i) order.push_back(i);
        // Shuffles from the back: the entry at i - 1 swaps with one at a random index from 0 to i
        // - 1. The subtraction turns the 1-based draw into an index.
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(orv::rand(static_cast<int>(i)) - 1)]);
        for (int r : order) {
            const th_data_rec rec = ws().th_data(r);
            const int c = rec.class_count, s = rec.subject_no;
            const int first_day = orv::rand(ws().week_count);
            // The count is tested again before each day, so a record stops once its class has all
            // planned lessons of the subject, but may place several in one sweep, on different
            // days.
            for (int k = 0; k < ws().week_count && ws().class_use(c, s) < ws().class_subject(c, s); ++k) {
                // Wraps round the week so that each day is tried once: with 5 days and first_day 4
                // the order is 4, 5, 1, 2, 3.
                const int day = (first_day - 1 + k) % ws().week_count + 1;
                if (sweep == 1 ? ws().class_days_used(c, s, day) != 0 : !keshi_fix(c, s, day)) continue;
                // Skipped before the clock starts, so such days count in neither timing.
                if (unsort(c, day) == 0) continue;
                auto t0 = Clock::now();
                const QString plan = find_keshi(c, day, s, rec.th_no, rec.classroom_no);
                auto t1 = Clock::now();
                // Runs for an empty plan too, so its call count equals that of find_keshi, and its
                // mean includes calls that had no plan to carry out.
                anpai(c, day, plan, s, rec.th_no, rec.classroom_no);
                auto t2 = Clock::now();
                search.add(t1 - t0);
                place.add(t2 - t1);
                // Failed searches are counted in both timings; front() needs the plan to be
                // non-empty.
                if (plan.isEmpty()) search_failed.add(t1 - t0);
                else ++cases[plan.front()];
            }
        }
    }

    // Includes the lessons fixed in advance, as class_use held them before the sweeps: 2000
    // planned and 1990 placed leave 10, however many were fixed.
    const int placed = test::total_lessons(ws().class_use);
    const auto violations = test::hard_rule_violations(&snapshot);
    std::printf("school: %d classes, %d days x %d periods, %d teachers, %d subjects, %d rooms, seed %llu\n", ws().ban_shu,
                ws().week_count, ws().class_count, ws().teach_count, ws().subject_count, ws().classroom_count,
                static_cast<unsigned long long>(spec.seed));
    std::printf("lessons planned %d (fixed in advance %d)\n", planned, fixed_placed);
    std::printf("lessons placed  %d\n", placed);
    std::printf("lessons left    %d\n", planned - placed);
    std::printf("find_keshi: %ld calls, %.2f us per call; %ld found nothing, %.2f us per such call\n", search.calls,
                search.micros_per_call(), search_failed.calls, search_failed.micros_per_call());
    std::printf("anpai:      %ld calls, %.2f us per call\n", place.calls, place.micros_per_call());
    std::printf("plans by case:");
    for (const auto& [k, n] : cases) std::printf(" %c:%d", k.toLatin1(), n);
    std::printf("\nhard-rule violations: %zu\n", violations.size());
    for (size_t i = 0; i < violations.size() && i < 10; ++i) std::printf("  %s\n", violations[i].c_str());
    // Only broken rules make the run fail; lessons left over are reported but do not change the
    // exit status.
    return violations.empty() ? 0 : 1;
}
