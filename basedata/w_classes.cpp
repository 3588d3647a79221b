#include "basedata/w_classes.h"

#include <algorithm>

#include "app/read_failure.h"
#include "schema/window_names.h"
#include "entrykit/class_grid.h"
#include "engine/working_state.h"
#include "schema/columns.h"

namespace orv {

namespace {

const QString kClass = col::class_name;
const QString kSet = col::term_name;

constexpr Prompt kStepNoSet{"提示", "请选择课程表"};

const QStringList kWeekName = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                               QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                               QStringLiteral("星期七")};

constexpr int kWidth = 4400, kHeight = 2570;

const EntryLayout kLayout{
    .window = win::w_classes,
    .title = "班级课时安排",
    .width = kWidth,
    .height = kHeight,
    .griddef = "dw_class_classes",
    .set_column = kSet,
    // Each row keeps the row order of its class in the class list, not its position.
    .order_column = QString(),
    .previous_window = win::w_subject_class,
    .next_window = win::w_class_keshishu,
    .copy_previous_set = false,
    .close_clears_set = true,
    .grid_menu = GridMenuVariant::A,
    .no_set = kStepNoSet,
    .hidden_columns = {kSet, kRowOrder},
    .items = grid_with_buttons_below(kWidth, kHeight, "选择课程表", "下一步", kStepNoSet),
};

QString cell_column(int k) { return QStringLiteral("class_%1").arg(k); }

}  // namespace

w_classes::w_classes() : DataEntryWindow(kLayout) {}

void w_classes::on_create() {
    DataEntryWindow::on_create();
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
}

// The set's cells show, each headed by its period above its weekday; the cells past the set's
// week are hidden. Cells stop at the table's 100 and days at the week's seven.
void w_classes::show_cells(int days, int periods) {
    days = std::clamp(days, 0, kMaxDays);
    periods = std::clamp(periods, 0, kMaxPeriods);
    const int n = std::min(days * periods, kMaxWeekCells);
    for (int k = 1; k <= kMaxWeekCells; ++k) {
        dw_1->setvisible(cell_column(k), k <= n);
        if (k <= n) dw_1->setheading(cell_column(k), QStringLiteral("%1\n%2").arg(cell_period(k, periods)).arg(kWeekName[cell_day(k, periods) - 1]));
    }
}

void w_classes::load() {
    const QString set = shown_set().name;
    std::vector<SetClass> classes;
    if (!read_set_classes(set, classes)) {
        report_read_failure();
        return;
    }
    if (classes.empty()) {
        // Opened on a current set, or a set chosen in the picker.
        give_way_to(win::w_class, choosing() ? QStringLiteral("请输入班级资料") : QStringLiteral("你须先输入%1班级资料!").arg(set));
        return;
    }
    show_cells(shown_set().days, shown_set().periods);
    if (load_set_rows(*dw_1, kSet, set) < 0) {
        report_read_failure();
        return;
    }
    // One row per class, by name: a class that left the list (or was renamed) loses its row, a new
    // one gets a row whose cells hold nothing yet, and every row takes its class's row order.
    sync_rows_with_classes(*dw_1, classes, kSet, set);
}

// The first class of a grade (in class-list order) is the grade's template: a cell changed there is
// written into the same cell of every later row whose class has that grade. Any other change stays
// with its class. Rows are paired with classes by name.
int w_classes::item_changed(int row, int col, const QString& data) {
    if (row < 1 || dw_1->columnname(col) == kClass) return DataWindow::kAccept;
    copy_to_later_classes_of_grade(*dw_1, shown_set().name, row, col, data);
    return DataWindow::kAccept;
}

}  // namespace orv
