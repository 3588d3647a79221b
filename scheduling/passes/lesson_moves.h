// The tests and bookings that the repair passes make cell by cell: whether a lesson may stand in a
// cell, placing a missing lesson into a free cell, and moving a placed lesson of a class aside so
// that a missing lesson takes its cell. Every booking keeps the usage arrays describing the
// timetable: teacher cells and lessons per day, room counts, lessons per class and subject, per
// day, and double lessons.
#pragma once

#include <QString>

namespace orv {

// The marker a repair pass writes after the subject's name in every cell it fills.
inline constexpr QChar kRepairMarker = QLatin1Char('3');

struct Cell {
    int day = 0;
    int period = 0;
};

// Teacher and room of a class and subject. A teacher number outside 1..teach_count means no
// teacher; a room number outside 1..classroom_count means the class's own room.
int teacher_of(int banji_no, int subject_no);
int room_of(int banji_no, int subject_no);

// True when the teacher of the set teaches in that cell; no teacher is never busy.
bool teacher_busy(int th_no, int week_no, int keshi_no);

// Why a lesson of the class's subject may not stand in a cell: its teacher is busy or unavailable
// there, the subject's period rule forbids the period, or its special room is full or unavailable.
enum class Misfit { None, Teacher, Period, Room };

// The first reason, in the order above, that keeps the lesson out of the cell; Misfit::None when
// it may stand there. The cell's own content, the plan and the day counts are the caller's tests.
Misfit lesson_misfit(int banji_no, int subject_no, int week_no, int keshi_no);
inline bool lesson_fits(int banji_no, int subject_no, int week_no, int keshi_no) {
    return lesson_misfit(banji_no, subject_no, week_no, keshi_no) == Misfit::None;
}

// Writes one more lesson of the subject into the free cell of the class, after the subject's name
// with the given marker, and books it.
void place_lesson(int banji_no, int subject_no, Cell at, QChar marker = kRepairMarker);

// Takes the lesson of the subject out of its cell, which becomes free, and unbooks it: the teacher's
// cell stays busy only where the teacher is unavailable.
void remove_lesson(int banji_no, int subject_no, Cell at);

// The markers the two cells of a move get: the moved lesson's new cell and the cell the missing
// lesson takes.
struct MoveMarkers {
    QChar moved = kRepairMarker;
    QChar placed = kRepairMarker;
};

// The placed lesson of `moved` leaves `occupied` for the free cell `target` (on the same day or
// another), and one more lesson of `missing` takes `occupied`. Both cells get the repair marker
// unless the caller names others.
void move_aside(int banji_no, int missing, int moved, Cell occupied, Cell target, MoveMarkers markers = {});

}  // namespace orv
