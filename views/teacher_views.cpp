/*
 * Presents the teachers' side of the stored timetables: an overview per set, the week of one
 * teacher, and a grid of the teachers by class and subject. In both overview windows the item
 * chosen in the set list becomes `term`, which then selects the rows. Opening a row of the teacher
 * overview leads to the week window, by row number or, in the library edition, by name. By number,
 * the week is worked out from the class timetables, assignments and lesson counts; by name, it is
 * copied from stored cells.
 */
#include "views/teacher_views.h"

#include <QHash>
#include <QVariant>

#include "schema/window_names.h"
#include "engine/working_state.h"
#include "output/export.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kTermName = col::term_name;
const QString kClassName = col::class_name;
const QString kHanghao = col::hanghao;

// The rows of a per-set table of the set, in row order (name second, so that equal row numbers
// still give one order).
void read_set_rows(DataStore& ds, const QString& set_name, const QString& name_column) {
    ds.retrieve(eq(kTermName, set_name));
    // The order matters beyond display: show_week compares positions in the sorted teacher list,
    // and its searches take the first matching row.
    ds.setsort(QStringLiteral("hanghao a, %1 a").arg(name_column));
    ds.sort();
}

// The subject list in subject-number order: entry N - 1 is subject number N (at most 50).
QStringList read_subjects() {
    DataStore ds(griddef(QStringLiteral("dw_subject_name")));
    ds.retrieve();
    ds.setsort(QStringLiteral("subject_no a"));
    ds.sort();
    QStringList names;
    // The place in the list stands for the subject: the third row becomes entry 2, which the
    // callers pair with column 4 of the per-class tables.
    for (int r = 1; r <= ds.rowcount() && r <= kMaxSubjects; ++r)
        names << ds.getitemstring(r, col::subject_name);
    return names;
}

}  // namespace

// ---------------------------------------------------------------- w_teacher_kechengbiao

w_teacher_kechengbiao::w_teacher_kechengbiao()
    : OverviewWindow({.title = QStringLiteral("教师课程表查询"),
                      .grid = QStringLiteral("dw_teacher_subject"),
                      .hint = QStringLiteral("如需查询教师具体课程表，请双击查询的教师所在行"),
                      .query_caption = QStringLiteral("查询"),
                      .menu = GridMenuVariant::B}) {}
w_teacher_kechengbiao::~w_teacher_kechengbiao() = default;

void w_teacher_kechengbiao::on_create() {
    OverviewWindow::on_create();
    // The earlier build lists the sets as loaded and shows a set as soon as it is selected.
    lv_1 = add_set_list(!kLibraryEdition);
    lv_1->on(kLibraryEdition ? QStringLiteral("itemchanged") : QStringLiteral("doubleclicked"),
             [this](long index) { show_set(index); });
}

void w_teacher_kechengbiao::show_set(long index) {
    // List items count from 1, so 0 or a negative index means that no item is selected.
    if (index < 1 || index > lv_1->total_items()) return;
    // The switch comes first because the criterion below is built from `term`.
    // w_class_query::show_item does the reverse, loading by the item's label before it switches.
    switch_to_set(lv_1->item_label(index));
    load_rows(eq(kTermName, term));
    curren_teach = dw_1->rowcount();
}

int w_teacher_kechengbiao::query_row() const { return dw_1->getrow(); }

// The type of the second argument picks the overload: a name leads to show_stored_week, a row
// number to show_week.
void w_teacher_kechengbiao::open_row(int row) {
    if constexpr (kLibraryEdition) {
        open_single_teacher(term, dw_1->getitemstring(row, col::th_name));
    } else {
        open_single_teacher(term, static_cast<int>(dw_1->getitemnumber(row, kHanghao)));
    }
}

void w_teacher_kechengbiao::export_grid() {
    export_teacher_overview(*dw_1, term, curren_week, curren_class, curren_teach);
}

// ---------------------------------------------------------------- w_single_teacher

w_single_teacher::w_single_teacher()
    : WeekWindow({.title = QStringLiteral("教师课程表"),
                  .export_name = QStringLiteral("cb_2"),
                  .close_caption = QStringLiteral("关闭")}) {}
w_single_teacher::~w_single_teacher() = default;

// Works backwards from the classes: for each class and subject it asks whether the assigned name
// resolves to this teacher, and if so marks every cell of that class's week holding the subject.
void w_single_teacher::show_week(const QString& set_name, int hanghao) {
    DataStore teachers(griddef(QStringLiteral("dw_teacher")));
    read_set_rows(teachers, set_name, col::th_name);
    // `hanghao` is a stored value, `position` the row where it was found; the two may differ, for
    // example number 12 at row 9. Everything below compares positions.
    const int position = teachers.find(eq(kHanghao, hanghao), 1, teachers.rowcount());
    th_name = position >= 1 ? teachers.getitemstring(position, col::th_name) : QString();
    begin_week(set_name, th_name);
    if (position < 1) return end_week();

    const QStringList subjects = read_subjects();
    DataStore timetable(griddef(QStringLiteral("dw_kechengbiao")));
    DataStore assigned(griddef(QStringLiteral("dw_class_teacher")));
    DataStore counts(griddef(QStringLiteral("dw_subject_keshishu")));
    for (DataStore* ds : {&timetable, &assigned, &counts}) read_set_rows(*ds, set_name, kClassName);

    // The teacher of a class and subject is the first row of the teacher list with the assigned
    // name; a lesson counts for this teacher when that row is the one asked for.
    QHash<QString, int> first_row;
    // Runs from the last row to the first because insert replaces an earlier entry. For a name at
    // rows 3 and 7, 7 is stored first and then replaced by 3, so its lessons go to the teacher at
    // row 3.
    for (int t = teachers.rowcount(); t >= 1; --t) first_row.insert(teachers.getitemstring(t, col::th_name), t);

    // The class tables are paired by class name. A later class overwrites an earlier one in a cell.
    const int cells = curren_week * curren_class;
    // The rows of the lesson counts decide which classes are visited and in what order, and so
    // which class wins a cell that two of them claim.
    for (int i = 1; i <= counts.rowcount() && i <= kMaxClasses; ++i) {
        const QString cls = counts.getitemstring(i, kClassName);
        const int a = assigned.find(eq(kClassName, cls), 1, assigned.rowcount());
        const int w = timetable.find(eq(kClassName, cls), 1, timetable.rowcount());
        // A class needs both an assignment row and a stored week; lacking either, it adds nothing.
        if (a < 1 || w < 1) continue;
        for (int j = 1; j <= subjects.size(); ++j) {
            // The lesson count only switches a subject on or off. How many cells are filled
            // depends on the stored week, not on this number.
            if (counts.getitemnumber(i, j + 1) <= 0) continue;
            // A name missing from the teacher list gives 0, which cannot match, since `position`
            // is at least 1 here.
            if (first_row.value(assigned.getitemstring(a, j + 1), 0) != position) continue;
            for (int c = 1; c <= cells; ++c)
                if (timetable.getitemstring(w, c + 1) == subjects[j - 1])
                    put_cell(c, cls + kCellLineBreak + subjects[j - 1]);
        }
    }
    end_week();
}

// Needs no teacher list: the name itself selects the row, and the first row is used if there are
// several. Without a row the week stays empty, but th_name still holds the name asked for.
void w_single_teacher::show_stored_week(const QString& set_name, const QString& teacher) {
    th_name = teacher;
    begin_week(set_name, teacher);
    DataStore stored(griddef(QStringLiteral("dw_teacher_subject")));
    stored.retrieve(eq(kTermName, set_name).and_(col::th_name, teacher));
    // Column 1 is skipped: cell c lies in column c + 1, as in the class timetable.
    if (stored.rowcount() >= 1)
        for (int c = 1; c <= curren_week * curren_class; ++c) put_cell(c, stored.getitemstring(1, c + 1));
    end_week();
}

void w_single_teacher::export_week() { export_teacher_week(*dw_1, biao, th_name, curren_week, curren_class); }

// Returns null when open_window yields no window of this type; the caller then has no week to work
// with.
w_single_teacher* open_single_teacher(const QString& set_name, int hanghao) {
    auto* w = dynamic_cast<w_single_teacher*>(open_window(win::w_single_teacher));
    if (w) w->show_week(set_name, hanghao);
    return w;
}

w_single_teacher* open_single_teacher(const QString& set_name, const QString& teacher) {
    auto* w = dynamic_cast<w_single_teacher*>(open_window(win::w_single_teacher));
    if (w) w->show_stored_week(set_name, teacher);
    return w;
}

// ---------------------------------------------------------------- w_kerenjiao_query

w_kerenjiao_query::w_kerenjiao_query()
    : OverviewWindow({.title = QStringLiteral("科任教师查询"),
                      .grid = QStringLiteral("dw_class_teacher"),
                      .export_name = QStringLiteral("cb_4"),
                      .close_name = QStringLiteral("cb_6"),
                      .print_closes = true,
                      .menu = GridMenuVariant::B}) {}
w_kerenjiao_query::~w_kerenjiao_query() = default;

void w_kerenjiao_query::on_create() {
    OverviewWindow::on_create();
    lv_1 = add_set_list(false);
    // The list reports the item that gains the selection.
    lv_1->on(QStringLiteral("itemchanged"), [this](long index) { show_set(index); });
    // Every row loaded by show_set carries the same set name, the one selected in the list, so the
    // column would only repeat it.
    dw_1->setvisible(kTermName, false);
    dw_1->setvisible(kHanghao, false);
}

void w_kerenjiao_query::show_set(long index) {
    if (index < 1 || index > lv_1->total_items()) return;
    // `term` is assigned directly, without switch_to_set, because the columns here are subjects
    // rather than the cells of a week; the loop below sets their headings.
    term = lv_1->item_label(index);
    subject_name = read_subjects();
    // Redrawing is held back while the columns change one by one. It must be turned on again
    // below, so a return added in between would leave the grid frozen.
    dw_1->setredraw(false);
    // Covers all subject columns, not just those in use, so that columns left over from a longer
    // list are hidden. With 12 subjects, columns 2 to 13 are shown and the later ones hidden.
    for (int n = 1; n <= kMaxSubjects; ++n) {
        const bool used = n <= subject_name.size();
        dw_1->setvisible(n + 1, used);
        // The number stands above the name in the heading: subject 3 is headed by 3, a line break
        // and its name, in column 4.
        if (used) dw_1->setheading(n + 1, QString::number(n) + QLatin1Char('\n') + subject_name[n - 1]);
    }
    dw_1->setredraw(true);
    load_rows(eq(kTermName, term));
}

void w_kerenjiao_query::export_grid() { export_file(*dw_1); }

}  // namespace orv
