#include "scheduling/passes/week4.h"

#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "core/random.h"
#include "scheduling/passes/frame.h"
#include "scheduling/passes/week56_steps.h"

namespace orv {
namespace {

// Missing lessons of the 2- and 3-lesson passes go onto days without a lesson of the subject.
void place_leftover_apart(const PassRecord& r, int target) {
    place_leftover(r, target, [&](int d) { return ws().class_days_used(r.class_no, r.subject_no, d) == 0; });
}

bool fits_double(int c, int s, int t, int room, int limit, int d, int p, int q) {
    if (ws().class_use(c, s) + 2 > limit) return false;
    if (ws().class_days_used(c, s, d) != 0) return false;
    const bool has_teacher = real_teacher(t);
    for (int period : {p, q}) {
        if (ws().class_(d, period, c) != kFree) return false;
        if (has_teacher && (ws().th_using(t, d, period) || ws().disabled_teacher(t, d, period))) return false;
        if (!classroom_using(room, d, period)) return false;
        if (period_rule(s, period) == kForbidden) return false;
    }
    return true;
}

}  // namespace

void cb_week41() {
    run_placement_pass([](int n) { return n == 1; }, [](const PassRecord& r) {
        if (ws().class_use(r.class_no, r.subject_no) != 0) return;  // already in the week (fixed)
        int tries = 0;
        try_loop(r, tries, 100);
    });
}

void cb_week42() {
    // The pairs of days that are not neighbours in a 4-day week.
    static constexpr int kPairs[3][2] = {{1, 3}, {2, 4}, {1, 4}};
    run_placement_pass([](int n) { return n == 2; }, [](const PassRecord& r) {
        if (ws().class_use(r.class_no, r.subject_no) != 0) {
            place_leftover_apart(r, 2);
            return;
        }
        // Both days must have a plan in the same try; plans found only after 100 tries are not used.
        pattern_search(r, kPairs, 100);
    });
}

void cb_week43() {
    run_placement_pass([](int n) { return n == 3; }, [](const PassRecord& r) {
        if (ws().class_use(r.class_no, r.subject_no) != 0) {
            place_leftover_apart(r, 3);
            return;
        }
        // A rest day is drawn; the lessons go to the first three other days. The plans of the last
        // try are carried out even when the tries ran out: the days with a plan get their lesson.
        left_out_search(r, 3, 1001, any_day(r));
    });
}

void cb_week44() {
    run_placement_pass([](int n) { return n == 4; }, [](const PassRecord& r) {
        for (int d = 1; d <= 4; ++d) day_step(r, d, 4);
    });
}

void cb_week45() {
    int tries = 0;  // shared by every extra lesson of the pass
    run_placement_pass([](int n) { return n > 4; }, [&tries](const PassRecord& r) {
        for (int d = 1; d <= 4; ++d) day_step(r, d, r.week_count);
        // One extra lesson on a random day, while the class has no double lesson of the subject.
        if (ws().class_double_used(r.class_no, r.subject_no) != 0) return;
        try_loop(r, tries, 10000);
    });
}

void place_double_lessons() {
    const int days = ws().week_count;
    const int periods = ws().class_count;
    const bool shaped = days >= 1 && days <= kMaxDays && periods >= 2 && periods <= kMaxPeriods;
    for (int i = 1; i <= ws().total_th_subject && i <= kMaxRecords; ++i) {
        th_data_rec& rec = ws().th_data(i);
        rec.has_sort = true;
        const int c = rec.class_count, s = rec.subject_no, t = rec.th_no, room = rec.classroom_no;
        const int lessons = rec.week_count;
        // A day with a single period has no neighbouring periods: no double lessons then.
        if (!shaped || lessons <= days) continue;
        if (!valid_class(c) || !valid_subject(s)) continue;
        // The neighbour of the last period is the one before it, of any other the one after it.
        const auto neighbour = [periods](int p) { return p < periods ? p + 1 : p - 1; };
        for (int k = 1; k <= lessons - days; ++k) {
            // Draw among the (day, period) pairs where the double lesson fits.
            std::vector<std::pair<int, int>> fits;
            for (int d = 1; d <= days; ++d)
                for (int p = 1; p <= periods; ++p)
                    if (fits_double(c, s, t, room, lessons, d, p, neighbour(p))) fits.emplace_back(d, p);
            if (fits.empty()) break;  // nothing changed, so no later double lesson fits either
            const auto [d, p] = fits[static_cast<size_t>(orv::rand(static_cast<int>(fits.size())) - 1)];
            const int q = neighbour(p);
            anpai(c, d, QStringLiteral("1#%1").arg(p), s, t, room);
            anpai(c, d, QStringLiteral("1#%1").arg(q), s, t, room);
        }
    }
}

}  // namespace orv
