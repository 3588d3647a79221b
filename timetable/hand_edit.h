// The check of a hand edit of the class timetable grid (dw_kechengbiao) in the scheduling window.
// Once a set is loaded the working timetable class_ and its usage counts hold the lessons the grid
// shows (the stored timetable, then the run's lessons); a hand
// edit that changes the subject of a week cell is carried into them as the removal of the lesson
// that stood there and the placement of the chosen one, and an edit that would break a hard rule
// is refused.
#pragma once

#include <QString>
#include <vector>

namespace orv {

class DataStore;

inline const QString kConflictTitle = QStringLiteral("警告");
inline const QString kConflictText = QStringLiteral("你的选择将导致教师冲突,请重新选择!");
// The other refusals, under the same title.
inline const QString kForbiddenPeriodText = QStringLiteral("该时段禁止安排此课程,请重新选择!");
inline const QString kNoLessonCellText = QStringLiteral("该班级在此时段不安排课程!");
inline const QString kFixedLessonText = QStringLiteral("固定课程不能修改!");
inline const QString kRoomUnusableText = QStringLiteral("专用教室已满或不可用,请重新选择!");
inline const QString kPlanFullText = QStringLiteral("该课程的课时已排满,请重新选择!");

// Whether an edit or a booking holds a class's lessons of a subject to the weekly count its plan
// gives. The scheduling window keeps to the plan; the lesson change departs from it on purpose
// (one subject of the day replaced by another), so it checks teachers, rooms, periods and fixed
// lessons only.
enum class WeeklyCounts { Checked, Ignored };

// itemchanged of the grid for the new text `data` of the cell at `row` and column number `col`,
// while the value shown in the cell is still the one before the edit. Only week cells class_1 ..
// class_N of the set's week (N = week_count * class_count) of rows 1 .. ban_shu are judged; row r
// is class number r, and the working cell class_(day, period, r) holds the lesson shown.
//
// Refused, with a warning, and answered DataWindow::kRejectRestore (the cell keeps its value and
// the working state is unchanged) is any change of a fixed lesson ("*") or of a cell where the
// class has no lesson ("不安排"), and a subject that could not stand in the cell once the lesson
// there is gone: its teacher busy or unavailable, its period forbidden, its special room full or
// unavailable, or (with the weekly counts checked) its lessons for the class all placed already. A text that names no subject is
// the blank: it removes the lesson. An accepted edit is answered DataWindow::kAccept; the lesson
// shown before leaves the cell (which becomes "未安排") and the chosen subject enters it with the
// marker "1", each unbooked and booked in every usage count. Lessons without a teacher of the set
// book no teacher.
int hand_edit_itemchanged(const DataStore& grid, int row, int col, const QString& data);
// The same for a grid whose rows are not in class order: row `row` shows class number `cls`.
int hand_edit_itemchanged(const DataStore& grid, int row, int cls, int col, const QString& data,
                          WeeklyCounts counts = WeeklyCounts::Checked);

// Books the timetable the grid shows (the stored one a load brought) into the working timetable
// and its usage counts, so that hand edits are checked against it before a run too; row r is
// class number r. Cells the set's inputs decide (a fixed lesson, no lesson for the class) keep
// what the inputs put there. A shown lesson that could not stand where it is, given the lessons
// booked before it (its teacher or room taken or unavailable, its period forbidden, its plan
// full, when the weekly counts are checked), stays in the grid but is not booked. Returns the number of lessons booked.
int book_shown_timetable(const DataStore& grid);
// The same for a grid whose rows are not in class order: row r shows class number
// class_of_row[r - 1] (0: a row of no class of the set, which books nothing).
int book_shown_timetable(const DataStore& grid, const std::vector<int>& class_of_row,
                         WeeklyCounts counts = WeeklyCounts::Checked);

// Takes every lesson but the fixed ones out of the working timetable, unbooking each: what is
// left are the set's inputs, from which a run starts.
void take_out_unfixed_lessons();

}  // namespace orv
