#include "views/class_views.h"

#include <QVariant>

#include "app/grid_menu.h"
#include "output/export.h"
#include "output/print_panel.h"
#include "runtime/controls.h"
#include "runtime/datastore.h"
#include "runtime/datawindow.h"
#include "runtime/units.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QStringList kWeekdays = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                               QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                               QStringLiteral("星期七")};
const QStringList kPeriodLabels = {QStringLiteral("一"),   QStringLiteral("二"),   QStringLiteral("三"),
                                   QStringLiteral("四"),   QStringLiteral("五"),   QStringLiteral("六"),
                                   QStringLiteral("七"),   QStringLiteral("八"),   QStringLiteral("九"),
                                   QStringLiteral("十"),   QStringLiteral("十一"), QStringLiteral("十二"),
                                   QStringLiteral("十三"), QStringLiteral("十四")};
constexpr int kMaxDays = 7;
constexpr int kMaxPeriods = 14;
constexpr int kMaxCells = 100;

// Day and period of week cell k (1-based) in a week of `periods` periods a day.
int day_of(int k, int periods) { return (k + periods - 1) / periods; }
int period_of(int k, int periods) { return k % periods == 0 ? periods : k % periods; }

// A week the views can lay out: at most 7 days, 14 periods and 100 cells; anything else counts as
// no week at all, so a damaged set row never indexes past the headings or the grid.
bool week_fits(int days, int periods) {
    return days >= 1 && days <= kMaxDays && periods >= 1 && periods <= kMaxPeriods && days * periods <= kMaxCells;
}

void make_read_only(DataWindow& dw) {
    for (int c = 1; c <= dw.columncount(); ++c) dw.setprotect(c, Protect::Yes);
}

}  // namespace

bool read_set_week(const QString& set_name, int& days, int& periods) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")));
    if (ds.retrieve(eq(QStringLiteral("biao_name"), set_name)) < 1) return false;
    days = static_cast<int>(ds.getitemnumber(1, QStringLiteral("week_count")));
    periods = static_cast<int>(ds.getitemnumber(1, QStringLiteral("class_count")));
    return true;
}

QString week_cell_heading(int k, int periods) {
    if (periods < 1 || k < 1) return QString();
    const int d = day_of(k, periods);
    if (d > kMaxDays) return QString();
    return QString::number(period_of(k, periods)) + QLatin1Char('\n') + kWeekdays[d - 1];
}

// ---------------------------------------------------------------- w_class_query

w_class_query::w_class_query() : Window(WindowKind::Main) {}
w_class_query::~w_class_query() = default;

void w_class_query::on_create() {
    set_title(QStringLiteral("班级课程表查询"));
    move(512, 152);
    resize(4201, 2912);
    tv_1 = add<TreeView>(QStringLiteral("tv_1"));
    tv_1->set_geometry(0, 128, 640, 2176);
    tv_1->set_font(QStringLiteral("宋体"), 10);
    tv_1->set_text_color(rgb(0, 0, 255));
    st_2 = add<StaticText>(QStringLiteral("st_2"), QStringLiteral("如需查询班级具体课程表，请双击查询的班级所在行"));
    st_2->set_geometry(658, 40, 2980, 80);
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_kechengbiao")));
    dw_1->set_geometry(658, 128, 2980, 2176);
    cb_4 = add<CommandButton>(QStringLiteral("cb_4"), QStringLiteral(" 查询"));
    cb_4->set_geometry(1906, 2384, 325, 108);
    cb_6 = add<CommandButton>(QStringLiteral("cb_6"), QStringLiteral("另存为"));
    cb_6->set_geometry(2662, 2384, 325, 108);
    panel = std::make_unique<PrintPanel>(*this, *dw_1, PrintPanel::Host{QStringLiteral("cb_7"), QStringLiteral("关闭")});
    panel->place_column(3666, 256);
    panel->place_buttons(2284, 3040, 2384);

    tv_1->on(QStringLiteral("doubleclicked"), [this](long handle) { show_item(handle); });
    dw_1->doubleclicked = [this](int row, int) { drill_down(row, true); };
    cb_4->on(QStringLiteral("clicked"), [this] { drill_down(chosen_row(), false); });
    cb_6->on(QStringLiteral("clicked"), [this] {
        if (ls_select_term.isEmpty()) return;
        export_class_overview(*dw_1, ls_select_term, curren_week, curren_class, curren_banji);
    });
    attach_grid_menu(*dw_1, GridMenuVariant::A);
}

void w_class_query::on_open() {
    tv_1->delete_item(0);
    const long root = tv_1->insert_item_first(0, QStringLiteral("全部课程表"), 1, 1);
    make_read_only(*dw_1);

    DataStore sets(griddef(QStringLiteral("dw_biaoname")));
    sets.retrieve();
    sets.setsort(QStringLiteral("create_time a"));
    sets.sort();
    DataStore classes(griddef(QStringLiteral("dw_class")));
    classes.retrieve();
    classes.setsort(QStringLiteral("hanghao a"));
    classes.sort();

    for (int i = 1; i <= sets.rowcount(); ++i) {
        const QString set_name = sets.getitemstring(i, QStringLiteral("biao_name"));
        const long set_item = tv_1->insert_item_first(root, set_name, 2, 2);
        classes.setfilter(eq(QStringLiteral("term"), set_name));
        classes.filter();
        // One grade item per run of consecutive classes that share a grade. Classes without a
        // grade (null) neither start nor end a run, also before the first class that has one.
        bool have_grade = false;
        QString grade;
        for (int j = 1; j <= classes.rowcount(); ++j) {
            if (classes.isnull(j, QStringLiteral("grade_name"))) continue;
            const QString g = classes.getitemstring(j, QStringLiteral("grade_name"));
            if (have_grade && g == grade) continue;
            grade = g;
            have_grade = true;
            tv_1->insert_item_last(set_item, grade, 3, 3);
        }
    }
}

void w_class_query::show_item(long handle) {
    const auto item = tv_1->item(handle);
    if (item && item->level == 2) {
        if (item->label != ls_select_term) switch_to_set(item->label);
        load_rows(item->label, nullptr);
    } else if (item && item->level == 3) {
        const auto set_item = tv_1->item(item->parent);
        if (set_item) {
            if (set_item->label != ls_select_term) switch_to_set(set_item->label);
            load_rows(set_item->label, &item->label);
        }
    }
    curren_banji = dw_1->rowcount();
}

void w_class_query::switch_to_set(const QString& set_name) {
    ls_select_term = set_name;
    int days = 0, periods = 0;
    if (!read_set_week(set_name, days, periods) || !week_fits(days, periods)) days = periods = 0;
    curren_week = days;
    curren_class = periods;
    const int cells = days * periods;
    dw_1->setredraw(false);
    for (int k = 1; k <= kMaxCells; ++k) {
        dw_1->setvisible(k + 1, k <= cells);
        if (k <= cells) dw_1->setheading(k + 1, week_cell_heading(k, periods));
    }
    dw_1->setvisible(QStringLiteral("term_name"), false);
    dw_1->setredraw(true);
}

void w_class_query::load_rows(const QString& set_name, const QString* grade) {
    Criteria where = eq(QStringLiteral("term_name"), set_name);
    if (grade) where.and_(QStringLiteral("grade_name"), *grade);
    dw_1->reset();
    dw_1->retrieve(where);
    dw_1->setsort(QStringLiteral("hanghao a"));
    dw_1->sort();
}

int w_class_query::chosen_row() const {
    for (int r = 1; r <= dw_1->rowcount(); ++r)
        if (dw_1->isselected(r)) return r;
    return 0;
}

void w_class_query::drill_down(int row, bool make_current) {
    if (row < 1 || row > dw_1->rowcount()) return;
    dw_1->selectrow(0, false);
    dw_1->selectrow(row, true);
    if (make_current) dw_1->setrow(row);
    open_single_class(ls_select_term, dw_1->getitemstring(row, QStringLiteral("class_name")));
}

// ---------------------------------------------------------------- w_single_class

w_single_class::w_single_class() : Window(WindowKind::Main) {}
w_single_class::~w_single_class() = default;

void w_single_class::on_create() {
    set_title(QStringLiteral("班级课程表"));
    move(512, 152);
    resize(4201, 2912);
    t_3 = add<StaticText>(QStringLiteral("t_3"));
    t_3->set_geometry(763, 32, 1458, 148);
    t_3->set_font(QStringLiteral("Arial"), 24);
    t_6 = add<StaticText>(QStringLiteral("t_6"));
    t_6->set_geometry(2309, 120, 1102, 132);
    t_6->set_font(QStringLiteral("Arial"), 20);
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_single_kechengbiao")));
    dw_1->set_geometry(20, 272, 3600, 2060);
    // Rows high enough for a subject over its teacher, and columns wide enough for either.
    dw_1->setwidth(1, units_to_pixels_x(520));
    for (int d = 1; d <= kMaxDays; ++d) dw_1->setwidth(d + 1, units_to_pixels_x(430));
    dw_1->setrowheight(units_to_pixels_y(200));
    cb_4 = add<CommandButton>(QStringLiteral("cb_4"), QStringLiteral("另存为"));
    cb_4->set_geometry(2162, 2384, 325, 108);
    panel = std::make_unique<PrintPanel>(*this, *dw_1, PrintPanel::Host{QStringLiteral("cb_6"), QStringLiteral(" 关闭")});
    panel->place_column(3666, 256);
    panel->place_buttons(2540, 2918, 2384);
    cb_4->on(QStringLiteral("clicked"),
             [this] { export_class_week(*dw_1, biao, class_query, curren_week, curren_class); });
    attach_grid_menu(*dw_1, GridMenuVariant::C);
    make_read_only(*dw_1);
}

void w_single_class::show_week(const QString& set_name, const QString& class_name) {
    biao = set_name;
    class_query = class_name;
    t_3->set_text(set_name);
    t_6->set_text(class_name);
    int days = 0, periods = 0;
    if (!read_set_week(set_name, days, periods) || !week_fits(days, periods)) days = periods = 0;
    curren_week = days;
    curren_class = periods;
    for (int d = 1; d <= kMaxDays; ++d) dw_1->setvisible(d + 1, d <= days);

    dw_1->setredraw(false);
    dw_1->reset();
    for (int p = 1; p <= periods; ++p) dw_1->setitem(dw_1->insertrow(0), 1, kPeriodLabels[p - 1]);

    const Criteria of_class = eq(QStringLiteral("term_name"), set_name).and_(QStringLiteral("class_name"), class_name);
    DataStore timetable(griddef(QStringLiteral("dw_kechengbiao")));
    timetable.retrieve(of_class);
    DataStore teachers(griddef(QStringLiteral("dw_class_teacher")));
    teachers.retrieve(of_class);
    // Subjects by number, as the class's teacher columns are numbered.
    DataStore subjects(griddef(QStringLiteral("dw_subject_name")));
    subjects.retrieve();
    subjects.setsort(QStringLiteral("subject_no a"));
    subjects.sort();

    if (timetable.rowcount() >= 1) {
        for (int k = 1; k <= days * periods; ++k) {
            if (timetable.isnull(1, k + 1)) continue;
            const QString s = timetable.getitemstring(1, k + 1);
            if (s.trimmed().isEmpty()) continue;
            QString teacher;
            for (int j = 1; j <= subjects.rowcount(); ++j) {
                if (subjects.getitemstring(j, QStringLiteral("subject_name")) != s) continue;
                const int no = static_cast<int>(subjects.getitemnumber(j, QStringLiteral("subject_no")));
                const QString column = QStringLiteral("subject_%1").arg(no);
                if (teachers.rowcount() >= 1 && teachers.column_no(column) > 0 && !teachers.isnull(1, column))
                    teacher = teachers.getitemstring(1, column);
                break;
            }
            if (teacher.trimmed().isEmpty()) teacher = QStringLiteral("无");
            dw_1->setitem(period_of(k, periods), day_of(k, periods) + 1, s + QStringLiteral("\n\r") + teacher);
        }
    }
    dw_1->setredraw(true);
}

w_single_class* open_single_class(const QString& set_name, const QString& class_name) {
    auto* w = dynamic_cast<w_single_class*>(open_window(QStringLiteral("w_single_class")));
    if (w) w->show_week(set_name, class_name);
    return w;
}

void register_view_windows() {
    register_window(QStringLiteral("w_class_query"), [] { return std::make_unique<w_class_query>(); });
    register_window(QStringLiteral("w_single_class"), [] { return std::make_unique<w_single_class>(); });
}

}  // namespace orv
