#include "basedata/w_class_keshishu.h"

#include <map>

#include "app/entry_values.h"
#include "app/read_failure.h"
#include "schema/window_names.h"
#include "entrykit/class_grid.h"
#include "engine/working_state.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kClass = col::class_name;
const QString kTotal = QStringLiteral("keshi_total");
const QString kHint = QStringLiteral("提示");
const QString kLessonCell = QStringLiteral("安排");
const QString kNoLessonCell = QStringLiteral("不安排");

constexpr Prompt kStepNoSet{"提示", "请选择课程表"};

const EntryLayout kLayout{
    .window = win::w_class_keshishu,
    .title = "课程课时数设置",
    .width = 4201,
    .height = 2700,
    .griddef = "dw_subject_keshishu",
    .set_column = col::term_name,
    // Each row keeps the row order of its class in the class list, not its position.
    .order_column = QString(),
    .previous_window = win::w_classes,
    .next_window = win::w_class_teacher,
    .picker_order = SetOrder::AsRead,
    .copy_previous_set = false,
    .close_clears_set = true,
    .grid_menu = GridMenuVariant::B,
    .no_set = kStepNoSet,
    .items = class_grid_items(kStepNoSet),
};

// The lessons each class expects, by class name, from its row of lesson cells within the set's week:
// for a step every cell but those holding "不安排", for "保存" only the cells holding "安排".
using Expected = std::map<QString, long long>;

enum class Check { Step, Save };

}  // namespace

w_class_keshishu::w_class_keshishu() : ClassGridWindow(kLayout) {}

void w_class_keshishu::load() {
    const QString set = shown_set().name;
    const bool switched = choosing();
    std::vector<SetClass> classes;
    if (!read_set_classes(set, classes)) {
        report_read_failure();
        return;
    }
    if (classes.empty()) {
        give_way_to(win::w_class, switched ? QStringLiteral("你须先输入%1班级资料!").arg(set) : QStringLiteral("你须先输入班级资料!"));
        return;
    }
    QStringList subjects;
    if (!read_subject_names(subjects)) return report_read_failure();
    if (subjects.isEmpty()) {
        give_way_to(win::w_subject_name, switched ? QStringLiteral("请输入%1课程资料!").arg(set) : QStringLiteral("请输入课程资料!"));
        return;
    }
    lay_out_subject_columns(*dw_1, subjects);
    if (load_set_rows(*dw_1, layout().set_column, set) < 0) {
        report_read_failure();
        return;
    }
    sync_rows_with_classes(*dw_1, classes, layout().set_column, set);
}

bool w_class_keshishu::may_store(Role role) {
    if (!shown_set().chosen()) return true;  // nothing of a set to check; the store says what is missing
    const Check check = role == Role::Save ? Check::Save : Check::Step;
    const QString set = shown_set().name;
    std::vector<SetClass> classes;
    if (!read_set_classes(set, classes)) {
        report_read_failure();
        return false;
    }
    // Missing data of an earlier step: the counts typed so far are stored first, and a failed store
    // keeps the user here.
    if (classes.empty()) {
        if (store())
            give_way_to(win::w_class, check == Check::Save ? QStringLiteral("请输入班级资料!") : QStringLiteral("请输入%1班级资料!").arg(set));
        return false;
    }
    DataStore cells(griddef(QStringLiteral("dw_class_classes")));
    if (load_set_rows(cells, col::term_name, set) < 0) {
        report_read_failure();
        return false;
    }
    // Each class needs its row of lesson cells, and each row its class: paired by name.
    Expected expected;
    const int week = std::min(shown_set().days * shown_set().periods, kMaxWeekCells);
    for (int r = 1; r <= cells.rowcount(); ++r) {
        long long n = check == Check::Step ? week : 0;
        for (int k = 1; k <= week; ++k) {
            const QString cell = cells.getitemstring(r, k + 1);
            if (check == Check::Step && cell == kNoLessonCell) --n;
            if (check == Check::Save && cell == kLessonCell) ++n;
        }
        expected.emplace(cells.getitemstring(r, kClass), n);
    }
    bool paired = static_cast<int>(expected.size()) == static_cast<int>(classes.size()) && cells.rowcount() == static_cast<int>(classes.size());
    for (const SetClass& c : classes) paired = paired && expected.count(c.name) != 0;
    if (!paired) {
        if (store())
            give_way_to(win::w_classes, check == Check::Save ? QStringLiteral("请安排课时!") : QStringLiteral("请安排%1课时!").arg(set));
        return false;
    }
    dw_1->accepttext();
    for (int row = 1; row <= dw_1->rowcount(); ++row) {
        if (dw_1->isnull(row, kTotal)) continue;  // a count without a value: no total to compare
        const QString name = dw_1->getitemstring(row, kClass);
        const auto it = expected.find(name);
        const long long want = it == expected.end() ? 0 : it->second;  // a class without a row has none
        const long long total = dw_1->getitemnumber(row, kTotal);
        if (total == want) continue;
        if (check == Check::Save) {
            messagebox(QStringLiteral("警告"), name + QStringLiteral("的课时数设置有误,请检查!"));
            dw_1->setrow(row);
        } else {
            messagebox(QStringLiteral("警告"), QStringLiteral("%1的课时数设置有误,课时总数应为%2,但现在为%3").arg(name).arg(want).arg(total));
            dw_1->setrow(row);
            dw_1->setcolumn(1);
            dw_1->setfocus();
        }
        return false;
    }
    return true;
}

QString w_class_keshishu::value_problem(int col, QString& value) const {
    if (subject_of_column(dw_1->columnname(col)) == 0) return ClassGridWindow::value_problem(col, value);
    return lessons_problem(value, lessons_per_week_limit(shown_set().days, shown_set().periods));
}

// A count set for the first class of a grade goes to every later class of the grade.
int w_class_keshishu::item_changed(int row, int col, const QString& data) {
    if (subject_of_column(dw_1->columnname(col)) == 0) return DataWindow::kAccept;
    copy_to_later_classes_of_grade(*dw_1, shown_set().name, row, col, data.trimmed().isEmpty() ? QVariant() : QVariant(data));
    return DataWindow::kAccept;
}

}  // namespace orv
