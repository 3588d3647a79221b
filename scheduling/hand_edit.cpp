#include "scheduling/hand_edit.h"

#include "app/globals.h"
#include "runtime/datawindow.h"
#include "runtime/prompter.h"

namespace orv {

namespace {

// Week cell number of a column named class_k, 0 for any other column.
int week_cell_of(const QString& column) {
    const QString prefix = QStringLiteral("class_");
    if (!column.startsWith(prefix)) return 0;
    bool ok = false;
    const int k = column.mid(prefix.size()).toInt(&ok);
    return ok ? k : 0;
}

// First subject number whose name equals the text, 0 when none does.
int subject_of(const QString& text) {
    if (text.isEmpty()) return 0;
    for (int s = 1; s <= subject_count && s <= kMaxSubjects; ++s)
        if (subject(s) == text) return s;
    return 0;
}

// Teacher of the set who teaches the subject in the class, 0 for none.
int teacher_of(int cls, int subject_no) {
    if (subject_no == 0) return 0;
    const int t = data_class(cls, subject_no).th_no;
    return t >= 1 && t <= teach_count && t <= kMaxTeachers ? t : 0;
}

}  // namespace

int hand_edit_itemchanged(const DataStore& grid, int row, int col, const QString& data) {
    if (class_count < 1 || class_count > kMaxPeriods || week_count < 1 || week_count > kMaxDays)
        return DataWindow::kAccept;
    const int k = week_cell_of(grid.columnname(col));
    if (k < 1 || k > week_count * class_count || k > kMaxWeekCells) return DataWindow::kAccept;
    if (row < 1 || row > grid.rowcount() || row > kMaxClasses) return DataWindow::kAccept;

    const QString shown = grid.getitemstring(row, col);
    if (shown == data) return DataWindow::kAccept;
    const int day = cell_day(k, class_count);
    const int period = cell_period(k, class_count);
    const int chosen = teacher_of(row, subject_of(data));
    const int released = teacher_of(row, subject_of(shown));
    if (chosen == released) return DataWindow::kAccept;  // the same teacher keeps the cell

    if (chosen != 0 && th_using(chosen, day, period)) {
        messagebox(kConflictTitle, kConflictText, Icon::Exclamation);
        return DataWindow::kRejectRestore;
    }
    if (chosen != 0) th_using(chosen, day, period) = true;
    // A teacher who is not available there stays marked as the loading marked him.
    if (released != 0) th_using(released, day, period) = disabled_teacher(released, day, period);
    return DataWindow::kAccept;
}

}  // namespace orv
