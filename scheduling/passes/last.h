// The single-lesson adjustment that ends a scheduling run, after the leftover repair. In three
// stages, each of which collects the free cells and the missing lessons afresh, it moves one placed
// lesson of a class into a free cell of that class so that a missing lesson of the class takes the
// cell the moved lesson left. Every move keeps every hard rule: the teacher, room, period rule and
// day tests hold for both lessons in their new cells, no fixed lesson moves, and the usage counts
// (teacher cells and lessons per day, room counts, lessons per class, subject and day, double
// lessons) follow both lessons. It draws no random numbers.
#pragma once

#include "scheduling/passes/worklists.h"

namespace orv {

// The whole adjustment: stages 1, 2 and 3 in this order.
void cb_last();

// The stages one by one; each starts by rebuilding `lists`.
// 1: free cell by free cell, the first lesson (by subject, then cell) that may move there for a
//    missing lesson of its class; both cells marked "3".
void last_stage_1(WorkLists& lists);
// 2: missing lesson by missing lesson, the first cell (by day and period) it may take whose lesson
//    may move to a free cell; both cells marked "3". A record lacking n lessons gets up to n/2
//    moves (rounded up), each found by a full search.
void last_stage_2(WorkLists& lists);
// 3: as stage 1, the moved lesson's new cell marked "1" and the placed lesson's cell "2".
void last_stage_3(WorkLists& lists);

}  // namespace orv
