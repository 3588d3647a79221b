/*
 * Builds and maintains what windows with one grid row per class have in common: controls, subject
 * columns, row upkeep and the copy within a grade. Column subject_N stands for subject number N,
 * and subject_column and subject_of_column convert between the two. Rows are paired with classes
 * by name, not position, so the class-name column must match the listed names exactly. Callers
 * supply the class and subject lists, except that the shorter copy overload reads the classes
 * itself.
 */
#include "entrykit/class_grid.h"

#include <algorithm>

#include "app/read_failure.h"
#include "entrykit/set_rows.h"
#include "engine/working_state.h"
#include "runtime/grid/datawindow.h"
#include "schema/columns.h"

namespace orv {

namespace {

const QString kClassName = col::class_name;

// The class of that exact name; nullptr when the set has none.
const SetClass* class_named(const std::vector<SetClass>& classes, const QString& name) {
    // The result points into the caller's vector and is good only while that vector stays
    // unchanged.
    for (const SetClass& c : classes)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

std::vector<Item> class_grid_items(const Prompt& step_no_set) {
    constexpr int y = 2484, w = 325, h = 108;
    return {
        {.name = "cb_5", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = 2862, .y = y, .width = w, .height = h},
        {.name = "cb_4", .kind = Kind::Button, .text = "下一步", .role = Role::Next, .x = 2395, .y = y, .width = w, .height = h, .no_set = step_no_set},
        {.name = "cb_3", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = 1929, .y = y, .width = w, .height = h, .no_set = step_no_set},
        {.name = "cb_2", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = 1463, .y = y, .width = w, .height = h},
        {.name = "st_1", .kind = Kind::Label, .text = "选择课程表", .x = 37, .y = 52, .width = 329, .height = 80, .enabled = false},
        {.name = "ddlb_1", .kind = Kind::Picker, .x = 366, .y = 40, .width = 800, .height = 100},
        {.name = "dw_1", .kind = Kind::Grid, .x = 37, .y = 192, .width = 4096, .height = 2176},
    };
}

void ClassGridWindow::on_create() {
    DataEntryWindow::on_create();
    hide_bookkeeping_columns(*dw_1);
    // Changes in the grid reach the derived window through the virtual item_changed, whose result
    // is handed back to the grid.
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return item_changed(row, col, data); };
}


// Literal texts only: the column names also serve the window layouts, which are built before any
// other global of this file.
QString subject_column(int n) { return QStringLiteral("subject_") + QString::number(n); }

QStringList subject_columns() {
    QStringList out;
    for (int n = 1; n <= kMaxSubjects; ++n) out << subject_column(n);
    return out;
}

int subject_of_column(const QString& column) {
    const QString prefix = QStringLiteral("subject_");
    if (!column.startsWith(prefix)) return 0;
    bool ok = false;
    const int n = column.mid(prefix.size()).toInt(&ok);
    // Comparing with the rebuilt name admits one spelling per number: "subject_07" parses as 7 but
    // is not "subject_7", so it gives 0.
    return ok && n >= 1 && n <= kMaxSubjects && column == subject_column(n) ? n : 0;
}

int lay_out_subject_columns(DataWindow& dw, const QStringList& subjects) {
    const int used = std::min(static_cast<int>(subjects.size()), kMaxSubjects);
    // Runs through all 50 columns so that ones left visible by a longer list are hidden again:
    // with 12 subjects, 13 to 50 are hidden. The list is 0-based, so column n takes subjects[n -
    // 1].
    for (int n = 1; n <= kMaxSubjects; ++n) {
        dw.setvisible(subject_column(n), n <= used);
        if (n <= used) dw.setheading(subject_column(n), subjects[n - 1]);
    }
    // A save stores nothing when the subject list is no longer the one the columns were laid out
    // for: column subject_N would then hold another subject's value.
    dw.setcolumnlist({QStringLiteral("subject_new"), col::subject_name, col::subject_no, subjects, QStringLiteral("课程列表")});
    return used;
}

void hide_bookkeeping_columns(DataWindow& dw) {
    // The lookup passes over a column that the grid's definition lacks.
    for (const QString& name : {QString(col::term_name), kRowOrder, QString(col::grade_name)})
        if (dw.definition().column_no(name) > 0) dw.setvisible(name, false);
}

void sync_rows_with_classes(DataStore& ds, const std::vector<SetClass>& classes, const QString& set_column, const QString& set,
                            const std::function<void(int row, const SetClass&)>& init) {
    QStringList names;
    QList<int> orders;
    for (const SetClass& c : classes) {
        names << c.name;
        orders << c.order;
    }
    // names and orders run in parallel, one entry per class. The callback finds the class through
    // the name in the row, so that name must be set before it runs.
    sync_rows_by_name(ds, kClassName, names, orders, kRowOrder, [&](int row) {
        ds.setitem(row, set_column, set);
        if (!init) return;
        if (const SetClass* c = class_named(classes, ds.getitemstring(row, kClassName))) init(row, *c);
    });
}

int copy_to_later_classes_of_grade(DataWindow& dw, int row, int col, const QVariant& value, const std::vector<SetClass>& classes) {
    // Copying the class name would give several rows one name and break their pairing with
    // classes.
    if (row < 1 || col < 1 || dw.columnname(col) == kClassName) return 0;
    const QString name = dw.getitemstring(row, kClassName);
    const SetClass* changed = class_named(classes, name);
    // Without the empty-grade test, classes lacking a grade would be treated as one group.
    if (changed == nullptr || changed->grade.isEmpty()) return 0;
    // Only the first class of the grade, in class-list order, is its template.
    for (const SetClass& c : classes) {
        // With 1A, 1B and 1C in one grade, a change to 1A goes on to 1B and 1C, while a change to
        // 1B meets 1A first and returns 0.
        if (c.grade != changed->grade) continue;
        if (c.name != name) return 0;
        break;
    }
    int written = 0;
    for (int later = row + 1; later <= dw.rowcount(); ++later) {
        const SetClass* c = class_named(classes, dw.getitemstring(later, kClassName));
        if (c == nullptr || c->grade != changed->grade) continue;
        if (dw.setitem(later, col, value) == 1) ++written;
    }
    return written;
}

void copy_to_later_classes_of_grade(DataWindow& dw, const QString& set, int row, int col, const QVariant& value) {
    std::vector<SetClass> classes;
    // Leaves before any row is touched, since an incomplete class list could misjudge which class
    // comes first in its grade.
    if (!read_set_classes(set, classes)) {
        report_read_failure();
        return;
    }
    copy_to_later_classes_of_grade(dw, row, col, value, classes);
}

}  // namespace orv
