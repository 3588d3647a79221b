/*
 * Tests whether a lesson may stand in a cell and keeps the usage counts in step with every cell
 * written. Placing, removing and moving all go through the same small booking helpers for teacher,
 * room and day. The tests read the very arrays these helpers update, so a booking left out would
 * mislead the next test.
 */
#include "scheduling/passes/lesson_moves.h"

#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace orv {
namespace {

// A teacher's cell is busy while the teacher teaches there or is not available there.
void book_teacher(int t, Cell at, bool teaches) {
    if (!real_teacher(t)) return;
    // Recomputed rather than cleared, so a cell where the teacher is unavailable stays busy after
    // a lesson leaves it.
    ws().th_using(t, at.day, at.period) = teaches || ws().disabled_teacher(t, at.day, at.period);
    ws().th_used(t, at.day) += teaches ? 1 : -1;
}

void book_room(int m, Cell at, int delta) {
    if (real_room(m)) ws().classroom_used(m, at.day, at.period) += delta;
}

void add_day_lesson(int c, int s, int d) {
    int& today = ws().class_days_used(c, s, d);
    today += 1;
    // Only the step from one to two lessons counts as a double; a third changes nothing. Removal
    // mirrors this by testing before it subtracts: going from 3 to 2 keeps the double, 2 to 1
    // drops it.
    if (today == 2) ws().class_double_used(c, s) += 1;
}

void remove_day_lesson(int c, int s, int d) {
    int& today = ws().class_days_used(c, s, d);
    if (today == 2) ws().class_double_used(c, s) -= 1;
    today -= 1;
}

QString lesson_text(int s, QChar marker = kRepairMarker) { return ws().subject(s) + marker; }

}  // namespace

int teacher_of(int banji_no, int subject_no) { return ws().data_class(banji_no, subject_no).th_no; }
int room_of(int banji_no, int subject_no) { return ws().data_class(banji_no, subject_no).classroom_no; }

bool teacher_busy(int th_no, int week_no, int keshi_no) {
    return real_teacher(th_no) && ws().th_using(th_no, week_no, keshi_no);
}

Misfit lesson_misfit(int banji_no, int subject_no, int week_no, int keshi_no) {
    const int t = teacher_of(banji_no, subject_no);
    // Unavailability is tested on its own as well, so the answer does not depend on th_using
    // already including it.
    if (real_teacher(t) && (ws().th_using(t, week_no, keshi_no) || ws().disabled_teacher(t, week_no, keshi_no)))
        return Misfit::Teacher;
    if (period_rule(subject_no, keshi_no) == kForbidden) return Misfit::Period;
    if (!classroom_using(room_of(banji_no, subject_no), week_no, keshi_no)) return Misfit::Room;
    return Misfit::None;
}

void place_lesson(int c, int s, Cell at, QChar marker) {
    ws().class_(at.day, at.period, c) = lesson_text(s, marker);
    book_teacher(teacher_of(c, s), at, true);
    book_room(room_of(c, s), at, +1);
    ws().class_use(c, s) += 1;
    add_day_lesson(c, s, at.day);
}

void remove_lesson(int c, int s, Cell at) {
    ws().class_(at.day, at.period, c) = kFree;
    book_teacher(teacher_of(c, s), at, false);
    book_room(room_of(c, s), at, -1);
    ws().class_use(c, s) -= 1;
    remove_day_lesson(c, s, at.day);
}

void move_aside(int c, int missing, int moved, Cell occupied, Cell target, MoveMarkers markers) {
    ws().class_(target.day, target.period, c) = lesson_text(moved, markers.moved);
    ws().class_(occupied.day, occupied.period, c) = lesson_text(missing, markers.placed);

    const int t2 = teacher_of(c, moved);
    book_teacher(t2, target, true);
    book_teacher(t2, occupied, false);
    const int m2 = room_of(c, moved);
    book_room(m2, target, +1);
    book_room(m2, occupied, -1);
    // On the same day the moved lesson's day count stays as it is. Its weekly count needs no
    // change in either case, since the lesson is still placed.
    if (target.day != occupied.day) {
        remove_day_lesson(c, moved, occupied.day);
        add_day_lesson(c, moved, target.day);
    }

    // This must follow the release of the moved lesson: when both lessons have the same teacher,
    // releasing last would mark the teacher free in a cell where the missing lesson now stands.
    book_teacher(teacher_of(c, missing), occupied, true);
    book_room(room_of(c, missing), occupied, +1);
    ws().class_use(c, missing) += 1;
    add_day_lesson(c, missing, occupied.day);
}

}  // namespace orv
