#include "scheduling/passes/week5_high.h"

#include "core/edition.h"
#include "engine/engine.h"
#include "scheduling/passes/frame.h"

namespace orv {
namespace {

// Two sweeps over days 1 to 5 while the class has fewer than `limit` lessons of the subject: the
// first gives each day without the subject one lesson, the second gives each day with fewer than
// two lessons of it one more.
void two_sweeps(const PassRecord& r, int limit) {
    for (int d = 1; d <= 5; ++d) day_step(r, d, limit);
    for (int d = 1; d <= 5; ++d) {
        if (d > ws().week_count) break;
        if (ws().class_days_used(r.class_no, r.subject_no, d) < 2 && ws().class_use(r.class_no, r.subject_no) < limit)
            place_on_day(r, d);
    }
}

// 7, 8 or 9 lessons a week: one lesson on each day, then the rest on days holding one lesson of
// the subject at most, so that no day gets a third. The library's passes take up a lesson the
// slot search could not place with the move searches: the 7-lesson pass in the sweep and the
// leftover phase, the 8-lesson pass in the leftover phase.
template <int N>
void spread_over_week() {
    constexpr bool kMovesInSweep = kLibraryEdition && N == 7;
    constexpr bool kMovesInLeftover = kLibraryEdition && (N == 7 || N == 8);
    run_placement_pass([](int n) { return n == N; }, [](const PassRecord& r) {
        for (int d = 1; d <= 5; ++d) day_step(r, d, N, kMovesInSweep);
        place_leftover(
            r, N, [&](int d) { return ws().class_days_used(r.class_no, r.subject_no, d) <= 1; }, kMovesInLeftover);
    });
}

}  // namespace

void cb_5other() {
    run_placement_pass([](int n) { return n > 10; }, [](const PassRecord& r) {
        two_sweeps(r, 10);
        // The rest goes onto days holding at most two lessons of the subject (three at most after).
        place_leftover(r, r.week_count,
                       [&](int d) { return ws().class_days_used(r.class_no, r.subject_no, d) <= 2; });
    });
}

void cb_week510() {
    run_placement_pass([](int n) { return n == 10; }, [](const PassRecord& r) {
        two_sweeps(r, 10);
        // Lessons still missing go where the class may take one more lesson of the subject.
        place_leftover(r, 10, [&](int d) { return keshi_fix(r.class_no, r.subject_no, d); });
    });
}

void cb_week59() { spread_over_week<9>(); }
void cb_week58() { spread_over_week<8>(); }
void cb_week57() { spread_over_week<7>(); }

}  // namespace orv
