#include "scheduling/passes/repair.h"

#include <algorithm>
#include <vector>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "scheduling/passes/lesson_moves.h"

namespace orv {
namespace {

int days() { return std::clamp(ws().week_count, 0, kMaxDays); }

bool is_free(int c, int d, int p) { return ws().class_(d, p, c) == kFree; }

// Which classes and subjects the run has a teacher-subject record for; the records do not change
// while the repair runs.
class RecordIndex {
public:
    RecordIndex() : has_(static_cast<size_t>(kMaxClasses * kMaxSubjects), false) {
        const int n = std::clamp(ws().total_th_subject, 0, kMaxRecords);
        for (int i = 1; i <= n; ++i) {
            const th_data_rec& r = ws().th_data(i);
            if (valid_class(r.class_count) && valid_subject(r.subject_no)) has_[slot(r.class_count, r.subject_no)] = true;
        }
    }
    bool has(int c, int s) const { return valid_class(c) && valid_subject(s) && has_[slot(c, s)]; }

private:
    static size_t slot(int c, int s) { return static_cast<size_t>((c - 1) * kMaxSubjects + (s - 1)); }
    std::vector<bool> has_;
};

// The record's teacher is busy in the free cell (d, p) of its class. Looks along day d for another
// period q where its lesson may stand: a free q takes the lesson directly; a placed lesson at q
// that may stand at p changes places with it. The first suitable q wins. True when a lesson was
// placed.
bool repair_within_day(const RecordIndex& records, unsort_subject& r, int d, int p) {
    const int c = r.banji_no;
    const int s = r.subject_no;
    for (int q = 1; q <= periods_per_day(); ++q) {
        const QString& x = ws().class_(d, q, c);
        if (x == kNoLesson || is_fixed(x)) continue;
        if (!lesson_fits(c, s, d, q)) continue;
        if (x == kFree) {
            --r.unsort_count;
            place_lesson(c, s, {d, q});
            return true;
        }
        const int s2 = get_subjectno(d, q, c);
        if (s2 < 1 || s2 > subjects_in_use() || !records.has(c, s2)) continue;
        if (!lesson_fits(c, s2, d, p)) continue;
        --r.unsort_count;
        move_aside(c, s, s2, {d, q}, {d, p});
        return true;
    }
    return false;
}

// Free cell (d, p) of class c in which the missing lesson's teacher is busy elsewhere, on a day
// that may take one more lesson of it: the case the exchange within the day deals with.
bool teacher_blocks_cell(const RecordIndex& records, const unsort_subject& r, int d, int p) {
    const int c = r.banji_no;
    const int s = r.subject_no;
    return r.unsort_count > 0 && keshi_fix(c, s, d) && teacher_busy(teacher_of(c, s), d, p) &&
           records.has(c, s);
}

// The placed lesson in (sd, sp) of class c may leave its cell for a missing lesson: it is neither
// fixed nor a no-lesson cell, and names a subject.
int movable_subject(int c, int sd, int sp) {
    const QString& x = ws().class_(sd, sp, c);
    if (x == kFree || x == kNoLesson || is_fixed(x)) return 0;
    const int s2 = get_subjectno(sd, sp, c);
    return s2 >= 1 && s2 <= subjects_in_use() ? s2 : 0;
}

// A lesson of the class's subject may join day d in the cell (d, p).
bool fits_on_day(int c, int s, int d, int p) { return keshi_fix(c, s, d) && lesson_fits(c, s, d, p); }

// One attempt for the missing lesson of `r`: the first cell of its class, by day and period, that
// the lesson may take and whose placed lesson may move to one of `targets` (tried in order) makes
// the move. With `first_only` the attempt looks at day 1, period 1 and the first target only.
// True when a lesson was placed.
bool move_one_aside(unsort_subject& r, const std::vector<Cell>& targets, bool first_only) {
    const int c = r.banji_no;
    const int s = r.subject_no;
    const int last_day = first_only ? std::min(days(), 1) : days();
    const int last_period = first_only ? std::min(periods_per_day(), 1) : periods_per_day();
    for (int sd = 1; sd <= last_day; ++sd) {
        if (!keshi_fix(c, s, sd)) continue;
        for (int sp = 1; sp <= last_period; ++sp) {
            const int s2 = lesson_fits(c, s, sd, sp) ? movable_subject(c, sd, sp) : 0;
            if (s2 == 0) continue;
            for (const Cell& target : targets) {
                if (is_free(c, target.day, target.period) && fits_on_day(c, s2, target.day, target.period)) {
                    --r.unsort_count;
                    move_aside(c, s, s2, {sd, sp}, target);
                    return true;
                }
                if (first_only) break;
            }
        }
    }
    return false;
}

}  // namespace

void repair_sweep_1(WorkLists& lists) {
    lists.collect();
    for (const unsort_keshi& e : lists.free_cells) {
        for (unsort_subject& r : lists.unplaced_of(e.banji_no)) {
            if (r.unsort_count < 1 || !fits_on_day(r.banji_no, r.subject_no, e.week_no, e.keshi_no)) continue;
            --r.unsort_count;
            place_lesson(r.banji_no, r.subject_no, {e.week_no, e.keshi_no});
            break;
        }
    }
}

void repair_sweep_2(WorkLists& lists) {
    lists.collect();
    for (unsort_subject& r : lists.unplaced) {
        const int c = r.banji_no;
        const int s = r.subject_no;
        // One lesson per attempt; the bound is the shrinking count of missing lessons.
        for (int i = 1; i <= r.unsort_count; ++i) {
            if (ws().class_use(c, s) >= ws().class_subject(c, s)) continue;
            for (const unsort_keshi& e : lists.free_cells_of(c)) {
                if (!is_free(c, e.week_no, e.keshi_no) || !fits_on_day(c, s, e.week_no, e.keshi_no)) continue;
                --r.unsort_count;
                place_lesson(c, s, {e.week_no, e.keshi_no});
                break;
            }
        }
    }
}

void repair_sweep_3(WorkLists& lists) {
    lists.collect();
    const RecordIndex records;
    for (const unsort_keshi& e : lists.free_cells) {
        if (!is_free(e.banji_no, e.week_no, e.keshi_no)) continue;
        for (unsort_subject& r : lists.unplaced_of(e.banji_no)) {
            if (!teacher_blocks_cell(records, r, e.week_no, e.keshi_no)) continue;
            if (repair_within_day(records, r, e.week_no, e.keshi_no)) break;
        }
    }
}

void repair_sweep_4(WorkLists& lists) {
    lists.collect();
    const RecordIndex records;
    for (unsort_subject& r : lists.unplaced) {
        for (int i = 1; i <= r.unsort_count; ++i) {
            for (const unsort_keshi& e : lists.free_cells_of(r.banji_no)) {
                if (!is_free(r.banji_no, e.week_no, e.keshi_no)) continue;
                if (!teacher_blocks_cell(records, r, e.week_no, e.keshi_no)) continue;
                repair_within_day(records, r, e.week_no, e.keshi_no);
            }
        }
    }
}

void move_into_free_cells(WorkLists& lists, MoveMarkers markers) {
    lists.collect();
    for (const unsort_keshi& e : lists.free_cells) {
        const int c = e.banji_no;
        const Cell target{e.week_no, e.keshi_no};
        if (!is_free(c, target.day, target.period)) continue;
        bool moved = false;
        // The lesson to move: by subject number, then by day and period of its cell.
        for (int s2 = 1; s2 <= subjects_in_use() && !moved; ++s2) {
            if (ws().class_subject(c, s2) < 1 || ws().class_use(c, s2) < 1) continue;
            if (!fits_on_day(c, s2, target.day, target.period)) continue;
            for (int sd = 1; sd <= days() && !moved; ++sd) {
                if (ws().class_days_used(c, s2, sd) < 1) continue;
                for (int sp = 1; sp <= periods_per_day() && !moved; ++sp) {
                    const QString& x = ws().class_(sd, sp, c);
                    if (x == kFree || x == kNoLesson || is_fixed(x)) continue;
                    if (get_subjectname(sd, sp, c) != ws().subject(s2)) continue;
                    // The missing lesson that takes the cell the moved lesson leaves.
                    for (unsort_subject& r : lists.unplaced_of(c)) {
                        if (r.unsort_count < 1 || !fits_on_day(c, r.subject_no, sd, sp)) continue;
                        --r.unsort_count;
                        move_aside(c, r.subject_no, s2, {sd, sp}, target, markers);
                        moved = true;
                        break;
                    }
                }
            }
        }
    }
}

void move_for_missing_lessons(WorkLists& lists, LaterAttempts later) {
    lists.collect();
    // A displaced lesson may go to any cell (day, period) that was free in some class when the
    // list was built, tried in the order those cells first appear in the list.
    std::vector<Cell> targets;
    {
        std::vector<bool> seen(static_cast<size_t>((kMaxDays + 1) * (kMaxPeriods + 1)), false);
        for (const unsort_keshi& e : lists.free_cells) {
            const size_t k = static_cast<size_t>(e.week_no * (kMaxPeriods + 1) + e.keshi_no);
            if (seen[k]) continue;
            seen[k] = true;
            targets.push_back({e.week_no, e.keshi_no});
        }
    }
    for (unsort_subject& r : lists.unplaced) {
        bool moved = false;
        for (int i = 1; i <= r.unsort_count; ++i)
            if (move_one_aside(r, targets, moved && later == LaterAttempts::narrowed)) moved = true;
    }
}

void repair_sweep_5(WorkLists& lists) { move_into_free_cells(lists, {}); }

void repair_sweep_6(WorkLists& lists) { move_for_missing_lessons(lists, LaterAttempts::narrowed); }

void cb_unsortkeshi() {
    WorkLists lists;
    repair_sweep_1(lists);
    repair_sweep_2(lists);
    repair_sweep_3(lists);
    repair_sweep_4(lists);
    repair_sweep_5(lists);
    repair_sweep_6(lists);
}

}  // namespace orv
