#include "scheduling/passes/week56_steps.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "core/random.h"

// A search writes nothing and the slot search tries every way open to it, so a day or pattern
// whose search found nothing finds nothing again while nothing is placed: the tries of a search
// draw among the choices not tried yet, and end when none is left or the try budget is spent.

namespace orv {
namespace {

struct DayPlan {
    int day = 0;
    QString plan;
};

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Draws one of the choices left, uniformly, and removes it.
int draw_from(std::vector<int>& left) {
    const size_t i = static_cast<size_t>(orv::rand(static_cast<int>(left.size())) - 1);
    const int v = left[i];
    left[i] = left.back();
    left.pop_back();
    return v;
}

bool all_found(const std::vector<DayPlan>& plans) {
    for (const DayPlan& p : plans)
        if (p.plan.isEmpty()) return false;
    return true;
}

}  // namespace

int lessons_placed(const PassRecord& r) { return ws().class_use(r.class_no, r.subject_no); }

bool pattern_search(const PassRecord& r, std::span<const int> patterns, int width, int tries) {
    if (width < 1) return false;
    std::vector<int> left;  // patterns not tried yet
    for (int p = 0; p < static_cast<int>(patterns.size()) / width; ++p) left.push_back(p);
    std::vector<DayPlan> plans(static_cast<size_t>(width));
    for (int t = 1; t <= tries && !left.empty(); ++t) {
        const int p = draw_from(left);
        // Every day of the pattern is searched before any plan is carried out: a search writes
        // nothing, so the plans of different days do not disturb one another.
        for (int k = 0; k < width; ++k) {
            const int day = patterns[static_cast<size_t>(p * width + k)];
            plans[static_cast<size_t>(k)] = {day, plan_for(r, day)};
        }
        if (!all_found(plans)) continue;
        for (const DayPlan& dp : plans) carry_out(r, dp.day, dp.plan);
        return true;
    }
    return false;
}

void left_out_search(const PassRecord& r, int lessons, int tries, const DayTest& may_stay_free) {
    std::vector<DayPlan> plans;
    std::vector<int> tried;  // days already left free by a failed try
    for (int t = 1; t <= tries; ++t) {
        reseed_random();
        const int free_day = draw_day([&](int d) { return !contains(tried, d) && may_stay_free(d); });
        if (free_day == 0) break;  // no day left to leave free: the last try's plans, if any, stand
        tried.push_back(free_day);
        plans.clear();
        for (int d = 1; d <= ws().week_count && d <= kMaxDays && static_cast<int>(plans.size()) < lessons; ++d)
            if (d != free_day) plans.push_back({d, plan_for(r, d)});
        if (all_found(plans)) break;
    }
    for (const DayPlan& dp : plans) carry_out(r, dp.day, dp.plan);
}

bool place_on_random_day(const PassRecord& r, int tries, const DayTest& also, int moves_target) {
    std::vector<int> failed;  // days whose search found nothing
    const auto qualifies = [&](int d) { return !contains(failed, d) && unsort(r.class_no, d) > 0 && also(d); };
    for (int t = 1; t <= tries; ++t) {
        const int day = draw_day(qualifies);
        if (day == 0) return false;
        const QString plan = plan_for(r, day);
        if (plan.isEmpty()) {
            if (moves_target > 0 && place_by_moves(r, day, moves_target)) return true;
            failed.push_back(day);
            continue;
        }
        const int before = lessons_placed(r);
        carry_out(r, day, plan);
        return lessons_placed(r) > before;
    }
    return false;
}

void top_up(const PassRecord& r, int target, int tries, const DayTest& also, bool with_moves) {
    const int missing = target - lessons_placed(r);
    for (int i = 1; i <= missing && lessons_placed(r) < target; ++i)
        place_on_random_day(r, tries, also, with_moves ? target : 0);
}

std::function<bool(int)> lessons_exactly(int n) {
    return [n](int lessons_per_week) { return lessons_per_week == n; };
}

void one_a_day(const PassRecord& r, int days, int limit, bool with_moves) {
    for (int d = 1; d <= days; ++d) day_step(r, d, limit, with_moves);
}

DayTest no_lesson_that_day(const PassRecord& r) {
    return [c = r.class_no, s = r.subject_no](int d) { return ws().class_days_used(c, s, d) == 0; };
}

DayTest at_most_one_lesson_that_day(const PassRecord& r) {
    return [c = r.class_no, s = r.subject_no](int d) { return ws().class_days_used(c, s, d) <= 1; };
}

DayTest may_take_another_lesson(const PassRecord& r) {
    return [c = r.class_no, s = r.subject_no](int d) { return keshi_fix(c, s, d); };
}

DayTest any_day(const PassRecord&) {
    return [](int) { return true; };
}

namespace {

constexpr int kPatternTries = 100;

void fresh_or_top_up(const PassRecord& r, int lessons, int top_up_tries, const std::function<void()>& fresh) {
    if (lessons_placed(r) == 0)
        fresh();
    else
        top_up(r, lessons, top_up_tries, no_lesson_that_day(r));
}

}  // namespace

void pattern_pass(std::span<const int> patterns, int width) {
    run_placement_pass(lessons_exactly(width), [&](const PassRecord& r) {
        fresh_or_top_up(r, width, 1, [&] { pattern_search(r, patterns, width, kPatternTries); });
    });
}

void left_out_pass(int lessons, int tries, int top_up_tries, DayTest (*may_stay_free)(const PassRecord&)) {
    run_placement_pass(lessons_exactly(lessons), [&](const PassRecord& r) {
        fresh_or_top_up(r, lessons, top_up_tries, [&] { left_out_search(r, lessons, tries, may_stay_free(r)); });
    });
}

void one_lesson_pass(int tries) {
    run_placement_pass(lessons_exactly(1), [&](const PassRecord& r) {
        if (lessons_placed(r) == 0) place_on_random_day(r, tries, any_day(r));
    });
}

}  // namespace orv
