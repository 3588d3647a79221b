// The scheduling engine's operations on the active working state (engine/working_state.h):
// the cell queries, the room test, the slot search and the placement of a lesson.
#pragma once

#include <QString>

namespace orv {

// ---- Cell queries ----
// Subject text of a cell: the cell's text without its last character (the marker).
QString get_subjectname(int week_no, int keshi_no, int banji_no);
// Number of the subject in the cell, or subject_count + 1 when it holds no known subject.
int get_subjectno(int week_no, int keshi_no, int banji_no);

// The number of the subject a text names: the first subject whose name equals the text, else the
// first whose name without the blanks around it equals the text without them (names stored by
// other programs may carry blanks; the grid shows them trimmed). 0 for a text that is empty or
// blanks only, or that names no subject of the loaded set.
int subject_number(const QString& text);
// Free cells ("未安排") of the class on the day.
int unsort(int banji_no, int week_no);
// True when the class may take one more lesson of the subject on the day.
bool keshi_fix(int banji_no, int subject_no, int week_no);

// ---- Room test ----
// True when the special room may take one more class on that day and period. A room number
// outside 1..classroom_count is the class's own room and always available.
bool classroom_using(int classroom_no, int week_no, int keshi_no);

// ---- Slot search ----
// Placement plan for one lesson of one class on one day, or "" when none was found. Changes
// nothing; every plan it offers keeps every hard rule when carried out.
QString find_keshi(int class_no, int week_no, int subject_no, int th_no, int classroom_no);

// ---- Placement ----
// Carries out a plan of find_keshi for the new lesson. Always 1; an empty or malformed plan, a
// plan with a field outside the set, and a plan of cases 2-7 whose moves would lose, duplicate or
// misplace a lesson change nothing. Case 1 writes its cell whatever it holds.
int anpai(int class_no, int week_no, const QString& keshi_no, int subject_no, int th_no, int classroom_no);
// Books a lesson just written into its cell. Always 1.
int paike(int banji_no, int week_no, int keshi_no, int subject_no);

}  // namespace orv
