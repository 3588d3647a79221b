// The leftover repair that a scheduling run fires after its placement passes: six sweeps, each of
// which collects the free cells and the missing lessons afresh and then places missing lessons
// into free cells of their own class, directly or by moving one placed lesson of the class.
// It draws no random numbers and moves no fixed lesson.
#pragma once

#include "scheduling/passes/lesson_moves.h"
#include "scheduling/passes/worklists.h"

namespace orv {

// The whole repair: sweeps 1 to 6 in this order.
void cb_unsortkeshi();

// The sweeps one by one; each starts by rebuilding `lists`.
// 1: each free cell takes the first missing lesson of its class that fits there.
void repair_sweep_1(WorkLists& lists);
// 2: each missing lesson takes the first free cell of its class that fits it.
void repair_sweep_2(WorkLists& lists);
// 3: a free cell in which a missing lesson's teacher is busy: the lesson goes to another period of
//    that day, and the lesson there, if any, moves into the free cell. Free cell by free cell.
void repair_sweep_3(WorkLists& lists);
// 4: the same exchange within the day, missing lesson by missing lesson.
void repair_sweep_4(WorkLists& lists);
// 5: a placed lesson of the class moves into the free cell and a missing lesson takes the cell it
//    left. Free cell by free cell.
void repair_sweep_5(WorkLists& lists);
// 6: the same two-cell move, missing lesson by missing lesson; a record's attempts after its first
//    move are narrowed (see LaterAttempts).
void repair_sweep_6(WorkLists& lists);

// The two-cell moves of sweeps 5 and 6, which the single-lesson adjustment makes too.
// Free cell by free cell, as sweep 5; the two cells of a move get `markers`.
void move_into_free_cells(WorkLists& lists, MoveMarkers markers);
// Missing lesson by missing lesson, as sweep 6: a record lacking n lessons makes up to n/2
// attempts (rounded up), each placing at most one lesson. Its attempts after its first move:
enum class LaterAttempts {
    narrowed,  // look only at day 1, period 1 and the first target cell
    full,      // search as the first attempt did
};
void move_for_missing_lessons(WorkLists& lists, LaterAttempts later);

}  // namespace orv
