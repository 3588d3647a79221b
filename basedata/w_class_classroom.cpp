#include "basedata/w_class_classroom.h"

#include "app/read_failure.h"
#include "schema/window_names.h"
#include "entrykit/class_grid.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kOwnRoom = QStringLiteral("固定");

constexpr Prompt kStepNoSet{"提示", "请选择课程表名称"};

const EntryLayout kLayout{
    .window = win::w_class_classroom,
    .title = "课程教室安排",
    .width = 4201,
    .height = 2700,
    .griddef = "dw_class_classroom",
    .set_column = col::term_name,
    // Each row keeps the row order of its class in the class list, not its position.
    .order_column = QString(),
    .previous_window = win::w_class_teacher,
    .next_window = win::w_prior_step,
    .picker_order = SetOrder::AsRead,
    .copy_previous_set = false,
    .close_clears_set = false,
    .grid_menu = GridMenuVariant::A,
    .no_set = kStepNoSet,
    .items = class_grid_items(kStepNoSet),
};

// The special rooms in row order; false when the read failed (reported).
bool read_rooms(QStringList& out) {
    out.clear();
    DataStore ds(griddef(QStringLiteral("class_room")));
    if (!retrieve_or_report(ds)) return false;
    ds.setsort(kRowOrder + QStringLiteral(" a"));
    ds.sort();
    for (int row = 1; row <= ds.rowcount(); ++row) out << ds.getitemstring(row, col::class_room);
    return true;
}

}  // namespace

w_class_classroom::w_class_classroom() : ClassGridWindow(kLayout) {}

void w_class_classroom::load() {
    const QString set = shown_set().name;
    const bool switched = choosing();
    std::vector<SetClass> classes;
    QStringList subjects;
    // The opening asks for classes, then subjects; the switch for subjects, then classes.
    if (switched) {
        if (!read_subject_names(subjects)) return report_read_failure();
        if (subjects.isEmpty()) return give_way_to(win::w_subject_name, QStringLiteral("你须先输入课程名称"));
    }
    if (!read_set_classes(set, classes)) {
        report_read_failure();
        return;
    }
    if (classes.empty()) return give_way_to(win::w_class, QStringLiteral("你须先输入%1班级资料!").arg(set));
    if (!switched) {
        if (!read_subject_names(subjects)) return report_read_failure();
        if (subjects.isEmpty()) return give_way_to(win::w_subject_name, QStringLiteral("你须先输入%1课程名称").arg(set));
    }
    const int used = lay_out_subject_columns(*dw_1, subjects);
    QStringList rooms;
    if (!read_rooms(rooms)) return;
    if (rooms.isEmpty()) return give_way_to(win::w_classroom, QStringLiteral("你须先输入功能室的资料!"));
    // Each used column offers the rooms and "固定": after the rooms at opening, before them after a
    // switch; the earlier build's opening offers the rooms only. Lists are made anew each time.
    QStringList list = rooms;
    if (switched) list.prepend(kOwnRoom);
    else if (!kLibraryEdition) list.append(kOwnRoom);
    for (int n = 1; n <= used; ++n) dw_1->setvalues(subject_column(n), list);
    if (load_set_rows(*dw_1, layout().set_column, set) < 0) {
        report_read_failure();
        return;
    }
    sync_rows_with_classes(*dw_1, classes, layout().set_column, set);
    // Each column as wide as its heading and its longest entry, so that the subjects of a set sit
    // side by side rather than a few of them filling the window.
    dw_1->fitwidth(QString(col::class_name));
    for (int n = 1; n <= used; ++n) dw_1->fitwidth(subject_column(n));
}

// A room chosen for the first class of a grade goes to every later class of the grade.
int w_class_classroom::item_changed(int row, int col, const QString& data) {
    if (subject_of_column(dw_1->columnname(col)) == 0) return DataWindow::kAccept;
    copy_to_later_classes_of_grade(*dw_1, shown_set().name, row, col, data);
    return DataWindow::kAccept;
}

}  // namespace orv
