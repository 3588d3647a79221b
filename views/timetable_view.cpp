/*
 * Builds the two kinds of timetable window and the helpers they share for sizing a set's week. In
 * both, set_week turns a set's name into days and periods, and these decide which grid columns
 * show. The overview window changes sets through switch_to_set and gets its rows through
 * load_rows, while drill_down passes a checked row to open_row. The week window is filled by
 * begin_week, then put_cell for the lessons, then end_week, which turns drawing on again.
 */
#include "views/timetable_view.h"

#include "app/set_list.h"
#include "app/read_failure.h"
#include "engine/working_state.h"
#include "output/print_panel.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "runtime/ui/units.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

// Indexed by period - 1. The list needs at least kMaxPeriods entries, because period_label checks
// against that limit and not against the list's length.
const QStringList kPeriodLabels = {QStringLiteral("一"),   QStringLiteral("二"),   QStringLiteral("三"),
                                   QStringLiteral("四"),   QStringLiteral("五"),   QStringLiteral("六"),
                                   QStringLiteral("七"),   QStringLiteral("八"),   QStringLiteral("九"),
                                   QStringLiteral("十"),   QStringLiteral("十一"), QStringLiteral("十二"),
                                   QStringLiteral("十三"), QStringLiteral("十四")};

}  // namespace

bool read_set_week(const QString& set_name, int& days, int& periods) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")));
    const int rows = ds.retrieve(eq(col::biao_name, set_name));
    // A negative count is a failed read and is reported; it then also fails the next test, so the
    // caller sees the same false as for a set without a row.
    if (rows < 0) report_read_failure();
    if (rows < 1) return false;
    days = static_cast<int>(ds.getitemnumber(1, col::week_count));
    periods = static_cast<int>(ds.getitemnumber(1, col::class_count));
    return true;
}

bool week_fits(int days, int periods) {
    // With at most 7 days and 14 periods the product reaches 98, so the cell limit of 100 starts
    // to matter only when one of the other limits is raised.
    return days >= 1 && days <= kMaxDays && periods >= 1 && periods <= kMaxPeriods && days * periods <= kMaxWeekCells;
}

SetWeek set_week(const QString& set_name) {
    SetWeek week;
    // The read may already have stored numbers that do not fit, so both are put back to 0
    // together. Callers can then loop over days or cells without a check of their own.
    if (!read_set_week(set_name, week.days, week.periods) || !week_fits(week.days, week.periods)) week = SetWeek{};
    return week;
}

QString period_label(int period) {
    return period >= 1 && period <= kMaxPeriods ? kPeriodLabels[period - 1] : QString();
}

QString week_cell_heading(int k, int periods) {
    // Tested before the cell helpers run, so they are not called with a period count of 0.
    if (periods < 1 || k < 1) return QString();
    const int d = cell_day(k, periods);
    if (d > kMaxDays) return QString();
    return QString::number(cell_period(k, periods)) + QLatin1Char('\n') + weekday_name(d);
}

void show_week_cells(DataWindow& dw, const SetWeek& week) {
    const int cells = week.cells();
    dw.setredraw(false);
    // Runs over all possible cells, not just this set's, so columns left visible by a longer week
    // are hidden again. A week of 5 days with 6 periods has 30 cells: columns 2 to 31 show and the
    // rest disappear.
    for (int k = 1; k <= kMaxWeekCells; ++k) {
        dw.setvisible(k + 1, k <= cells);
        if (k <= cells) dw.setheading(k + 1, week_cell_heading(k, week.periods));
    }
    dw.setvisible(col::term_name, false);
    dw.setredraw(true);
}

void make_read_only(DataWindow& dw) {
    for (int c = 1; c <= dw.columncount(); ++c) dw.setprotect(c, Protect::Yes);
}

int highlighted_row(const DataWindow& dw) {
    for (int r = 1; r <= dw.rowcount(); ++r)
        if (dw.isselected(r)) return r;
    // Grid rows count from 1, so 0 is free to mean none, and drill_down ignores it.
    return 0;
}

// ---------------------------------------------------------------- OverviewWindow

OverviewWindow::OverviewWindow(Layout layout) : Window(WindowKind::Main), layout_(std::move(layout)) {}
// Defined here, where PrintPanel is a complete type; the header only declares it, and the
// unique_ptr member needs the full class to delete it.
OverviewWindow::~OverviewWindow() = default;

void OverviewWindow::on_create() {
    set_title(layout_.title);
    set_style({.maximize_box = false, .resizable = false});
    move(512, 152);
    resize(4201, 2912);
    // Without a hint st_2 stays null, as query_button does without a caption.
    if (!layout_.hint.isEmpty()) {
        st_2 = add<StaticText>(QStringLiteral("st_2"), layout_.hint);
        st_2->set_geometry(658, 40, 2980, 80);
        st_2->set_enabled(false);
    }
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(layout_.grid));
    dw_1->set_geometry(658, 128, 2980, 2176);
    const bool query = !layout_.query_caption.isEmpty();
    if (query) {
        query_button = add<CommandButton>(QStringLiteral("cb_4"), layout_.query_caption);
        query_button->set_geometry(1906, 2384, 325, 108);
        // The earlier build's query button does nothing.
        query_button->on(QStringLiteral("clicked"), [this] {
            // With no row highlighted, query_row as defined here gives 0 and drill_down returns
            // without opening anything.
            if constexpr (!kLibraryEdition) drill_down(query_row(), false);
        });
    }
    export_button = add<CommandButton>(layout_.export_name, QStringLiteral("另存为"));
    // The export and print buttons trade places: with a query button, print stands at 2284 and
    // export at 2662; without one, the reverse.
    export_button->set_geometry(query ? 2662 : 2284, 2384, 325, 108);
    // Before a set is shown as well: the file then holds the headings alone.
    export_button->on(QStringLiteral("clicked"), [this] { export_grid(); });
    // The panel is given the grid by reference, so dw_1 has to exist first.
    panel = std::make_unique<PrintPanel>(*this, *dw_1,
                                         PrintPanel::Host{layout_.close_name, QStringLiteral("关闭"), layout_.print_closes});
    panel->place_column(3666, 256);
    panel->place_buttons(query ? 2284 : 2662, 3040, 2384);

    if (query) dw_1->doubleclicked = [this](int row, int) { drill_down(row, true); };
    attach_grid_menu(*dw_1, layout_.menu);
    make_read_only(*dw_1);
}

ListView* OverviewWindow::add_set_list(bool oldest_first) {
    auto* lv_1 = add<ListView>(QStringLiteral("lv_1"));
    lv_1->set_geometry(kPickerX, kPickerY, kPickerWidth, kPickerHeight);
    lv_1->set_font(QStringLiteral("宋体"), 10);
    lv_1->set_text_color(rgb(0, 0, 255));
    lv_1->set_view(ListViewMode::SmallIcon);
    // Remembered with its order so that on_activate can refill the same list. on_create does not
    // add the list, and in a window that never calls add_set_list on_activate does nothing.
    set_list_ = lv_1;
    set_order_ = oldest_first ? SetOrder::Created : SetOrder::AsRead;
    fill_set_view(*lv_1, set_order_, true);
    return lv_1;
}

void OverviewWindow::on_activate() {
    if (set_list_) fill_set_view(*set_list_, set_order_, false);
}

int OverviewWindow::query_row() const { return highlighted_row(*dw_1); }

void OverviewWindow::open_row(int) {}

// Changes the columns only; the rows stay until load_rows is called. For a set whose week cannot
// be laid out, both numbers become 0 and all cell columns are hidden.
void OverviewWindow::switch_to_set(const QString& set_name) {
    term = set_name;
    const SetWeek week = set_week(set_name);
    curren_week = week.days;
    curren_class = week.periods;
    show_week_cells(*dw_1, week);
}

bool OverviewWindow::load_rows(const Criteria& where) {
    if (!retrieve_or_report(*dw_1, where)) return false;
    dw_1->setsort(QStringLiteral("hanghao a"));
    dw_1->sort();
    return true;
}

void OverviewWindow::drill_down(int row, bool make_current) {
    if (row < 1 || row > dw_1->rowcount()) return;
    // The old highlight is cleared first, since highlighted_row returns the topmost selected row
    // and could otherwise find an earlier one.
    dw_1->selectrow(0, false);
    dw_1->selectrow(row, true);
    if (make_current) dw_1->setrow(row);
    open_row(row);
}

// ---------------------------------------------------------------- WeekWindow

WeekWindow::WeekWindow(Layout layout) : Window(WindowKind::Main), layout_(std::move(layout)) {}
WeekWindow::~WeekWindow() = default;

void WeekWindow::on_create() {
    set_title(layout_.title);
    set_style({.maximize_box = false, .resizable = false});
    move(512, 152);
    resize(4201, 2912);
    // One branch runs per edition, so either t_1 or the pair t_3 and t_6 stays null. begin_week
    // has to make the same choice.
    if constexpr (kLibraryEdition) {
        t_1 = add<StaticText>(QStringLiteral("t_1"));
        t_1->set_geometry(763, 92, 2600, 148);
        t_1->set_font(QStringLiteral("宋体"), 16);
    } else {
        t_3 = add<StaticText>(QStringLiteral("t_3"));
        t_3->set_geometry(763, 32, 1458, 148);
        t_3->set_font(QStringLiteral("Arial"), 24);
        t_6 = add<StaticText>(QStringLiteral("t_6"));
        t_6->set_geometry(2309, 120, 1102, 132);
        t_6->set_font(QStringLiteral("Arial"), 20);
    }
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_single_kechengbiao")));
    dw_1->set_geometry(20, 272, 3600, 2060);
    // Rows high enough for two lines of a lesson, and columns wide enough for either.
    dw_1->setwidth(1, units_to_pixels_x(520));
    // Column 1 holds the period label, which moves day d to column d + 1.
    for (int d = 1; d <= kMaxDays; ++d) dw_1->setwidth(d + 1, units_to_pixels_x(430));
    dw_1->setrowheight(units_to_pixels_y(200));
    export_button = add<CommandButton>(layout_.export_name, QStringLiteral("另存为"));
    export_button->set_geometry(2162, 2384, 325, 108);
    panel = std::make_unique<PrintPanel>(*this, *dw_1, PrintPanel::Host{QStringLiteral("cb_6"), layout_.close_caption});
    panel->place_column(3666, 256);
    panel->place_buttons(2540, 2918, 2384);
    export_button->on(QStringLiteral("clicked"), [this] { export_week(); });
    attach_grid_menu(*dw_1, GridMenuVariant::C);
    make_read_only(*dw_1);
}

void WeekWindow::begin_week(const QString& set_name, const QString& side_title) {
    biao = set_name;
    // The titles stand above the grid on screen and at the top of every printed page.
    if constexpr (kLibraryEdition) {
        t_1->set_text(side_title + QStringLiteral("  课程安排"));
        dw_1->settitles({{t_1->text(), 16, Qt::AlignHCenter}});
    } else {
        t_3->set_text(set_name);
        t_6->set_text(side_title);
        dw_1->settitles({{set_name, 24, Qt::AlignHCenter}, {side_title, 20, Qt::AlignRight}});
    }
    const SetWeek week = set_week(set_name);
    curren_week = week.days;
    curren_class = week.periods;
    // Drawing stays off after this method returns, so each call needs an end_week once the cells
    // are in.
    dw_1->setredraw(false);
    for (int d = 1; d <= kMaxDays; ++d) dw_1->setvisible(d + 1, d <= week.days);
    dw_1->reset();
    // The rows are appended in period order after the reset, so row p is period p, which put_cell
    // relies on. A set without a usable week gets no rows at all.
    for (int p = 1; p <= week.periods; ++p) dw_1->setitem(dw_1->insertrow(0), 1, period_label(p));
}

void WeekWindow::put_cell(int k, const QString& text) {
    // In a week of 5 days with 6 periods, cell 30 is the last one accepted and 31 is dropped. When
    // both numbers are 0 every k is dropped, so the cell helpers never see a period count of 0.
    if (k < 1 || k > curren_week * curren_class) return;
    dw_1->setitem(cell_period(k, curren_class), cell_day(k, curren_class) + 1, text);
}

void WeekWindow::end_week() { dw_1->setredraw(true); }

}  // namespace orv
