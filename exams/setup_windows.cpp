#include "exams/setup_windows.h"

#include "app/read_failure.h"
#include "schema/window_names.h"
#include "exams/exam_data.h"
#include "runtime/grid/datastore.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kName = col::kaoshi_name;
const QString kCount = col::kaoshi_count;
const QString kTeacher = col::th_name;
const QString kRule = col::anpai_class;
const QString kGrade = col::grade_name;

const EntryLayout kExamsLayout{
    .window = win::w_kaoshi_data,
    .title = "考试数据管理",
    .width = 2601,
    .height = 1776,
    .griddef = "dw_kaoshi_data",
    .trim_columns = {kName},
    .required_columns = {kName},
    .number_ranges = {{kCount, 1, kMaxExamSlots}},
    .items =
        {
            {.name = "cb_4", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 2176, .y = 1444, .width = 325, .height = 108},
            {.name = "cb_3", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 2176, .y = 340, .width = 325, .height = 108},
            {.name = "cb_2", .kind = Kind::Button, .text = "增加", .role = Role::Add, .x = 2176, .y = 84, .width = 325, .height = 108},
            {.name = "dw_1", .kind = Kind::Grid, .x = 128, .y = 88, .width = 1947, .height = 1464},
        },
};

const EntryLayout kRoomsLayout{
    .window = win::w_kaoshi_name,
    .title = "考场数据管理",
    .width = 2738,
    .height = 1876,
    .griddef = "dw_kaoshi",
    .order_column = kRowOrder,
    .row_limit = kMaxExamRooms,
    .limit_text = "考场数目不能超过1000个!",
    .trim_columns = {kName},
    .required_columns = {kName},
    .number_ranges = {{QStringLiteral("max_student"), 1, kMaxExamRoomStudents}},
    .items =
        {
            {.name = "cb_6", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 2263, .y = 1460, .width = 325, .height = 108},
            {.name = "cb_5", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 2263, .y = 1252, .width = 325, .height = 108},
            {.name = "cb_4", .kind = Kind::Button, .text = "删除", .role = Role::Delete, .x = 2263, .y = 576, .width = 325, .height = 108},
            {.name = "cb_3", .kind = Kind::Button, .text = "插入", .role = Role::Insert, .x = 2263, .y = 360, .width = 325, .height = 108},
            {.name = "cb_2", .kind = Kind::Button, .text = "  增加\u3000", .role = Role::Add, .x = 2263, .y = 144, .width = 325, .height = 108},
            {.name = "dw_1", .kind = Kind::Grid, .x = 110, .y = 132, .width = 2057, .height = 1444},
        },
};

const EntryLayout kPlanLayout{
    .window = win::w_kaoshi_anpai,
    .title = " 考场数据管理",
    .width = 4201,
    .height = 2700,
    .griddef = "dw_kaoshi_anpai",
    .order_column = kRowOrder,
    .trim_columns = {kGrade},
    // A room needs no invigilator (it is left out), or at most every teacher.
    .number_ranges = {{QStringLiteral("th_count"), 0, kMaxExamTeachers}},
    .items =
        {
            {.name = "cb_3", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 2200, .y = 2520, .width = 325, .height = 108},
            {.name = "cb_2", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 1500, .y = 2520, .width = 325, .height = 108},
            {.name = "dw_1", .kind = Kind::Grid, .x = 37, .y = 40, .width = 4120, .height = 2400},
        },
};

const EntryLayout kAvailabilityLayout{
    .window = win::w_jiankao_anpai,
    .title = "监考教师数据管理",
    .width = 4201,
    .height = 2912,
    .griddef = "dw_th_anpai",
    .order_column = kRowOrder,
    .items =
        {
            {.name = "dw_1", .kind = Kind::Grid, .x = 37, .y = 192, .width = 4032, .height = 2176},
            {.name = "cb_1", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 1074, .y = 2604, .width = 325, .height = 108},
            {.name = "cb_3", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 1998, .y = 2592, .width = 325, .height = 108},
        },
};

// The earlier build's frame of the same window: it opens where the program's other fixed windows
// of this size open instead of centred, and "保存" is cb_2, left of "关闭", below the grid.
const EntryLayout kLibraryAvailabilityLayout{
    .window = win::w_teacher_anpai,
    .title = "监考教师数据管理",
    .width = 4201,
    .height = 2912,
    .position = QPoint(512, 152),
    .griddef = "dw_th_anpai",
    .order_column = kRowOrder,
    .items =
        {
            {.name = "dw_1", .kind = Kind::Grid, .x = 37, .y = 192, .width = 4032, .height = 2176},
            {.name = "cb_2", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 1074, .y = 2600, .width = 325, .height = 108},
            {.name = "cb_3", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 1998, .y = 2600, .width = 325, .height = 108},
        },
};

// Reads a whole exam table into the grid in row order; false (after the message) when the read
// failed.
bool load_rows(DataWindow& dw, const QString& sort) {
    const int n = dw.retrieve();
    dw.setsort(sort);
    dw.sort();
    if (n >= 0) return true;
    report_read_failure();
    return false;
}

}  // namespace

// ---------------------------------------------------------------- w_kaoshi_data

w_kaoshi_data::w_kaoshi_data() : DataEntryWindow(kExamsLayout) {}

void w_kaoshi_data::on_create() {
    DataEntryWindow::on_create();
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = true, .resizable = true});
}

void w_kaoshi_data::load() {
    // Oldest first: the last row is the current exam.
    if (!load_rows(*dw_1, QStringLiteral("kaoshi_date a, kaoshi_name a"))) return;
    // The columns as wide as their headings and values: every heading shows whole in the grid.
    for (int col = 1; col <= dw_1->columncount(); ++col)
        if (dw_1->visible(col)) dw_1->fitwidth(col);
}

void w_kaoshi_data::add_row() { dw_1->insertrow(0); }

// ---------------------------------------------------------------- w_kaoshi_name

w_kaoshi_name::w_kaoshi_name() : DataEntryWindow(kRoomsLayout) {}

void w_kaoshi_name::load() {
    if (!load_rows(*dw_1, QStringLiteral("hanghao a"))) return;
    // The earlier build never proposes rooms.
    if constexpr (kLibraryEdition) return;
    if (dw_1->rowcount() > 0) return;
    // An empty list: one room per class of the set created last, in the classes' order.
    QString latest;
    if (!read_latest_set(latest)) {
        report_read_failure();
        return;
    }
    if (latest.isEmpty()) return;
    DataStore classes(griddef(QStringLiteral("dw_class")));
    if (classes.retrieve(eq(col::term, latest)) < 0) {
        report_read_failure();
        return;
    }
    classes.setsort(QStringLiteral("hanghao a"));
    classes.sort();
    for (int i = 1; i <= classes.rowcount() && i <= kMaxExamRooms; ++i) {
        const int row = dw_1->insertrow(0);
        dw_1->setitem(row, kName, classes.getitemstring(i, col::class_name) + QStringLiteral("教室"));
        dw_1->setitem(row, kRowOrder, row);
    }
}

void w_kaoshi_name::add_row() {
    if (!room_for(1)) return;
    const int row = dw_1->insertrow(0);
    if (row >= 1) dw_1->setitem(row, kRowOrder, row);
}

void w_kaoshi_name::insert_row() {
    const int row = dw_1->getrow();
    if (row < 1 || !room_for(1)) return;
    dw_1->insertrow(row);
    renumber(*dw_1, kRowOrder);
}

void w_kaoshi_name::delete_row() {
    const int row = dw_1->getrow();
    if (row < 1) return;
    dw_1->deleterow(row);
    renumber(*dw_1, kRowOrder);
}

// ---------------------------------------------------------------- w_kaoshi_anpai

w_kaoshi_anpai::w_kaoshi_anpai() : DataEntryWindow(kPlanLayout) {}

void w_kaoshi_anpai::on_create() {
    DataEntryWindow::on_create();
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = true, .resizable = true});
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
}

void w_kaoshi_anpai::load() {
    int slot_cells = 0;
    QStringList rooms;
    QList<int> orders;
    if (!read_current_exam_slots(slot_cells) || !read_room_names(rooms, orders)) report_read_failure();
    if (!load_rows(*dw_1, QStringLiteral("hanghao a"))) return;
    // The plan rows follow the rooms by name and carry their row numbers; a new room's plan starts
    // from the defaults.
    // Without rooms the stored rows show as they are, every slot column with them.
    if (!rooms.isEmpty()) {
        sync_rows_by_name(*dw_1, kName, rooms, orders, kRowOrder);
        show_slots(*dw_1, slot_cells);
    }

    DataStore subjects(griddef(QStringLiteral("dw_subject_name")));
    if (subjects.retrieve() < 0) report_read_failure();
    subjects.setsort(QStringLiteral("subject_no a"));
    subjects.sort();
    QStringList choices{kNoExam};
    for (int i = 1; i <= subjects.rowcount(); ++i) choices << subjects.getitemstring(i, col::subject_name);
    for (int s = 1; s <= kMaxExamSlots; ++s) dw_1->setvalues(slot_column(s), choices);
}

int w_kaoshi_anpai::item_changed(int row, int col, const QString& data) {
    const QString column = dw_1->columnname(col);
    if constexpr (kLibraryEdition) {
        // The earlier build: a grade typed below the first row takes the slots of the first row
        // above that has the same grade.
        if (column != kGrade || row <= 1) return DataWindow::kAccept;
        for (int above = 1; above < row; ++above) {
            if (dw_1->isnull(above, kGrade) || dw_1->getitemstring(above, kGrade) != data) continue;
            for (int s = 1; s <= kMaxExamSlots; ++s) dw_1->setitem(row, slot_column(s), dw_1->getitem(above, slot_column(s)));
            break;
        }
        return DataWindow::kAccept;
    }
    // A slot's subject chosen is copied into the same slot of rows 2 to n.
    if (!column.startsWith(QLatin1String("anpai_"))) return DataWindow::kAccept;
    for (int r = 2; r <= dw_1->rowcount(); ++r)
        if (r != row) dw_1->setitem(r, col, data);
    return DataWindow::kAccept;
}

// ---------------------------------------------------------------- w_jiankao_anpai

w_jiankao_anpai::w_jiankao_anpai() : DataEntryWindow(kLibraryEdition ? kLibraryAvailabilityLayout : kAvailabilityLayout) {}

void w_jiankao_anpai::on_create() {
    DataEntryWindow::on_create();
    if constexpr (kLibraryEdition)
        set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = false});
    else
        set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = true, .resizable = true});
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
}

void w_jiankao_anpai::load() {
    int slot_cells = 0;
    QString latest;
    QStringList teachers;
    QList<int> orders;
    if (!read_current_exam_slots(slot_cells) || !read_latest_set(latest) || !read_set_teachers(latest, teachers, orders))
        report_read_failure();
    if (!load_rows(*dw_1, QStringLiteral("hanghao a"))) return;
    // The rows follow the latest set's teachers by name and carry their row numbers; a new teacher
    // starts from the defaults.
    // Without teachers the stored rows show as they are, every column with them.
    if (teachers.isEmpty()) return;
    sync_rows_by_name(*dw_1, kTeacher, teachers, orders, kRowOrder);
    show_slots(*dw_1, slot_cells);
    // The row order goes with the slots the exam does not use: it shows only for an exam of more
    // slots than the grid has.
    dw_1->setvisible(kRowOrder, slot_cells > kMaxExamSlots);
}

int w_jiankao_anpai::item_changed(int row, int col, const QString& data) {
    // Ticking the overall rule forbids every slot, shown or not; clearing it again keeps them.
    if (dw_1->columnname(col) == kRule && data == kExamForbidden)
        for (int s = 1; s <= kMaxExamSlots; ++s) dw_1->setitem(row, slot_column(s), kExamForbidden);
    return DataWindow::kAccept;
}

}  // namespace orv
