/*
 * Shows the stored room timetable in two steps, both reading the grid definition
 * dw_classroom_subject. Choosing a set in the list reloads the overview with that set's rooms;
 * opening a row passes set and room on to the week window, which reads that room's row again and
 * spreads its columns over the week's cells.
 */
#include "library/special_rooms.h"

#include "schema/window_names.h"
#include "output/export.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

// ---------------------------------------------------------------- w_classroom_kechengbiao

w_classroom_kechengbiao::w_classroom_kechengbiao()
    : OverviewWindow({.title = QStringLiteral("功能室课程表查询"),
                      .grid = QStringLiteral("dw_classroom_subject"),
                      .hint = QStringLiteral("如需查询某功能室详细的课程表，请双击查询的功能室所在行"),
                      .menu = GridMenuVariant::A}) {}
w_classroom_kechengbiao::~w_classroom_kechengbiao() = default;

void w_classroom_kechengbiao::on_create() {
    // The base part goes first, as dw_1, used below, is not made by this class.
    OverviewWindow::on_create();
    cb_1 = add<CommandButton>(QStringLiteral("cb_1"), QStringLiteral(" 详细查询"));
    cb_1->set_geometry(1906, 2384, 325, 108);
    cb_1->set_visible(false);
    // The sets as the database lists them; the list reports every item whose state changes, and
    // the set of the reported item is shown.
    lv_1 = add_set_list(false);
    lv_1->on(QStringLiteral("itemchanged"), [this](long index) { show_set(index); });
    dw_1->doubleclicked = [this](int row, int) { drill_down(row, false); };
}

void w_classroom_kechengbiao::show_set(long index) {
    // Items count from 1: in a list of three, 0 and 4 are ignored, and an empty list ignores every
    // index.
    if (index < 1 || index > lv_1->total_items()) return;
    // Must precede the load, whose filter takes the set name from `term`.
    switch_to_set(lv_1->item_label(index));
    load_rows(eq(col::term_name, term));
}

// Passes on the set shown here, which need not be the current set.
void w_classroom_kechengbiao::open_row(int row) {
    open_single_classroom(term, dw_1->getitemstring(row, col::class_room));
}

void w_classroom_kechengbiao::export_grid() { export_file(*dw_1); }

// ---------------------------------------------------------------- w_single_classroom

w_single_classroom::w_single_classroom()
    : WeekWindow({.title = QStringLiteral("功能室课程表"),
                  .export_name = QStringLiteral("cb_2"),
                  .close_caption = QStringLiteral("关闭")}) {}
w_single_classroom::~w_single_classroom() = default;

void w_single_classroom::on_create() {
    // cb_2 is a reference to the base's export_button, so the base must have made the button
    // before it is resized here.
    WeekWindow::on_create();
    // A diskette on the left of "另存为": the button is made wider so that the caption stays whole
    // beside it, and a click on the picture presses the button.
    cb_2->set_geometry(2080, 2384, 420, 108);
    p_1 = add<Picture>(QStringLiteral("p_1"), QStringLiteral(":/library/filesave.png"));
    // Lies within the button's face, 18 units from its left edge and 12 from its top and bottom.
    p_1->set_geometry(2098, 2396, 90, 84);
    p_1->set_alignment(Qt::AlignCenter);
    p_1->set_pointer_through(true);
}

void w_single_classroom::show_week(const QString& set_name, const QString& room) {
    begin_week(set_name, room);
    DataStore stored(griddef(QStringLiteral("dw_classroom_subject")));
    stored.retrieve(eq(col::term_name, set_name).and_(col::class_room, room));
    // Only the first matching row is used. Cell k stands in column k + 1, column 1 being no cell:
    // 5 days of 6 periods fill cells 1 to 30 from columns 2 to 31.
    if (stored.rowcount() >= 1)
        for (int k = 1; k <= curren_week * curren_class; ++k) put_cell(k, stored.getitemstring(1, k + 1));
    // Also runs when no row was found, so that each begin_week is matched.
    end_week();
}

void w_single_classroom::export_week() { export_file(*dw_1); }

w_single_classroom* open_single_classroom(const QString& set_name, const QString& room) {
    // Null when the opened window is not of this type; nothing is filled then and the caller
    // receives the null.
    auto* w = dynamic_cast<w_single_classroom*>(open_window(win::w_single_classroom));
    if (w) w->show_week(set_name, room);
    return w;
}

}  // namespace orv
