/*
 * Runs a pass over the teacher-subject records and gives day patterns their building blocks.
 * run_placement_pass hands each accepted record as a copy to the pass's callback, which reaches
 * the timetable through the day helpers. These draw a day, ask find_keshi for a plan and let anpai
 * write it. All progress lives in the shared working state, so success is read from the class_use
 * count rather than from a return value of anpai.
 */
#include "scheduling/passes/frame.h"

#include <algorithm>
#include <vector>

#include "core/edition.h"
#include "core/random.h"
#include "engine/engine.h"
#include "engine/moves.h"

namespace orv {

void run_placement_pass(const std::function<bool(int)>& accepts,
                        const std::function<void(const PassRecord&)>& place) {
    reseed_random();
    visit_records_in_random_order([&](int r) {
        th_data_rec& rec = ws().th_data(r);
        if (rec.has_sort || !accepts(rec.week_count)) return;
        // Marking comes before the range test, so a record with a class or subject number out of
        // range is used up too and no later pass meets it.
        rec.has_sort = true;
        const PassRecord pr = record_at(r);
        if (pr.class_no < 1 || pr.class_no > kMaxClasses || pr.subject_no < 1 || pr.subject_no > kMaxSubjects) return;
        place(pr);
    });
}

void visit_records_in_random_order(const std::function<void(int)>& visit) {
    const int n = std::clamp(ws().total_th_subject, 0, kMaxRecords);
    // Every record is drawn exactly once: draw among those not drawn yet until none is left.
    std::vector<int> left;
    left.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) left.push_back(i);
    while (!left.empty()) {
        // The draw counts from 1, hence the - 1. The last entry then fills the gap, which keeps
        // removal cheap: from {1, 2, 3, 4}, pick 1 visits record 2 and leaves {1, 4, 3}.
        const size_t pick = static_cast<size_t>(orv::rand(static_cast<int>(left.size())) - 1);
        const int r = left[pick];
        left[pick] = left.back();
        left.pop_back();
        visit(r);
    }
}

PassRecord record_at(int index) {
    const th_data_rec& rec = ws().th_data(index);
    return {index, rec.th_no, rec.subject_no, rec.class_count, rec.week_count, rec.classroom_no};
}

bool place_on_day(const PassRecord& r, int day) {
    if (day < 1 || day > ws().week_count || day > kMaxDays) return false;
    // The count is taken before the search, so the comparison below sees whatever anpai really
    // booked for this class and subject.
    const int before = ws().class_use(r.class_no, r.subject_no);
    QString plan = find_keshi(r.class_no, day, r.subject_no, r.th_no, r.classroom_no);
    anpai(r.class_no, day, plan, r.subject_no, r.th_no, r.classroom_no);
    return ws().class_use(r.class_no, r.subject_no) > before;
}

bool day_step(const PassRecord& r, int day, int limit, bool with_moves) {
    if (day < 1 || day > ws().week_count || day > kMaxDays) return false;
    if (ws().class_days_used(r.class_no, r.subject_no, day) != 0) return false;
    if (ws().class_use(r.class_no, r.subject_no) >= limit) return false;
    // The moves are tried only after the plain search placed nothing, so one call adds at most one
    // lesson through either way.
    return place_on_day(r, day) || (with_moves && place_by_moves(r, day, limit));
}

bool place_by_moves(const PassRecord& r, int day, int target) {
    if constexpr (!kLibraryEdition) {
        return false;
    } else {
        if (day < 1 || day > ws().week_count || day > kMaxDays) return false;
        if (ws().class_use(r.class_no, r.subject_no) >= target) return false;
        const Move one = last_adjust(r.class_no, day, r.subject_no);
        // A one-step move that is found but that diao_ke does not carry out ends the attempt; the
        // two-step search runs only when no one-step move exists.
        if (one.found()) return diao_ke(r.class_no, r.subject_no, day, one) == 1;
        const Move two = last_find(r.class_no, day, r.subject_no);
        return two.found() && second_diaoke(r.class_no, r.subject_no, day, two) == 1;
    }
}

int draw_day(const std::function<bool(int)>& qualifies) {
    int days[kMaxDays];
    int n = 0;
    // The kMaxDays bound keeps the fixed array from overflowing should the set have more days.
    for (int d = 1; d <= ws().week_count && d <= kMaxDays; ++d)
        if (qualifies(d)) days[n++] = d;
    if (n == 0) return 0;
    return days[orv::rand(n) - 1];
}

int draw_day_with_free_cell(int class_no) {
    return draw_day([class_no](int d) { return unsort(class_no, d) > 0; });
}

QString plan_for(const PassRecord& r, int day) {
    if (day < 1 || day > ws().week_count || day > kMaxDays) return QString();
    return find_keshi(r.class_no, day, r.subject_no, r.th_no, r.classroom_no);
}

void carry_out(const PassRecord& r, int day, const QString& plan) {
    if (plan.isEmpty() || day < 1 || day > ws().week_count || day > kMaxDays) return;
    anpai(r.class_no, day, plan, r.subject_no, r.th_no, r.classroom_no);
}

// The caller owns `tries`, so several loops can share one budget. Each failed try also rules out
// its day: with three open days, a loop ends after at most three tries, however large the budget.
bool try_loop(const PassRecord& r, int& tries, int budget) {
    // A search writes nothing and tries every way open to it, so a day whose search found nothing
    // finds nothing again within this loop: later tries draw among the other days.
    std::vector<int> failed;
    const auto open = [&](int d) {
        return unsort(r.class_no, d) > 0 && std::find(failed.begin(), failed.end(), d) == failed.end();
    };
    int day = 0;
    QString plan;
    do {
        day = draw_day(open);
        if (day == 0) return false;
        ++tries;
        plan = find_keshi(r.class_no, day, r.subject_no, r.th_no, r.classroom_no);
        if (plan.isEmpty()) failed.push_back(day);
    } while (plan.isEmpty() && tries <= budget);
    // The loop may also end here with an empty plan once the budget is spent; carry_out then does
    // nothing and the result is false.
    const int before = ws().class_use(r.class_no, r.subject_no);
    carry_out(r, day, plan);
    return ws().class_use(r.class_no, r.subject_no) > before;
}

void place_leftover(const PassRecord& r, int target, const std::function<bool(int)>& qualifies, bool with_moves) {
    // The number of rounds is fixed up front: target 5 with 3 placed gives two rounds, and a round
    // that places nothing is not repeated. A record already at or above the target gets none.
    const int left = target - ws().class_use(r.class_no, r.subject_no);
    for (int k = 1; k <= left; ++k) {
        const int day = draw_day([&](int d) { return unsort(r.class_no, d) > 0 && qualifies(d); });
        // Nothing changes when no day qualifies, so no later lesson of the record finds one either.
        if (day == 0) return;
        if (!place_on_day(r, day) && with_moves) place_by_moves(r, day, target);
    }
}

}  // namespace orv
