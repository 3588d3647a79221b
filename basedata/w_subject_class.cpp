#include "basedata/w_subject_class.h"

#include <algorithm>

#include "app/read_failure.h"
#include "schema/window_names.h"
#include "engine/working_state.h"
#include "schema/columns.h"

namespace orv {

namespace {

const QString kSubject = col::subject_name;
const QString kSet = col::term_name;

constexpr Prompt kStepNoSet{"提示", "请选择课程表名称"};

constexpr int kWidth = 4300, kHeight = 2420;

const EntryLayout kLayout{
    .window = win::w_subject_class,
    .title = "课程与课时搭配关系设置",
    .width = kWidth,
    .height = kHeight,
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
    .hidden_columns = {kSet, kRowOrder},
    .items = grid_with_buttons_below(kWidth, kHeight, " 选择课程表", " 下一步", kStepNoSet),
};

}  // namespace

w_subject_class::w_subject_class() : DataEntryWindow(kLayout) {}

// Rule columns of periods 1..periods show, the others are hidden.
void w_subject_class::show_periods(int periods) {
    for (int p = 1; p <= kMaxPeriods; ++p) dw_1->setvisible(p + 1, p <= periods);
}

void w_subject_class::load() {
    const QString set = shown_set().name;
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
    show_periods(std::clamp(shown_set().periods, 0, kMaxPeriods));
    // One row per listed subject, by name: a subject no longer listed loses its row, a new one gets
    // a row with every period allowed, and each row takes its subject's position.
    load_following(kSubject, subjects);
}

}  // namespace orv
