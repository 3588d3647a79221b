#include "scheduling/passes/week7.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "core/random.h"
#include "scheduling/passes/frame.h"

namespace orv {
namespace {

// Day patterns of the table passes: one row is drawn per attempt, one lesson per day of the row.
constexpr std::array<std::array<int, 2>, 8> kPairs{{
    {1, 4}, {2, 5}, {3, 6}, {4, 7}, {1, 5}, {2, 6}, {3, 7}, {4, 7},
}};
constexpr std::array<std::array<int, 3>, 7> kTriples{{
    {1, 3, 5}, {2, 4, 6}, {1, 3, 6}, {2, 4, 7}, {1, 4, 6}, {1, 4, 7}, {1, 3, 7},
}};
constexpr std::array<std::array<int, 4>, 9> kQuadruples{{
    {1, 3, 5, 7}, {2, 4, 6, 7}, {1, 2, 5, 7}, {2, 4, 5, 7}, {2, 3, 5, 7},
    {2, 4, 5, 7}, {3, 4, 5, 7}, {3, 4, 6, 7}, {1, 3, 6, 7},
}};

constexpr int kPatternAttempts = 100;
constexpr int kDrawnPatternAttempts = 1001;
constexpr int kSingleLessonAttempts = 101;

// Asks a plan for every day, all on the same state of the timetable. True when every day has one.
bool ask_plans(const PassRecord& r, const std::vector<int>& days, std::vector<QString>& plans) {
    plans.clear();
    bool all = true;
    for (int d : days) {
        plans.push_back(plan_for(r, d));
        if (plans.back().isEmpty()) all = false;
    }
    return all;
}

// Asks a plan for every day in turn, all on the same state of the timetable, and stops at the first
// day without one, which joins `planless`. True when every day has one.
bool ask_plans_until_one_fails(const PassRecord& r, const std::vector<int>& days, std::vector<QString>& plans,
                               std::vector<int>& planless) {
    plans.clear();
    for (int d : days) {
        plans.push_back(plan_for(r, d));
        if (plans.back().isEmpty()) {
            planless.push_back(d);
            return false;
        }
    }
    return true;
}

void carry_out_all(const PassRecord& r, const std::vector<int>& days, const std::vector<QString>& plans) {
    for (size_t i = 0; i < days.size(); ++i) carry_out(r, days[i], plans[i]);
}

// Places the lessons still missing up to `lessons` one at a time, each on a random day on which
// the class has a free period and `day_ok` allows one more lesson of the subject. A lesson for
// which no day qualifies, or whose day has no plan, stays unplaced.
void leftover_phase(const PassRecord& r, int lessons, bool (*day_ok)(const PassRecord&, int)) {
    place_leftover(r, lessons, [&r, day_ok](int d) { return day_ok(r, d); });
}

bool no_lesson_of_subject(const PassRecord& r, int d) { return ws().class_days_used(r.class_no, r.subject_no, d) == 0; }
bool may_take_one_more(const PassRecord& r, int d) { return keshi_fix(r.class_no, r.subject_no, d); }

// The passes for 2 to 6 lessons: a record of exactly `lessons` lessons with none of them placed
// yet gets its days from the pass's pattern phase; otherwise its missing lessons go one by one to
// random days without a lesson of the subject.
void pattern_or_leftover_pass(int lessons, const std::function<void(const PassRecord&)>& pattern_phase) {
    run_placement_pass([lessons](int n) { return n == lessons; },
                       [lessons, &pattern_phase](const PassRecord& r) {
                           if (ws().class_use(r.class_no, r.subject_no) != 0) leftover_phase(r, lessons, no_lesson_of_subject);
                           else pattern_phase(r);
                       });
}

// Table passes: all the record's lessons on the days of one table row whose days all have plans,
// or none within the attempts.
template <size_t N, size_t Rows>
void table_pass(const std::array<std::array<int, N>, Rows>& table) {
    pattern_or_leftover_pass(static_cast<int>(N), [&table](const PassRecord& r) {
        std::vector<int> days;
        std::vector<QString> plans;
        for (int attempt = 1; attempt <= kPatternAttempts; ++attempt) {
            const auto& row = table[static_cast<size_t>(orv::rand(static_cast<int>(Rows)) - 1)];
            days.assign(row.begin(), row.end());
            if (ask_plans(r, days, plans)) {
                carry_out_all(r, days, plans);
                return;
            }
        }
    });
}

// The days other than the free ones, ascending, at most `lessons` of them.
std::vector<int> lesson_days(const std::vector<int>& free_days, int lessons) {
    std::vector<int> days;
    for (int d = 1; d <= ws().week_count && d <= kMaxDays && static_cast<int>(days.size()) < lessons; ++d) {
        bool is_free_day = false;
        for (int f : free_days) is_free_day = is_free_day || f == d;
        if (!is_free_day) days.push_back(d);
    }
    return days;
}

// Drawn-pattern passes: the free days are drawn anew in every attempt, with a reseed; the plans
// of the first attempt whose days all have plans, or else of the last attempt, are carried out.
//
// Nothing is placed during the attempts, a search that finds nothing on a day finds nothing there
// whatever it draws, and the stream a reseed starts does not depend on what was drawn before it.
// So an attempt other than the last can be decided without searching when one of its days is
// known to have no plan, and stops searching at its first day without one: the attempt chosen, its
// plans and every later draw are the same as when every day of every attempt is searched.
void drawn_pattern_pass(int lessons, std::vector<int> (*draw_free_days)()) {
    pattern_or_leftover_pass(lessons, [lessons, draw_free_days](const PassRecord& r) {
        std::vector<int> days;
        std::vector<QString> plans;
        std::vector<int> planless;  // days whose search found nothing for this record
        const auto known_planless = [&planless](int d) {
            return std::find(planless.begin(), planless.end(), d) != planless.end();
        };
        for (int attempt = 1; attempt <= kDrawnPatternAttempts; ++attempt) {
            reseed_random();
            days = lesson_days(draw_free_days(), lessons);
            if (attempt == kDrawnPatternAttempts) {
                ask_plans(r, days, plans);
                break;
            }
            if (std::any_of(days.begin(), days.end(), known_planless)) continue;
            if (ask_plans_until_one_fails(r, days, plans, planless)) break;
        }
        carry_out_all(r, days, plans);
    });
}

std::vector<int> one_free_day() { return {orv::rand(ws().week_count)}; }

// Two free days, drawn uniformly among the pairs that are at least two days apart.
std::vector<int> two_free_days_apart() {
    std::vector<std::array<int, 2>> pairs;
    for (int a = 1; a <= ws().week_count; ++a)
        for (int b = a + 2; b <= ws().week_count; ++b) pairs.push_back({a, b});
    if (pairs.empty()) return {};
    const auto& p = pairs[static_cast<size_t>(orv::rand(static_cast<int>(pairs.size())) - 1)];
    return {p[0], p[1]};
}

}  // namespace

void cb_week72() { table_pass(kPairs); }
void cb_week73() { table_pass(kTriples); }
void cb_week74() { table_pass(kQuadruples); }

void cb_week71() {
    run_placement_pass([](int n) { return n == 1; },
                       [](const PassRecord& r) {
                           if (ws().class_use(r.class_no, r.subject_no) != 0) return;
                           for (int attempt = 1; attempt <= kSingleLessonAttempts; ++attempt) {
                               // A class without a free period on any day gets no attempt.
                               const int day = draw_day_with_free_cell(r.class_no);
                               if (day == 0) return;
                               const QString plan = plan_for(r, day);
                               if (!plan.isEmpty()) {
                                   carry_out(r, day, plan);
                                   return;
                               }
                           }
                       });
}

void cb_week75() { drawn_pattern_pass(5, two_free_days_apart); }
void cb_week76() { drawn_pattern_pass(6, one_free_day); }

void cb_week77() {
    run_placement_pass([](int n) { return n == 7; },
                       [](const PassRecord& r) {
                           for (int d = 1; d <= kMaxDays; ++d) day_step(r, d, 7);
                       });
}

void cb_78() {
    run_placement_pass([](int n) { return n >= 7; },
                       [](const PassRecord& r) {
                           // One lesson on every day without one, never beyond the record's lessons.
                           for (int d = 1; d <= kMaxDays; ++d) day_step(r, d, r.week_count);
                           leftover_phase(r, r.week_count, may_take_one_more);
                       });
}

}  // namespace orv
