#include "basedata/w_subject_class.h"

#include <algorithm>

#include "app/current_set.h"
#include "app/read_failure.h"
#include "app/window_names.h"
#include "engine/working_state.h"
#include "schema/columns.h"

namespace orv {

namespace {

const QString kSubject = col::subject_name;
const QString kSet = col::term_name;

constexpr Prompt kStepNoSet{"提示", "请选择课程表名称"};

constexpr int kButtonY = 2250, kButtonW = 420, kButtonH = 112;

const EntryLayout kLayout{
    .window = win::w_subject_class,
    .title = "课程与课时搭配关系设置",
    .width = 4300,
    .height = 2420,
    // The earlier build's definition holds the set column before the row order.
    .griddef = kLibraryEdition ? "dw_subject_class_early" : "dw_subject_class",
    .set_column = kSet,
    .order_column = kRowOrder,
    .previous_window = win::w_classroom,
    .next_window = win::w_classes,
    .copy_previous_set = false,
    .close_clears_set = true,
    .grid_menu = GridMenuVariant::A,
    .no_set = kStepNoSet,
    .items =
        {
            {.name = "cb_5", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 2900, .y = kButtonY, .width = kButtonW, .height = kButtonH},
            {.name = "cb_4", .kind = Kind::Button, .text = " 下一步", .role = Role::Next, .x = 2200, .y = kButtonY, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_3", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = 1500, .y = kButtonY, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_2", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 800, .y = kButtonY, .width = kButtonW, .height = kButtonH},
            {.name = "st_1", .kind = Kind::Label, .text = " 选择课程表", .x = 60, .y = 56, .width = 400, .height = 80, .enabled = false},
            {.name = "dw_1", .kind = Kind::Grid, .x = 60, .y = 180, .width = 4180, .height = 2000},
            {.name = "ddlb_1", .kind = Kind::Picker, .x = 470, .y = 40, .width = 1000, .height = 100},
        },
};

}  // namespace

w_subject_class::w_subject_class() : DataEntryWindow(kLayout) {}

void w_subject_class::on_create() {
    DataEntryWindow::on_create();
    dw_1->setvisible(kSet, false);
    dw_1->setvisible(kRowOrder, false);
}

// Rule columns of periods 1..periods show, the others are hidden.
void w_subject_class::show_periods(int periods) {
    for (int p = 1; p <= kMaxPeriods; ++p) dw_1->setvisible(p + 1, p <= periods);
}

void w_subject_class::load() {
    const QString set = current_set().name;
    // The subjects read here decide the rows, whatever count another window left behind.
    QStringList subjects;
    if (!read_subject_names(subjects)) {
        report_read_failure();
        return;
    }
    if (subjects.isEmpty()) {
        // Opened on a current set, or a set chosen in the picker.
        give_way_to(win::w_subject_name, choosing() ? QStringLiteral("你须先输入%1课程名称").arg(set) : QStringLiteral("你须先输入课程名称"));
        return;
    }
    show_periods(std::clamp(current_set().periods, 0, kMaxPeriods));
    if (load_set_rows(*dw_1, kSet, set) < 0) {
        report_read_failure();
        return;
    }
    // One row per listed subject, by name: a subject no longer listed loses its row, a new one gets
    // a row with every period allowed, and each row takes its subject's position.
    sync_rows_by_name(*dw_1, kSubject, subjects, kRowOrder, [&](int row) { dw_1->setitem(row, kSet, set); });
}

}  // namespace orv
