/*
 * Edits the teachers of one set and the subjects each can take. Once rows are loaded, after_load()
 * shows the count, gives an empty set a first row after a switch, and fills the dropdowns from the
 * subject list. value_problem() later checks entries against those same dropdown values, so the
 * lists must be filled before values are checked. The row buttons change the grid and then refresh
 * the count label, while closing stores the rows before it ends the current set.
 */
#include "basedata/w_teacher_subject.h"

#include "app/current_set.h"
#include "app/entry_values.h"
#include "app/read_failure.h"
#include "schema/window_names.h"
#include "engine/working_state.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kName = col::th_name;
const QString kFirst = QStringLiteral("first_subject");
const QString kSet = col::term_name;

constexpr Prompt kInsertNoSet{"友情提示", "请选择课程表名称!"};
constexpr Prompt kStepNoSet{"提示", "请选择课程表"};

// The count label's wordings: at opening and after a copy, after the row buttons, after a switch.
constexpr const char* kOpenWording = "现共有%1名教师";
// Each wording needs a %1, since show_count() puts the row count there.
constexpr const char* kRowWording = "现共有%1位教师";
constexpr const char* kSwitchWording = "%1";

constexpr int kButtonX = 3700, kButtonW = 480, kButtonH = 112;

// Buttons stand 140 units apart from y 180 to 1440 and are 112 high, leaving a gap of 28. The
// limit message spells out 1000 as text, so it has to be kept in step with kMaxTeachers by hand.
const EntryLayout kLayout{
    .window = win::w_teacher_subject,
    .title = "科任教师管理",
    .width = 4300,
    .height = 2200,
    .griddef = kTeacherGrid,
    .set_column = kSet,
    .order_column = kRowOrder,
    .previous_window = win::w_class,
    .next_window = win::w_classroom,
    // The earlier build lists the sets as read and starts an empty set empty.
    .picker_order = kLibraryEdition ? SetOrder::AsRead : SetOrder::Created,
    .copy_previous_set = !kLibraryEdition,
    .enter_as_tab = false,
    .no_set = kStepNoSet,
    .row_limit = kMaxTeachers,
    .limit_text = "教师人数不能超过1000人!",
    .trim_columns = {kName},
    .required_columns = {kName},
    .renames_carried = NameList::Teachers,
    .items =
        {
            {.name = "st_4", .kind = Kind::Label, .text = "系统中已存在的文件中复制", .x = 60, .y = 2040, .width = 4100, .height = 80},
            {.name = "st_3", .kind = Kind::Label, .text = "说明：复制是从以往的课程表的资料复制，粘贴是从系统的剪贴板中复制，而导入是从", .x = 60, .y = 1950, .width = 4100, .height = 80},
            {.name = "cb_12", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = kButtonX, .y = 1440, .width = kButtonW, .height = kButtonH},
            {.name = "cb_11", .kind = Kind::Button, .text = "下一步", .role = Role::Next, .x = kButtonX, .y = 1300, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_10", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = kButtonX, .y = 1160, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_9", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = kButtonX, .y = 1020, .width = kButtonW, .height = kButtonH},
            {.name = "cb_7", .kind = Kind::Button, .text = "粘贴", .role = Role::Paste, .x = kButtonX, .y = 740, .width = kButtonW, .height = kButtonH},
            {.name = "cb_6", .kind = Kind::Button, .text = "复制", .role = Role::Copy, .x = kButtonX, .y = 600, .width = kButtonW, .height = kButtonH},
            {.name = "cb_5", .kind = Kind::Button, .text = "删除", .role = Role::Delete, .x = kButtonX, .y = 460, .width = kButtonW, .height = kButtonH},
            {.name = "cb_4", .kind = Kind::Button, .text = "插入", .role = Role::Insert, .x = kButtonX, .y = 320, .width = kButtonW, .height = kButtonH, .no_set = kInsertNoSet},
            {.name = "cb_3", .kind = Kind::Button, .text = "增加", .role = Role::Add, .x = kButtonX, .y = 180, .width = kButtonW, .height = kButtonH},
            {.name = "cb_2", .kind = Kind::Button, .text = "导入", .role = Role::Import, .x = kButtonX, .y = 880, .width = kButtonW, .height = kButtonH},
            {.name = "st_2", .kind = Kind::Label, .text = " ", .x = 1700, .y = 40, .width = 1400, .height = 100, .enabled = false},
            {.name = "st_1", .kind = Kind::Label, .text = "选择课程表", .x = 60, .y = 56, .width = 400, .height = 80, .enabled = false},
            {.name = "ddlb_1", .kind = Kind::Picker, .x = 470, .y = 40, .width = 1000, .height = 100},
            {.name = "dw_1", .kind = Kind::Grid, .x = 60, .y = 180, .width = 3500, .height = 1700},
        },
};

}  // namespace

w_teacher_subject::w_teacher_subject() : DataEntryWindow(kLayout) {}

void w_teacher_subject::on_create() {
    DataEntryWindow::on_create();
    // The label is looked up by its layout name, and every later count goes through this pointer,
    // so it must be set before show_count() runs.
    st_2 = control_as<StaticText>(QStringLiteral("st_2"));
    st_2->set_font(QStringLiteral("Arial"), 12);
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
    dw_1->itemerror = [](int, int, const QString&) {
        messagebox(QStringLiteral("警告"), QStringLiteral("输入有误,请检查有否有输入教师名称!"));
        return DataWindow::kAccept;
    };
}

void w_teacher_subject::show_count(const char* wording) {
    // The wordings are narrow strings holding Chinese text, hence the UTF-8 conversion. With 35
    // rows the opening wording gives 现共有35名教师, and the switch wording just 35.
    st_2->set_text(QString::fromUtf8(wording).arg(dw_1->rowcount()));
}

void w_teacher_subject::after_load(bool switched) {
    // The count is taken before the blank row is added, so an empty set shows 0 although the grid
    // then has one row to type into.
    show_count(switched ? kSwitchWording : kOpenWording);
    if (switched && dw_1->rowcount() == 0) {
        // A first row to type into; it is dropped again when nothing is typed into it.
        const int row = dw_1->insertrow(0);
        // The new row is tied to the shown set here, since a blank row does not carry the set's
        // name by itself.
        dw_1->setitem(row, kSet, shown_set().name);
    }
    fill_subject_lists();
}

// Every subject column offers the subjects read now, in number order; lists are emptied first.
void w_teacher_subject::fill_subject_lists() {
    QStringList names;
    // On a failed read the method returns before touching any column, so the dropdowns keep the
    // values they had.
    if (!read_subject_names(names)) {
        report_read_failure();
        return;
    }
    // Grid columns count from 1 but the definition's vector from 0, so column 3 is described by
    // columns[2].
    for (int col = 1; col <= dw_1->columncount(); ++col)
        if (dw_1->definition().columns[static_cast<size_t>(col - 1)].dropdown) dw_1->setvalues(col, names);
}

void w_teacher_subject::add_row() {
    if (!room_for(1)) return;
    const int row = dw_1->insertrow(0);
    // This guards both a failed insert and the first row, which has no row above it. With 8
    // teachers the new row 9 takes the first subject of row 8 and row order 9.
    if (row >= 2) {
        dw_1->setitem(row, kFirst, dw_1->getitem(row - 1, kFirst));
        dw_1->setitem(row, kRowOrder, row);
    }
    show_count(kRowWording);
}

void w_teacher_subject::insert_row() {
    // Before the current row, from the second row on: the first row has no row above to follow.
    const int row = dw_1->getrow();
    // The new row takes position row and the current one moves down, so row - 1 is still the row
    // above. With row 4 current, the new row 4 copies from row 3 and the old row 4 becomes row 5.
    // The limit is checked only when there is a suitable current row.
    if (row >= 2 && room_for(1) && dw_1->insertrow(row) >= 1) dw_1->setitem(row, kFirst, dw_1->getitem(row - 1, kFirst));
    // Rows below the new one have moved down, so the row order is written afresh; this and the
    // count also run when nothing was inserted.
    renumber(*dw_1, kRowOrder);
    show_count(kRowWording);
}

void w_teacher_subject::delete_row() {
    const int row = dw_1->getrow();
    // With no current row both the grid and the label are left alone.
    if (row < 1) return;
    dw_1->deleterow(row);
    show_count(kRowWording);
}

QString w_teacher_subject::value_problem(int col, QString& value) const {
    // A dropdown column is checked against the values it offers now, while other columns, such as
    // the name, get the shared check. The value is passed by reference, so the checks work on the
    // caller's own text.
    if (dw_1->definition().columns[static_cast<size_t>(col - 1)].dropdown) return subject_problem(value, dw_1->values(col));
    return DataEntryWindow::value_problem(col, value);
}

// Copying brings in rows without using the row buttons, so the label has to be refreshed here.
void w_teacher_subject::after_copy() { show_count(kOpenWording); }

void w_teacher_subject::close_button() {
    // Storing comes first, while the set is still the current one; ending the set is the last
    // step.
    if (!store()) return;  // a failed store keeps the window and the set
    close();
    clear_current_set();
}

int w_teacher_subject::item_changed(int row, int col, const QString& data) {
    // The check uses data because the cell still holds the old name during this event. A repeated
    // name only brings up a warning, and the entry is accepted either way.
    if (dw_1->columnname(col) == kName) warn_repeated_name(row, kName, data, "输入有误,你输入的教师名称与%1行的名称重复");
    return DataWindow::kAccept;
}

}  // namespace orv
