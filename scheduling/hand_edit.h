// The teacher check of a hand edit of the class timetable grid (dw_kechengbiao) in the scheduling
// window. After a run the teacher-busy array th_using holds the run's lessons; a hand edit that
// replaces the subject of a week cell keeps it in step, and refuses a subject whose teacher is
// already busy at that day and period.
#pragma once

#include <QString>

namespace orv {

class DataStore;

inline const QString kConflictTitle = QStringLiteral("警告");
inline const QString kConflictText = QStringLiteral("你的选择将导致教师冲突,请重新选择!");

// itemchanged of the grid for the new text `data` of the cell at `row` and column number `col`,
// while the value shown in the cell is still the one before the edit. Only week cells class_1 ..
// class_N of the set's week (N = week_count * class_count) are judged; row r is class number r.
//
// The teacher of the new subject (data_class, a teacher of the set) must be free at the cell's day
// and period, unless the subject shown before has the same teacher. If not, the warning is shown
// and the answer is DataWindow::kRejectRestore: the cell keeps its value and th_using is
// unchanged. Otherwise the new subject's teacher becomes busy there and the teacher of the subject
// shown before becomes free (unless unavailable there), and the answer is DataWindow::kAccept. A text that names no subject
// of `subject`, and a subject without a teacher of the set, are neither tested nor booked.
int hand_edit_itemchanged(const DataStore& grid, int row, int col, const QString& data);

}  // namespace orv
