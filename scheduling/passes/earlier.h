// The earlier placement passes that the scheduling window still carries as hidden buttons and the
// program's run does not fire: single lessons placed with one- and two-step moves (" 2_1"), single
// lessons through the slot search (" 3_1"), two lessons a week on drawn days ("3_2") and six lessons
// in a four-day week ("4_6").
#pragma once

#include <QChar>
#include <functional>

#include "engine/moves.h"

namespace orv {

// Records of one lesson a week whose class has none of the subject: place_single_lesson. Records
// are drawn 100 times their number, at random; each drawn one-lesson record is marked taken, placed
// or not. In the library edition the records are its window records, each placing its classes
// from the last listed to the first.
void cb_week21();
// Records of one lesson a week, in random order, each placed through the slot search on a drawn
// day with a free cell of the class (up to 101 tries); the same pass as the 4-day week's. (The
// library edition's earlier window carries cb_week21 under this button.)
void cb_week31();
// Records of two lessons a week, in random order: with none placed, both lessons on two different
// drawn days (up to 1001 tries; the plans of the last try are carried out); with one placed, the
// other on a day at least two days away from it and without a lesson of the subject.
// In the library edition: its window records of two lessons a week, drawn as cb_week21 draws them;
// every class of a drawn record that has no lesson of the subject gets place_two_apart.
void cb_week32();
// Records of six lessons a week: one lesson on each of days 1..4 that has none of the subject,
// then the second lessons on days holding exactly one: two on two days when no day holds two yet,
// one when one day does.
void cb_week46();

// Gathers the library edition's window records (EarlierRecords) from the plan of classes 1..classes:
// going through the teachers, the subjects and the grades, a class with lessons of the subject whose
// teacher is the teacher joins the record begun last for that teacher, subject and grade while that
// record has the same lessons per week and fewer than 30 classes; otherwise it begins a new record.
// `teacher(c, s)` is the teacher number of class c's subject s (the number that stands for none
// included, so that those lessons are scheduled too), `grade(c)` the number of the class's grade.
void gather_window_records(int classes, const std::function<int(int c, int s)>& teacher,
                           const std::function<int(int c)>& grade);

// Where one lesson of class c and subject s can go on a day: a free period as it stands (preferred
// periods first, then allowed ones), else a one-step move, else a two-step move.
struct Spot {
    int period = 0;  // a free period; 0 when the lesson needs a move (or nothing was found)
    Move move;
    bool found() const { return period > 0 || move.found(); }
};
Spot find_spot(int c, int s, int day);

// One lesson of the subject for a class that has none: a drawn day's spot (find_spot), up to 501
// days drawn among those with a free cell of the class; marker "1".
void place_single_lesson(int c, int s);
// Two lessons of the subject for a class that has none, on two days exactly two apart, each with a
// free cell of the class: up to 1001 pairs drawn, both spots looked for before either lesson is
// written; the lessons of the last pair that found somewhere to go are written, marker "2".
void place_two_apart(int c, int s);

// Writes the lesson where the spot says: into the free period with `marker`, or by the move.
// True when the lesson was placed.
bool take_spot(int c, int s, int day, const Spot& spot, QChar marker);

}  // namespace orv
