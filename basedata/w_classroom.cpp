/*
 * Runs the window that edits the list of special rooms shared by every set. The constant layout
 * describes the grid, the buttons and the checks, and the constructor hands it to DataEntryWindow,
 * so the methods here override only the steps where rooms behave differently. Creation finds the
 * count label and hooks the name check, loading refits the column widths, and adding or deleting a
 * row rewrites the count.
 */
#include "basedata/w_classroom.h"

#include "app/entry_values.h"

#include "schema/window_names.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"

namespace orv {

namespace {

const QString kRoom = col::class_room;

constexpr Prompt kStepNoSet{"提示", "请选择课程表名称!"};

constexpr int kButtonX = 2560, kButtonW = 420, kButtonH = 112;

// Only the two step buttons carry a no-set prompt, which fits a list that can be edited with no
// set chosen. The grid ends at 60 + 2400 = 2460, leaving 100 units before the buttons at 2560.
const EntryLayout kLayout{
    .window = win::w_classroom,
    .title = "功能室管理",
    .width = 3100,
    .height = 1900,
    .griddef = "class_room",
    .set_column = QString(),
    .order_column = kRowOrder,
    .previous_window = win::w_teacher_subject,
    .next_window = win::w_subject_class,
    .copy_previous_set = false,
    .reload_on_switch = false,  // the rooms belong to no set
    .close_clears_set = true,
    .no_set = kStepNoSet,
    .trim_columns = {kRoom},
    .required_columns = {kRoom},
    .number_ranges = {{QStringLiteral("limit_count"), kMinRoomCapacity, kMaxRoomCapacity}},
    .renames_carried = NameList::Rooms,
    .items =
        {
            {.name = "cb_7", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = kButtonX, .y = 1640, .width = kButtonW, .height = kButtonH},
            {.name = "cb_6", .kind = Kind::Button, .text = "下一步", .role = Role::Next, .x = kButtonX, .y = 1000, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_5", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = kButtonX, .y = 860, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_4", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = kButtonX, .y = 540, .width = kButtonW, .height = kButtonH},
            {.name = "cb_3", .kind = Kind::Button, .text = "删除", .role = Role::Delete, .x = kButtonX, .y = 400, .width = kButtonW, .height = kButtonH},
            {.name = "cb_2", .kind = Kind::Button, .text = "增加", .role = Role::Add, .x = kButtonX, .y = 260, .width = kButtonW, .height = kButtonH},
            {.name = "st_2", .kind = Kind::Label, .text = " ", .x = 60, .y = 160, .width = 1400, .height = 90},
            {.name = "ddlb_1", .kind = Kind::Picker, .x = 470, .y = 40, .width = 1000, .height = 100},
            {.name = "st_1", .kind = Kind::Label, .text = "选择课程表", .x = 60, .y = 56, .width = 400, .height = 80},
            {.name = "dw_1", .kind = Kind::Grid, .x = 60, .y = 260, .width = 2400, .height = 1490},
        },
};

}  // namespace

w_classroom::w_classroom() : DataEntryWindow(kLayout) {}

void w_classroom::on_create() {
    DataEntryWindow::on_create();
    // The name must match the st_2 item of the layout, and show_count() relies on this pointer.
    st_2 = control_as<StaticText>(QStringLiteral("st_2"));
    st_2->set_font(QStringLiteral("黑体"), 12);
    dw_1->itemchanged = [this](int row, int col, const QString& data) {
        // The new text comes in as data because the cell still holds the old value during this
        // event. A repeated name is warned about but accepted all the same.
        if (dw_1->columnname(col) == kRoom) warn_repeated_name(row, kRoom, data, "输入有误,你输入的教室名称与%1行的名称重复");
        return DataWindow::kAccept;
    };
}

void w_classroom::load() {
    // Rows have to be in the grid first, since the widths are measured from their values.
    DataEntryWindow::load();
    // The columns as wide as their headings and the rooms' values: every heading shows whole in
    // the grid.
    for (int col = 1; col <= dw_1->columncount(); ++col)
        if (dw_1->visible(col)) dw_1->fitwidth(col);
}

void w_classroom::show_count() { st_2->set_text(QStringLiteral("现共有%1间功能室").arg(dw_1->rowcount())); }

void w_classroom::add_row() {
    dw_1->insertrow(0);
    show_count();
}

void w_classroom::delete_row() {
    // getrow() gives 0 when there is no current row, so nothing is deleted then.
    const int row = dw_1->getrow();
    if (row >= 1) dw_1->deleterow(row);
    show_count();
}

}  // namespace orv
