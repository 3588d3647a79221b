#include "scheduling/passes/repair.h"

#include <algorithm>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "scheduling/passes/lesson_moves.h"

namespace orv {
namespace {

int days() { return std::clamp(week_count, 0, kMaxDays); }

bool is_free(int c, int d, int p) { return class_(d, p, c) == kFree; }

// True when the run has a teacher-subject record for the class and subject.
bool has_record(int c, int s) {
    const int n = std::clamp(total_th_subject, 0, kMaxRecords);
    for (int i = 1; i <= n; ++i) {
        const th_data_rec& r = th_data(i);
        if (r.subject_no == s && r.class_count == c) return true;
    }
    return false;
}

// The record's teacher is busy in the free cell (d, p) of its class. Looks along day d for another
// period q where its lesson may stand: a free q takes the lesson directly; a placed lesson at q
// that may stand at p changes places with it. The first suitable q wins. True when a lesson was
// placed.
bool repair_within_day(unsort_subject& r, int d, int p) {
    const int c = r.banji_no;
    const int s = r.subject_no;
    for (int q = 1; q <= periods_per_day(); ++q) {
        const QString& x = class_(d, q, c);
        if (x == kNoLesson || is_fixed(x)) continue;
        if (!lesson_fits(c, s, d, q)) continue;
        if (x == kFree) {
            --r.unsort_count;
            place_lesson(c, s, {d, q});
            return true;
        }
        const int s2 = get_subjectno(d, q, c);
        if (s2 < 1 || s2 > subjects_in_use() || !has_record(c, s2)) continue;
        if (!lesson_fits(c, s2, d, p)) continue;
        --r.unsort_count;
        move_aside(c, s, s2, {d, q}, {d, p});
        return true;
    }
    return false;
}

// Free cell (d, p) of class c in which the missing lesson's teacher is busy elsewhere, on a day
// that may take one more lesson of it: the case the exchange within the day deals with.
bool teacher_blocks_cell(const unsort_subject& r, int d, int p) {
    const int c = r.banji_no;
    const int s = r.subject_no;
    return r.unsort_count > 0 && keshi_fix(c, s, d) && teacher_busy(teacher_of(c, s), d, p) &&
           has_record(c, s);
}

// The placed lesson in (sd, sp) of class c may leave its cell for a missing lesson: it is neither
// fixed nor a no-lesson cell, and names a subject.
int movable_subject(int c, int sd, int sp) {
    const QString& x = class_(sd, sp, c);
    if (x == kFree || x == kNoLesson || is_fixed(x)) return 0;
    const int s2 = get_subjectno(sd, sp, c);
    return s2 >= 1 && s2 <= subjects_in_use() ? s2 : 0;
}

// A lesson of the class's subject may join day d in the cell (d, p).
bool fits_on_day(int c, int s, int d, int p) { return keshi_fix(c, s, d) && lesson_fits(c, s, d, p); }

}  // namespace

void repair_sweep_1(WorkLists& lists) {
    lists.collect();
    for (const unsort_keshi& e : lists.free_cells) {
        const int c = e.banji_no;
        for (unsort_subject& r : lists.unplaced) {
            if (r.banji_no != c || r.unsort_count < 1) continue;
            if (!fits_on_day(c, r.subject_no, e.week_no, e.keshi_no)) continue;
            --r.unsort_count;
            place_lesson(c, r.subject_no, {e.week_no, e.keshi_no});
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
            if (class_use(c, s) >= class_subject(c, s)) continue;
            for (const unsort_keshi& e : lists.free_cells) {
                if (e.banji_no != c || !is_free(c, e.week_no, e.keshi_no)) continue;
                if (!fits_on_day(c, s, e.week_no, e.keshi_no)) continue;
                --r.unsort_count;
                place_lesson(c, s, {e.week_no, e.keshi_no});
                break;
            }
        }
    }
}

void repair_sweep_3(WorkLists& lists) {
    lists.collect();
    for (const unsort_keshi& e : lists.free_cells) {
        const int c = e.banji_no;
        if (!is_free(c, e.week_no, e.keshi_no)) continue;
        for (unsort_subject& r : lists.unplaced) {
            if (r.banji_no != c || !teacher_blocks_cell(r, e.week_no, e.keshi_no)) continue;
            if (repair_within_day(r, e.week_no, e.keshi_no)) break;
        }
    }
}

void repair_sweep_4(WorkLists& lists) {
    lists.collect();
    for (unsort_subject& r : lists.unplaced) {
        const int c = r.banji_no;
        for (int i = 1; i <= r.unsort_count; ++i) {
            for (const unsort_keshi& e : lists.free_cells) {
                if (e.banji_no != c || !is_free(c, e.week_no, e.keshi_no)) continue;
                if (!teacher_blocks_cell(r, e.week_no, e.keshi_no)) continue;
                repair_within_day(r, e.week_no, e.keshi_no);
            }
        }
    }
}

void repair_sweep_5(WorkLists& lists) {
    lists.collect();
    for (const unsort_keshi& e : lists.free_cells) {
        const int c = e.banji_no;
        const Cell target{e.week_no, e.keshi_no};
        if (!is_free(c, target.day, target.period)) continue;
        bool moved = false;
        // The lesson to move: by subject number, then by day and period of its cell.
        for (int s2 = 1; s2 <= subjects_in_use() && !moved; ++s2) {
            if (class_subject(c, s2) < 1 || class_use(c, s2) < 1) continue;
            if (!fits_on_day(c, s2, target.day, target.period)) continue;
            for (int sd = 1; sd <= days() && !moved; ++sd) {
                if (class_days_used(c, s2, sd) < 1) continue;
                for (int sp = 1; sp <= periods_per_day() && !moved; ++sp) {
                    const QString& x = class_(sd, sp, c);
                    if (x == kFree || x == kNoLesson || is_fixed(x)) continue;
                    if (get_subjectname(sd, sp, c) != subject(s2)) continue;
                    // The missing lesson that takes the cell the moved lesson leaves.
                    for (unsort_subject& r : lists.unplaced) {
                        if (r.banji_no != c || r.unsort_count < 1) continue;
                        if (!fits_on_day(c, r.subject_no, sd, sp)) continue;
                        --r.unsort_count;
                        move_aside(c, r.subject_no, s2, {sd, sp}, target);
                        moved = true;
                        break;
                    }
                }
            }
        }
    }
}

void repair_sweep_6(WorkLists& lists) {
    lists.collect();
    for (unsort_subject& r : lists.unplaced) {
        const int c = r.banji_no;
        const int s = r.subject_no;
        // Set by the record's first move and kept for its later attempts, which therefore look
        // only at the first day, period and free-cell entry.
        bool moved = false;
        for (int i = 1; i <= r.unsort_count; ++i) {
            for (int sd = 1; sd <= days(); ++sd) {
                if (keshi_fix(c, s, sd)) {
                    for (int sp = 1; sp <= periods_per_day(); ++sp) {
                        const int s2 = lesson_fits(c, s, sd, sp) ? movable_subject(c, sd, sp) : 0;
                        if (s2 != 0) {
                            for (const unsort_keshi& e : lists.free_cells) {
                                const Cell target{e.week_no, e.keshi_no};
                                if (is_free(c, target.day, target.period) &&
                                    fits_on_day(c, s2, target.day, target.period)) {
                                    --r.unsort_count;
                                    move_aside(c, s, s2, {sd, sp}, target);
                                    moved = true;
                                }
                                if (moved) break;
                            }
                        }
                        if (moved) break;
                    }
                }
                if (moved) break;
            }
        }
    }
}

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
