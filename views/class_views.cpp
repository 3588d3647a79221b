/*
 * Presents the stored class timetables at two depths: an overview grid filled from a tree of sets
 * and grades, and the week of one class. A double-click in the tree loads rows by set name,
 * narrowed by grade where one was chosen, and then moves `term` to that set. Opening a row hands
 * `term` and the class name to open_single_class, which has the week window rebuild itself. Both
 * paths read before they change what is shown, and cells are written only between begin_week and
 * end_week.
 */
#include "views/class_views.h"

#include <QVariant>

#include "app/set_list.h"
#include "app/read_failure.h"
#include "schema/window_names.h"
#include "output/export.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "runtime/ui/units.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

// ---------------------------------------------------------------- w_class_query

w_class_query::w_class_query()
    : OverviewWindow({.title = QStringLiteral("班级课程表查询"),
                      .grid = QStringLiteral("dw_kechengbiao"),
                      .hint = QStringLiteral("如需查询班级具体课程表，请双击查询的班级所在行"),
                      .query_caption = QStringLiteral(" 查询"),
                      .menu = GridMenuVariant::A}) {}
w_class_query::~w_class_query() = default;

void w_class_query::on_create() {
    OverviewWindow::on_create();
    tv_1 = add<TreeView>(QStringLiteral("tv_1"));
    tv_1->set_geometry(kPickerX, kPickerY, kPickerWidth, kPickerHeight);
    tv_1->set_font(QStringLiteral("宋体"), 10);
    tv_1->set_text_color(rgb(0, 0, 255));
    tv_1->on(QStringLiteral("doubleclicked"), [this](long handle) { show_item(handle); });
}

// The first build passes true, which also bypasses the comparison with tree_sets_, so the tree is
// filled even when no set is stored.
void w_class_query::on_open() { fill_tree(true); }

void w_class_query::on_activate() { fill_tree(false); }

// The set names are read and compared before the classes are, so an activation with unchanged sets
// costs one read. Both reads come before the old tree is deleted; a failure of either leaves it
// standing.
void w_class_query::fill_tree(bool report) {
    DataStore sets(griddef(QStringLiteral("dw_biaoname")));
    DataStore classes(griddef(QStringLiteral("dw_class")));
    // Only a negative result counts as a failure. Zero rows are a valid answer and give a tree
    // with nothing below its root.
    const auto read = [report](DataStore& ds) { return report ? retrieve_or_report(ds) : ds.retrieve() >= 0; };
    if (!read(sets)) return;
    sort_by_creation(sets);
    QStringList names;
    for (int i = 1; i <= sets.rowcount(); ++i) names << sets.getitemstring(i, col::biao_name);
    // The same sets: the tree stays as the user opened it.
    if (!report && names == tree_sets_) return;
    if (!read(classes)) return;
    // The grade items below depend on this order, because only neighbouring classes of one grade
    // share an item.
    classes.setsort(QStringLiteral("hanghao a"));
    classes.sort();
    // Recorded only after both reads succeeded, so that a failed read of the classes is tried
    // again at the next activation.
    tree_sets_ = names;

    tv_1->delete_item(0);
    const long root = tv_1->insert_item_first(0, QStringLiteral("全部课程表"), 1, 1);

    for (int i = 1; i <= sets.rowcount(); ++i) {
        const QString set_name = sets.getitemstring(i, col::biao_name);
        const long set_item = tv_1->insert_item_first(root, set_name, 2, 2);
        // The class list names its set in col::term, while the timetable rows are selected by
        // col::term_name.
        classes.setfilter(eq(col::term, set_name));
        classes.filter();
        // One grade item per run of consecutive classes that share a grade. Classes without a
        // grade (null) neither start nor end a run, also before the first class that has one.
        bool have_grade = false;
        QString grade;
        for (int j = 1; j <= classes.rowcount(); ++j) {
            if (classes.isnull(j, col::grade_name)) continue;
            const QString g = classes.getitemstring(j, col::grade_name);
            // Grades A, A, null, A, B give the items A and B; A, B, A gives three items, as the
            // second A starts a new run.
            if (have_grade && g == grade) continue;
            grade = g;
            have_grade = true;
            tv_1->insert_item_last(set_item, grade, 3, 3);
        }
    }
}

// The level tells what was clicked: 1 is the root, 2 a set, 3 a grade. The root and an unknown
// handle load nothing.
void w_class_query::show_item(long handle) {
    const auto item = tv_1->item(handle);
    // The rows are read first: a failed read leaves the window showing the set it showed.
    if (item && item->level == 2) {
        if (!load_rows(eq(col::term_name, item->label))) return;
        // The headings are switched only when the set differs from the one shown; another grade of
        // the same set needs new rows alone.
        if (item->label != term) switch_to_set(item->label);
    } else if (item && item->level == 3) {
        // A grade item carries only its own label, and the same grade can occur under several
        // sets, so the set comes from the parent item.
        const auto set_item = tv_1->item(item->parent);
        if (set_item) {
            if (!load_rows(eq(col::term_name, set_item->label).and_(col::grade_name, item->label))) return;
            if (set_item->label != term) switch_to_set(set_item->label);
        }
    }
    curren_banji = dw_1->rowcount();
}

// The set is taken from `term`, not from the tree's selection, so `term` must name the set whose
// rows the grid holds.
void w_class_query::open_row(int row) {
    open_single_class(term, dw_1->getitemstring(row, col::class_name));
}

void w_class_query::export_grid() {
    export_class_overview(*dw_1, term, curren_week, curren_class, curren_banji);
}

// ---------------------------------------------------------------- w_single_class

w_single_class::w_single_class()
    : WeekWindow({.title = QStringLiteral("班级课程表"),
                  .export_name = QStringLiteral("cb_4"),
                  .close_caption = QStringLiteral(" 关闭")}) {}
w_single_class::~w_single_class() = default;

void w_single_class::show_week(const QString& set_name, const QString& class_name) {
    // Everything is read before the week is laid out: a failed read leaves the week shown as it was.
    const Criteria of_class = eq(col::term_name, set_name).and_(col::class_name, class_name);
    DataStore timetable(griddef(QStringLiteral("dw_kechengbiao")));
    DataStore teachers(griddef(QStringLiteral("dw_class_teacher")));
    // Subjects by number, as the class's teacher columns are numbered.
    DataStore subjects(griddef(QStringLiteral("dw_subject_name")));
    if (!retrieve_or_report(timetable, of_class)) return;
    if constexpr (!kLibraryEdition) {
        if (!retrieve_or_report(teachers, of_class) || !retrieve_or_report(subjects)) return;
    }
    // Set only after the reads succeeded, since export_week uses it and must name the class on
    // screen.
    class_query = class_name;
    begin_week(set_name, class_name);
    // A class without a stored row still passes through end_week, so that each begin_week has its
    // counterpart.
    if (timetable.rowcount() < 1) return end_week();

    if constexpr (kLibraryEdition) {
        // The earlier build shows the stored cells as they are, without the teachers.
        for (int k = 1; k <= curren_week * curren_class; ++k) put_cell(k, timetable.getitemstring(1, k + 1));
        return end_week();
    }

    // The search below stops at the first subject of that name, so among equal names the lowest
    // number decides.
    subjects.setsort(QStringLiteral("subject_no a"));
    subjects.sort();

    // Cell k is stored in column k + 1. With curren_week 5 and curren_class 8, cells 1 to 40 come
    // from columns 2 to 41.
    for (int k = 1; k <= curren_week * curren_class; ++k) {
        if (timetable.isnull(1, k + 1)) continue;
        const QString s = timetable.getitemstring(1, k + 1);
        if (s.trimmed().isEmpty()) continue;
        QString teacher;
        for (int j = 1; j <= subjects.rowcount(); ++j) {
            if (subjects.getitemstring(j, col::subject_name) != s) continue;
            const int no = static_cast<int>(subjects.getitemnumber(j, col::subject_no));
            // Subject number 7 leads to the column subject_7. The column is looked up before it is
            // read because a number may have no column in the grid definition.
            const QString column = QStringLiteral("subject_%1").arg(no);
            if (teachers.rowcount() >= 1 && teachers.column_no(column) > 0 && !teachers.isnull(1, column))
                teacher = teachers.getitemstring(1, column);
            break;
        }
        // Reached without a name when the subject is not listed, the class has no teacher row, the
        // column does not exist, or its value is null or blank.
        if (teacher.trimmed().isEmpty()) teacher = QStringLiteral("无");
        put_cell(k, s + kCellLineBreak + teacher);
    }
    end_week();
}

void w_single_class::export_week() { export_class_week(*dw_1, biao, class_query, curren_week, curren_class); }

// Returns null, with no week built, when open_window yields no window of this type.
w_single_class* open_single_class(const QString& set_name, const QString& class_name) {
    auto* w = dynamic_cast<w_single_class*>(open_window(win::w_single_class));
    if (w) w->show_week(set_name, class_name);
    return w;
}

}  // namespace orv
