/*
 * Describes the class list window as a layout table for DataEntryWindow and adds what is
 * particular to classes: row numbering, inherited grades and checks while typing. Adding and
 * inserting both finish in new_row, and deleting ends with the same renumbering, so the order
 * column follows the grid position after each of them. Edits to a cell arrive through the
 * itemchanged handler set in on_create, which hands them to item_changed.
 */
#include "basedata/w_class.h"

#include "schema/window_names.h"
#include "engine/working_state.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"

namespace orv {

namespace {

// kLayout reads these names while it is being initialised, so they must stay above it: globals of
// one file are initialised in the order they are defined.
const QString kClass = col::class_name;
const QString kGrade = col::grade_name;
const QString kTerm = col::term;

// Adding and inserting use the first prompt, copying the second, and the two step buttons and the
// layout as a whole the third.
constexpr Prompt kChooseSet{"提示", "请选择课程表!"};
constexpr Prompt kCopyNoSet{"友情提示", "请选择课程表!"};
constexpr Prompt kStepNoSet{"提示", "请选择课程表名称"};

// The grid ends at 60 + 2700 = 2760, and the buttons reach from 2880 to 3300 within the width of
// 3400. Their tops lie 140 apart, which leaves 28 between buttons 112 high.
constexpr int kButtonX = 2880, kButtonW = 420, kButtonH = 112;

// Entries must keep the order in which the members are declared, as designated initialisers
// require. kLibraryEdition switches three things here: the picker order, the copying of the
// previous set and whether cb_10 is visible. The limit text spells out 200, so a change to
// kMaxClasses has to be made there too. Only the class name is required; a grade may stay empty.
const EntryLayout kLayout{
    .window = win::w_class,
    .title = "班级资料管理",
    .width = 3400,
    .height = 2150,
    .griddef = "dw_class",
    .set_column = kTerm,
    .order_column = kRowOrder,
    .previous_window = win::w_subject_name,
    .next_window = win::w_teacher_subject,
    // The earlier build lists the sets as read and starts an empty set empty.
    .picker_order = kLibraryEdition ? SetOrder::AsRead : SetOrder::Created,
    .copy_previous_set = !kLibraryEdition,
    .number_previous_copy = true,
    .enter_as_tab = true,
    .no_set = kStepNoSet,
    .row_limit = kMaxClasses,
    .limit_text = "班级数目不能超过200个!",
    .trim_columns = {kClass, kGrade},
    .required_columns = {kClass},
    .renames_carried = NameList::Classes,
    .items =
        {
            {.name = "st_1", .kind = Kind::Label, .text = "选择课程表", .x = 60, .y = 56, .width = 400, .height = 80},
            {.name = "ddlb_1", .kind = Kind::Picker, .x = 470, .y = 40, .width = 1000, .height = 100},
            {.name = "st_2", .kind = Kind::Label, .text = " ", .x = 1550, .y = 56, .width = 600, .height = 80, .bold = true},
            {.name = "dw_1", .kind = Kind::Grid, .x = 60, .y = 180, .width = 2700, .height = 1660},
            {.name = "cb_2", .kind = Kind::Button, .text = "增加", .role = Role::Add, .x = kButtonX, .y = 180, .width = kButtonW, .height = kButtonH, .no_set = kChooseSet},
            {.name = "cb_3", .kind = Kind::Button, .text = "插入", .role = Role::Insert, .x = kButtonX, .y = 320, .width = kButtonW, .height = kButtonH, .no_set = kChooseSet},
            {.name = "cb_4", .kind = Kind::Button, .text = "删除", .role = Role::Delete, .x = kButtonX, .y = 460, .width = kButtonW, .height = kButtonH},
            {.name = "cb_5", .kind = Kind::Button, .text = "复制", .role = Role::Copy, .x = kButtonX, .y = 600, .width = kButtonW, .height = kButtonH, .no_set = kCopyNoSet},
            {.name = "cb_6", .kind = Kind::Button, .text = "粘贴", .role = Role::Paste, .x = kButtonX, .y = 740, .width = kButtonW, .height = kButtonH},
            {.name = "cb_9", .kind = Kind::Button, .text = "导入", .role = Role::Import, .x = kButtonX, .y = 880, .width = kButtonW, .height = kButtonH},
            {.name = "cb_7", .kind = Kind::Button, .text = "  保存　", .role = Role::Save, .x = kButtonX, .y = 1020, .width = kButtonW, .height = kButtonH},
            {.name = "cb_10", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = kButtonX, .y = 1160, .width = kButtonW, .height = kButtonH, .visible = kLibraryEdition, .no_set = kStepNoSet},
            {.name = "cb_11", .kind = Kind::Button, .text = "下一步", .role = Role::Next, .x = kButtonX, .y = 1300, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_12", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = kButtonX, .y = 1440, .width = kButtonW, .height = kButtonH},
            {.name = "st_3", .kind = Kind::Label, .text = "说明：复制是从以往的课程表的资料复制，粘贴是从系统的剪贴板中复制，", .x = 60, .y = 1900, .width = 3280, .height = 80},
            {.name = "st_4", .kind = Kind::Label, .text = "而导入是从系统中已存在的文件中复制", .x = 60, .y = 1990, .width = 3280, .height = 80},
        },
};

}  // namespace

w_class::w_class() : DataEntryWindow(kLayout) {}

void w_class::on_create() {
    // The base goes first because the handlers below are attached to dw_1, which has to exist by
    // then.
    DataEntryWindow::on_create();
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
    // The same message appears whichever cell was refused, as the handler ignores its arguments.
    dw_1->itemerror = [](int, int, const QString&) {
        messagebox(QStringLiteral("提示"), QStringLiteral("输入有误,请检查是否有输入班级名称!"));
        return DataWindow::kAccept;
    };
}

// A new row at `row`: the set's name, the grade of the row above, and every row numbered again.
void w_class::new_row(int row) {
    dw_1->setitem(row, kTerm, shown_set().name);
    // Row 1 has no row above it, so its grade is left as insertrow made it.
    if (row >= 2) dw_1->setitem(row, kGrade, dw_1->getitem(row - 1, kGrade));
    // An insertion shifts the rows behind it: a new row 2 in a list of three moves the old rows 2
    // and 3 to 3 and 4, so their stored positions must be rewritten as well.
    renumber(*dw_1, kRowOrder);
}

// insertrow(0) appends, so the new class takes the grade of the last row so far. A result below 1
// means no row was made, and nothing is filled in.
void w_class::add_row() {
    if (!room_for(1)) return;
    const int row = dw_1->insertrow(0);
    if (row >= 1) new_row(row);
}

// The new row goes in before the current one and takes over its number, so its grade comes from
// the row above the current row, not from the current row itself. Without a current row nothing
// happens; an empty list gets its first row through add_row.
void w_class::insert_row() {
    const int row = dw_1->getrow();
    if (row < 1 || !room_for(1)) return;
    if (dw_1->insertrow(row) >= 1) new_row(row);
}

void w_class::delete_row() {
    const int row = dw_1->getrow();
    if (row < 1) return;
    dw_1->deleterow(row);
    // Closes the gap: after row 2 of four is deleted, the old rows 3 and 4 are numbered 2 and 3.
    renumber(*dw_1, kRowOrder);
}

// Changing the grade in row 3 of five overwrites rows 4 and 5 whatever grade they held, so grades
// are best entered from the top down. The loop leaves out the edited row, which receives its value
// by being accepted.
int w_class::item_changed(int row, int col, const QString& data) {
    const QString name = dw_1->columnname(col);
    if (name == kClass) {
        // Warns about every other row of the same name (a name never entered is no name); the
        // value is taken all the same. A blank name never gets here: it is refused as it is typed.
        warn_repeated_name(row, kClass, data, "输入有误,你输入的班级名称与%1行的名称重复");
    } else if (name == kGrade && !kLibraryEdition) {
        // A grade carries down to every row below (the earlier build changes the edited row only).
        for (int i = row + 1; i <= dw_1->rowcount(); ++i) dw_1->setitem(i, kGrade, data);
    }
    return DataWindow::kAccept;
}

}  // namespace orv
