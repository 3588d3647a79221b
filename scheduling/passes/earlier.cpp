#include "scheduling/passes/earlier.h"

#include <QString>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "core/edition.h"
#include "core/random.h"
#include "scheduling/passes/frame.h"
#include "scheduling/passes/lesson_moves.h"
#include "scheduling/passes/week4.h"
#include "scheduling/passes/week56_steps.h"

namespace orv {
namespace {

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool lacks(int c, int s) { return ws().class_use(c, s) < ws().class_subject(c, s); }

// The first free period of the day where the lesson may stand, among the preferred periods or
// among all periods its rule allows.
int first_free_period(int c, int s, int day, bool preferred_only) {
    for (int p = 1; p <= periods_per_day(); ++p)
        if (ws().class_(day, p, c) == kFree && (!preferred_only || period_rule(s, p) == kPreferred) &&
            lesson_fits(c, s, day, p))
            return p;
    return 0;
}

// The plans of two days asked for before either is carried out.
struct PairPlans {
    int day[2] = {0, 0};
    QString plan[2];
};

// Two lessons of the record on two different days that `qualifies` accepts (each with a free cell
// of the class): each of up to `tries` tries draws a pair not tried yet, neither of whose days is
// known to have no plan, and asks the slot search for a plan on each day; the tries stop at the
// first pair with both plans. The plans of the last try are then carried out, each only while the
// class still lacks lessons of the subject, so a try with one plan still places that lesson.
void pair_search(const PassRecord& r, int tries, const DayTest& qualifies) {
    std::vector<std::pair<int, int>> left;
    const int days = std::clamp(ws().week_count, 0, kMaxDays);
    for (int a = 1; a <= days; ++a)
        for (int b = a + 1; b <= days; ++b)
            if (unsort(r.class_no, a) > 0 && unsort(r.class_no, b) > 0 && qualifies(a) && qualifies(b))
                left.emplace_back(a, b);
    std::vector<int> failed;  // days whose search found nothing
    PairPlans last;
    for (int t = 1; t <= tries; ++t) {
        std::erase_if(left, [&](const auto& pr) { return contains(failed, pr.first) || contains(failed, pr.second); });
        if (left.empty()) break;
        const size_t i = static_cast<size_t>(orv::rand(static_cast<int>(left.size())) - 1);
        const auto [a, b] = left[i];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        // Either day may take the first lesson.
        const bool swap = orv::rand(2) == 2;
        last.day[0] = swap ? b : a;
        last.day[1] = swap ? a : b;
        for (int k = 0; k < 2; ++k) {
            last.plan[k] = plan_for(r, last.day[k]);
            if (last.plan[k].isEmpty()) failed.push_back(last.day[k]);
        }
        if (!last.plan[0].isEmpty() && !last.plan[1].isEmpty()) break;
    }
    for (int k = 0; k < 2; ++k)
        if (lacks(r.class_no, r.subject_no)) carry_out(r, last.day[k], last.plan[k]);
}

// The day of the class's first lesson of the subject (lowest day, then period); -1 when none.
int first_lesson_day(int c, int s) {
    for (int d = 1; d <= std::min(ws().week_count, kMaxDays); ++d)
        for (int p = 1; p <= periods_per_day(); ++p)
            if (get_subjectname(d, p, c) == ws().subject(s)) return d;
    return -1;
}

}  // namespace

Spot find_spot(int c, int s, int day) {
    Spot spot;
    if (!valid_class(c) || !valid_subject(s) || !valid_day(day) || !lacks(c, s)) return spot;
    spot.period = first_free_period(c, s, day, true);
    if (spot.period == 0) spot.period = first_free_period(c, s, day, false);
    if (spot.period != 0) return spot;
    spot.move = adjust_kebiao(c, day, s);
    if (!spot.move.found()) spot.move = second_find(c, day, s);
    return spot;
}

bool take_spot(int c, int s, int day, const Spot& spot, QChar marker) {
    if (spot.period > 0) {
        // Looked for on the state as it stands now, as the moves are.
        if (ws().class_(day, spot.period, c) != kFree || !lacks(c, s) || !lesson_fits(c, s, day, spot.period)) return false;
        ws().class_(day, spot.period, c) = ws().subject(s) + marker;
        paike(c, day, spot.period, s);
        return true;
    }
    if (spot.move.kind == Move::Kind::one_step) return diao_ke(c, s, day, spot.move) == 1;
    if (spot.move.kind == Move::Kind::two_step) return second_diaoke(c, s, day, spot.move) == 1;
    return false;
}

void place_single_lesson(int c, int s) {
    if (!valid_class(c) || !in_range(s, 1, subjects_in_use()) || ws().class_use(c, s) != 0) return;
    // Up to 501 drawn days; a day on which nothing was found offers nothing on a later draw either
    // (nothing changes meanwhile), so only days not tried yet are drawn.
    std::vector<int> tried;
    for (int attempt = 1; attempt <= 501; ++attempt) {
        const int day = draw_day([&](int d) { return unsort(c, d) > 0 && !contains(tried, d); });
        if (day == 0) return;
        const Spot spot = find_spot(c, s, day);
        if (spot.found()) {
            take_spot(c, s, day, spot, QLatin1Char('1'));
            return;
        }
        tried.push_back(day);
    }
}

void place_two_apart(int c, int s) {
    if (!valid_class(c) || !in_range(s, 1, subjects_in_use()) || ws().class_use(c, s) != 0) return;
    // The pairs of days two apart on both of which the class has a free cell; each try draws one
    // not tried yet (either day may take the first lesson) and looks for both lessons before
    // either is written.
    std::vector<std::pair<int, int>> left;
    const int days = std::clamp(ws().week_count, 0, kMaxDays);
    for (int a = 1; a + 2 <= days; ++a)
        if (unsort(c, a) > 0 && unsort(c, a + 2) > 0) left.emplace_back(a, a + 2);
    int day[2] = {0, 0};
    Spot spot[2];
    for (int attempt = 1; attempt <= 1001 && !left.empty(); ++attempt) {
        const size_t i = static_cast<size_t>(orv::rand(static_cast<int>(left.size())) - 1);
        const bool swap = orv::rand(2) == 2;
        day[0] = swap ? left[i].second : left[i].first;
        day[1] = swap ? left[i].first : left[i].second;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        for (int k = 0; k < 2; ++k) spot[k] = find_spot(c, s, day[k]);
        if (spot[0].found() && spot[1].found()) break;
    }
    // The last try's answers are written, each lesson that found somewhere to go.
    for (int k = 0; k < 2; ++k)
        if (spot[k].found()) take_spot(c, s, day[k], spot[k], QLatin1Char('2'));
}

namespace {

// The library edition's passes over its window records: `records` draws of a record at random,
// 100 times the number of records; an untaken record of `per_week` lessons has `place` run for
// each of its classes, in the order `from_last` says, and is then marked taken.
void over_window_records(int per_week, bool from_last, void (*place)(int c, int s)) {
    reseed_random();
    if (!ws().earlier) return;
    EarlierRecords& er = *ws().earlier;
    const int records = std::clamp(er.total_th_subject, 0, kMaxRecords);
    for (long k = 1; k <= 100L * records; ++k) {
        const int m = orv::rand(records);
        earlier_record& rec = er.th_data(m);
        if (rec.has_sort || rec.week_count != per_week) continue;
        const int n = std::clamp(rec.class_count, 0, kMaxRecordClasses);
        for (int i = 1; i <= n; ++i) place(er.th_class(m, from_last ? n + 1 - i : i), rec.subject_no);
        rec.has_sort = true;
    }
}

}  // namespace

void gather_window_records(int classes, const std::function<int(int c, int s)>& teacher,
                           const std::function<int(int c)>& grade) {
    EarlierRecords& er = ws().earlier.make();
    er.total_th_subject = 0;
    struct Lesson {
        int teacher, subject, grade, cls;
    };
    std::vector<Lesson> lessons;
    for (int c = 1; c <= std::clamp(classes, 0, kMaxClasses); ++c)
        for (int s = 1; s <= subjects_in_use(); ++s)
            if (ws().class_subject(c, s) > 0) lessons.push_back({teacher(c, s), s, grade(c), c});
    const auto key = [](const Lesson& l) { return std::tie(l.teacher, l.subject, l.grade); };
    // Class order stays within a key.
    std::stable_sort(lessons.begin(), lessons.end(), [&](const Lesson& a, const Lesson& b) { return key(a) < key(b); });

    int current = 0;  // the record begun last for the key in hand
    for (std::size_t k = 0; k < lessons.size(); ++k) {
        const Lesson& l = lessons[k];
        const int per_week = ws().class_subject(l.cls, l.subject);
        if (k == 0 || key(l) != key(lessons[k - 1])) current = 0;
        if (current > 0) {
            earlier_record& rec = er.th_data(current);
            if (rec.week_count == per_week && rec.class_count < kMaxRecordClasses) {
                er.th_class(current, ++rec.class_count) = l.cls;
                continue;
            }
        }
        if (er.total_th_subject >= kMaxRecords) break;  // never with 200 classes of 50 subjects
        current = ++er.total_th_subject;
        earlier_record& rec = er.th_data(current);
        rec = earlier_record{};
        rec.th_no = l.teacher;
        rec.subject_no = l.subject;
        rec.week_count = per_week;
        rec.class_count = 1;
        er.th_class(current, 1) = l.cls;
    }
}

void cb_week21() {
    if constexpr (kLibraryEdition) {
        // A record's classes from the last listed to the first.
        over_window_records(1, true, place_single_lesson);
        return;
    }
    reseed_random();
    const int records = std::clamp(ws().total_th_subject, 0, kMaxRecords);
    for (long k = 1; k <= 100L * records; ++k) {
        th_data_rec& rec = ws().th_data(orv::rand(records));
        if (rec.has_sort || rec.week_count != 1) continue;
        place_single_lesson(rec.class_count, rec.subject_no);
        rec.has_sort = true;
    }
}

void cb_week31() {
    // The single-lesson pass of 4-day weeks does exactly this, for any number of days.
    cb_week41();
}

void cb_week32() {
    if constexpr (kLibraryEdition) {
        over_window_records(2, false, place_two_apart);
        return;
    }
    reseed_random();
    visit_records_in_random_order([](int m) {
        th_data_rec& rec = ws().th_data(m);
        if (rec.has_sort || rec.week_count != 2) return;
        const PassRecord r = record_at(m);
        if (!valid_class(r.class_no) || !in_range(r.subject_no, 1, subjects_in_use())) return;
        const int placed = lessons_placed(r);
        if (placed == 0) {
            pair_search(r, 1001, any_day(r));
        } else if (placed == 1) {
            const int first = first_lesson_day(r.class_no, r.subject_no);
            place_on_random_day(r, 1001, [&](int d) {
                return ws().class_days_used(r.class_no, r.subject_no, d) == 0 && (first < 0 || std::abs(d - first) >= 2);
            });
        } else {
            return;  // two or more placed: the record stays untaken
        }
        rec.has_sort = true;
    });
}

void cb_week46() {
    run_placement_pass(lessons_exactly(6), [](const PassRecord& r) {
        for (int d = 1; d <= std::min(4, ws().week_count); ++d) day_step(r, d, r.week_count);
        const DayTest one_that_day = [&](int d) { return ws().class_days_used(r.class_no, r.subject_no, d) == 1; };
        const int doubles = ws().class_double_used(r.class_no, r.subject_no);
        if (doubles == 1) {
            if (lacks(r.class_no, r.subject_no)) place_on_random_day(r, 1001, one_that_day);
        } else if (doubles == 0) {
            pair_search(r, 1001, one_that_day);
        }
    });
}

}  // namespace orv
