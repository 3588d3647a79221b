#include "basedata/w_class_classroom.h"

#include "app/current_set.h"
#include "app/read_failure.h"
#include "app/window_names.h"
#include "basedata/class_grid.h"
#include "runtime/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kOwnRoom = QStringLiteral("固定");

constexpr Prompt kStepNoSet{"提示", "请选择课程表名称"};

constexpr int kButtonY = 2484, kButtonW = 325, kButtonH = 108;

const EntryLayout kLayout{
    .window = win::w_class_classroom,
    .title = "课程教室安排",
    .width = 4201,
    .height = 2700,
    .griddef = "dw_class_classroom",
    .set_column = col::term_name,
    .order_column = kRowOrder,
    .previous_window = win::w_class_teacher,
    .next_window = win::w_prior_step,
    .picker_order = SetOrder::AsRead,
    .copy_previous_set = false,
    .close_clears_set = false,
    .grid_menu = GridMenuVariant::A,
    .no_set = kStepNoSet,
    .items =
        {
            {.name = "cb_5", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 2862, .y = kButtonY, .width = kButtonW, .height = kButtonH},
            {.name = "cb_4", .kind = Kind::Button, .text = "下一步", .role = Role::Next, .x = 2395, .y = kButtonY, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_3", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = 1929, .y = kButtonY, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_2", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 1463, .y = kButtonY, .width = kButtonW, .height = kButtonH},
            {.name = "st_1", .kind = Kind::Label, .text = "选择课程表", .x = 37, .y = 52, .width = 329, .height = 80, .enabled = false},
            {.name = "ddlb_1", .kind = Kind::Picker, .x = 366, .y = 40, .width = 800, .height = 100},
            {.name = "dw_1", .kind = Kind::Grid, .x = 37, .y = 192, .width = 4096, .height = 2176},
        },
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

w_class_classroom::w_class_classroom() : DataEntryWindow(kLayout) {}

void w_class_classroom::on_create() {
    DataEntryWindow::on_create();
    hide_bookkeeping_columns(*dw_1);
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
}

void w_class_classroom::load() {
    const QString set = current_set().name;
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
}

// A room chosen for the first class of a grade goes to every later class of the grade.
int w_class_classroom::item_changed(int row, int col, const QString& data) {
    if (subject_of_column(dw_1->columnname(col)) == 0) return DataWindow::kAccept;
    std::vector<SetClass> classes;
    if (!read_set_classes(current_set().name, classes)) {
        report_read_failure();
        return DataWindow::kAccept;
    }
    copy_to_later_classes_of_grade(*dw_1, row, col, data, classes);
    return DataWindow::kAccept;
}

}  // namespace orv
