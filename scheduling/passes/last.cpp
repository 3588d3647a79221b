#include "scheduling/passes/last.h"

#include "scheduling/passes/lesson_moves.h"
#include "scheduling/passes/repair.h"

namespace orv {

// The stages make the two-cell moves of the leftover repair's last two sweeps once more, on what
// the repair left; they differ from those sweeps in the markers of stage 3 and in how a record's
// later attempts search in stage 2.

void last_stage_1(WorkLists& lists) { move_into_free_cells(lists, {}); }

void last_stage_2(WorkLists& lists) { move_for_missing_lessons(lists, LaterAttempts::full); }

void last_stage_3(WorkLists& lists) {
    move_into_free_cells(lists, MoveMarkers{.moved = QLatin1Char('1'), .placed = QLatin1Char('2')});
}

void cb_last() {
    WorkLists lists;
    last_stage_1(lists);
    last_stage_2(lists);
    last_stage_3(lists);
}

}  // namespace orv
