// Why a lesson stays unplaced: the single steps that would place one more lesson of a class and
// subject that still lacks lessons, as the working state stands now. These are the steps the
// leftover repair and the single-lesson adjustment take (a lesson straight into a free cell; a
// placed lesson of the class into a free cell of the class, the missing lesson into the cell it
// left), and the near misses that their tests refuse. For the tests and the leftover benchmark.
#pragma once

#include <string>

namespace orv::test {

// From best to worst; a step of an earlier kind is reported before any of a later one.
enum class StepKind {
    direct,          // a free cell of the class takes the lesson: teacher, period rule, room and day allow it
    move,            // a placed lesson, not fixed, may move into a free cell of its class and the missing
                     // lesson may take the cell it leaves; every test read as the arrays stand, as the
                     // two-cell sweeps and the adjustment stages read them
    same_day,        // such a move within one day, refused only because the moving lesson's day test
                     // still counts that very lesson on its day
    shared_teacher,  // refused only because the two lessons share their teacher, who is still booked in
                     // the cell the moving lesson leaves
    shared_room,     // refused only because the two share a special room that the moving lesson still
                     // fills in that cell
    refused,         // both teachers are free for a move, but a period rule, a room or a day's lesson
                     // limit refuses every such move
    none,            // no single step: only a chain of moves could place the lesson
};

const char* step_kind_name(StepKind kind);

struct SingleStep {
    StepKind kind = StepKind::none;
    std::string refusals;  // refused: the tests that refuse the closest move, joined by " + "
    std::string cells;     // the first step of its kind: the free cell, or "subject from->to"
};

// The best single step for one more lesson of the subject in the class. Free cells are tried by
// day and period, then the cells of placed lessons by day and period.
SingleStep best_single_step(int cls, int subject_no);

// A repair of the within-day exchange's kind exists: a free cell (d, p) of the class where the
// missing lesson's teacher is busy, on a day that may take the lesson, and another period q of that
// day, neither fixed nor without lessons, where the lesson may stand, q being free or holding a
// lesson that may stand at p.
bool within_day_repair(int cls, int subject_no);

}  // namespace orv::test
