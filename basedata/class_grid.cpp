/*
 * Reads a set's classes and the subject names into plain lists, translates between subject numbers
 * and column names, and shapes class x subject grids from both. Callers read the lists first and
 * pass them in, since nothing is kept here between calls. Rows are tied to classes by name,
 * subjects to columns by list position, so the order of both reads matters.
 */
#include "basedata/class_grid.h"

#include "app/read_failure.h"
#include "basedata/set_rows.h"
#include "engine/working_state.h"
#include "runtime/datawindow.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kClassName = QStringLiteral("class_name");

}  // namespace

// Of two equal names the earlier class wins. The pointer leads into `list` and must not be used
// after that vector changes.
const SetClass* SetClasses::find(const QString& name) const {
    for (const SetClass& c : list)
        if (c.name == name) return &c;
    return nullptr;
}

QStringList SetClasses::names() const {
    QStringList out;
    for (const SetClass& c : list) out << c.name;
    return out;
}

// With 1A and then 1B in one grade, asking for 1B meets 1A first and gives false; 1A gives true.
bool SetClasses::first_of_grade(const QString& name) const {
    const SetClass* c = find(name);
    if (c == nullptr || c->grade.isEmpty()) return false;
    for (const SetClass& other : list)
        if (other.grade == c->grade) return other.name == name;
    return false;
}

bool read_set_classes(const QString& set, SetClasses& out) {
    out.list.clear();
    DataStore ds(griddef(QStringLiteral("dw_class")));
    // Only a negative result is a failure; a set without classes gives true and an empty list.
    if (load_set_rows(ds, QStringLiteral("term"), set) < 0) {
        report_read_failure();
        return false;
    }
    for (int row = 1; row <= ds.rowcount(); ++row)
        out.list.push_back({ds.getitemstring(row, kClassName), ds.getitemstring(row, QStringLiteral("grade_name"))});
    return true;
}

bool read_subject_names(QStringList& out) {
    out.clear();
    DataStore ds(griddef(QStringLiteral("dw_subject_name")));
    if (ds.retrieve() < 0) {
        report_read_failure();
        return false;
    }
    // List position, not subject_no, becomes the column number: subjects numbered 1, 2 and 5 head
    // subject_1, subject_2 and subject_3.
    ds.setsort(QStringLiteral("subject_no a"));
    ds.sort();
    for (int row = 1; row <= ds.rowcount() && row <= kMaxSubjects; ++row) out << ds.getitemstring(row, QStringLiteral("subject_name"));
    return true;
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
    // Comparing with the rebuilt name refuses other spellings: "subject_07" parses as 7, but that
    // column is "subject_7", so the result is 0.
    return ok && n >= 1 && n <= kMaxSubjects && column == subject_column(n) ? n : 0;
}

void lay_out_subject_columns(DataWindow& dw, const QStringList& subjects) {
    for (int n = 1; n <= kMaxSubjects; ++n) {
        // With 3 subjects, column 3 takes subjects[2] and column 4 is hidden. Setting both states
        // each time undoes the layout of an earlier, longer list.
        const bool used = n <= subjects.size();
        dw.setvisible(subject_column(n), used);
        if (used) dw.setheading(subject_column(n), subjects[n - 1]);
    }
}

void hide_bookkeeping_columns(DataWindow& dw) {
    for (const QString& col : {QStringLiteral("term_name"), kRowOrder, QStringLiteral("grade_name")})
        if (dw.definition().column_no(col) > 0) dw.setvisible(col, false);
}

void sync_rows_with_classes(DataStore& ds, const SetClasses& classes, const QString& set,
                            const std::function<void(int row, const SetClass&)>& init) {
    sync_rows_by_name(ds, kClassName, classes.names(), kRowOrder, [&](int row) {
        ds.setitem(row, QStringLiteral("term_name"), set);
        if (!init) return;
        // The class is looked up by the name in the row, so that name must be written before this
        // callback runs.
        if (const SetClass* c = classes.find(ds.getitemstring(row, kClassName))) init(row, *c);
    });
}

int copy_to_later_classes_of_grade(DataWindow& dw, int row, int col, const QVariant& value, const SetClasses& classes) {
    // A copied class name would give several rows the same name and break the pairing by name.
    if (row < 1 || col < 1 || dw.columnname(col) == kClassName) return 0;
    const QString name = dw.getitemstring(row, kClassName);
    if (!classes.first_of_grade(name)) return 0;
    // No null test is needed: first_of_grade is true only for a class that find returns.
    const QString grade = classes.find(name)->grade;
    int written = 0;
    for (int later = row + 1; later <= dw.rowcount(); ++later) {
        const SetClass* c = classes.find(dw.getitemstring(later, kClassName));
        if (c == nullptr || c->grade != grade) continue;
        if (dw.setitem(later, col, value) == 1) ++written;
    }
    return written;
}

}  // namespace orv
