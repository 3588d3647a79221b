// What the timetable views share: the week of a stored set (days, periods, the headings of week
// cells), the overview window (a set picker on the left, the grid of one row per class or teacher
// with one column per week cell, drill-down to the week of a row, the print panel and "另存为"),
// and the single week window (one row per period, one column per day, the set's name and the
// class's or teacher's name as titles, the print panel and "另存为").
//
// Every view keeps the set it shows in its own members; none reads or changes the current set.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/grid_menu.h"
#include "app/set_list.h"
#include "runtime/grid/datastore.h"
#include "runtime/ui/window.h"
#include "timetable/set_load.h"

namespace orv {

class CommandButton;
class ListView;
class DataWindow;
class PrintPanel;
class StaticText;

// Days per week and periods per day of a stored set; false (both left unchanged) when the set has
// no row or the read fails (a failed read is reported).
bool read_set_week(const QString& set_name, int& days, int& periods);

// A week the views can lay out: 1..7 days, 1..14 periods, at most 100 cells.
bool week_fits(int days, int periods);

// The set's week as the views lay it out: its days and periods, both 0 when the set has no row or
// a week beyond the limits.
struct SetWeek {
    int days = 0;
    int periods = 0;
    int cells() const { return days * periods; }
};
SetWeek set_week(const QString& set_name);

// The period labels "一" .. "十四" for period 1..14 (weekday_name, of timetable/set_load.h, names
// the days).
QString period_label(int period);

// The two-line heading of week cell k in a set of `periods` periods a day: the period number, a
// line feed, the weekday name.
QString week_cell_heading(int k, int periods);

// Shows the cell columns class_1 .. class_<cells> of a grid over a stored timetable (week cell k in
// column k + 1), each headed by its period and weekday, and hides the other cell columns and the
// set column.
void show_week_cells(DataWindow& dw, const SetWeek& week);

// Every column of the grid read-only.
void make_read_only(DataWindow& dw);

// The highlighted row of a grid, 0 when none is.
int highlighted_row(const DataWindow& dw);

// ---------------------------------------------------------------- overview window

// A set picker on the left, the hint above the grid (when there is one), the grid, and below it
// the buttons; the print panel on the right. With a query button the row below the grid reads
// "查询" (cb_4), "打印" (cb_5), "另存为" (cb_6), "关闭" (cb_7); without one "另存为", "打印" and the
// close button. The window makes its own set picker and says what a drill-down opens and what
// "另存为" writes.
class OverviewWindow : public Window {
public:
    struct Layout {
        QString title{};
        QString grid{};           // the grid definition
        QString hint{};           // st_2; empty: none
        QString query_caption{};  // cb_4; empty: no query button
        QString export_name = QStringLiteral("cb_6");
        QString close_name = QStringLiteral("cb_7");
        bool print_closes = false;
        GridMenuVariant menu = GridMenuVariant::B;
    };

    explicit OverviewWindow(Layout layout);
    ~OverviewWindow() override;

    // Drill-down on a row of the grid: highlights it and opens the week of that row. Nothing happens
    // for a row outside the grid. `make_current` moves the grid's current row too.
    void drill_down(int row, bool make_current);

    StaticText* st_2 = nullptr;
    CommandButton* query_button = nullptr;
    CommandButton* export_button = nullptr;
    DataWindow* dw_1 = nullptr;
    std::unique_ptr<PrintPanel> panel;

    QString term;  // the set the grid shows
    int curren_week = 0;
    int curren_class = 0;

protected:
    void on_create() override;

    // The list of every set (lv_1) in the picker's place; `oldest_first` sorts on the creation time,
    // otherwise the sets stand as the database returns them. The list is read again whenever the
    // window becomes the active one.
    ListView* add_set_list(bool oldest_first);
    void on_activate() override;

    // The week columns and headings of another set; term, curren_week and curren_class follow.
    void switch_to_set(const QString& set_name);
    // Reads the grid's rows that meet the condition, in row order. A failed read is reported and
    // leaves the rows shown as they were (false).
    bool load_rows(const Criteria& where);

    // The row "查询" drills into: the highlighted one.
    virtual int query_row() const;
    // Opens the week of a row of the set shown (nothing by default).
    virtual void open_row(int row);
    // "另存为": writes what the window shows, also before a set is shown.
    virtual void export_grid() = 0;

    static constexpr int kPickerX = 0, kPickerY = 128, kPickerWidth = 640, kPickerHeight = 2176;

private:
    Layout layout_;
    ListView* set_list_ = nullptr;
    SetOrder set_order_ = SetOrder::AsRead;
};

// ---------------------------------------------------------------- single week window

// The week of one class or one teacher: the grid dw_single_kechengbiao with one row per period and
// one column per day, the set's name (t_3) and the class's or teacher's name (t_6) above it; below
// it "另存为", "打印" and the close button; the print panel on the right.
class WeekWindow : public Window {
public:
    struct Layout {
        QString title;
        QString export_name;   // cb_4 or cb_2
        QString close_caption;
    };

    explicit WeekWindow(Layout layout);
    ~WeekWindow() override;

    StaticText* t_1 = nullptr;  // the library edition's only title
    StaticText* t_3 = nullptr;  // the set's name
    StaticText* t_6 = nullptr;  // the class's or teacher's name
    CommandButton* export_button = nullptr;
    DataWindow* dw_1 = nullptr;
    std::unique_ptr<PrintPanel> panel;

    QString biao;  // the set shown
    int curren_week = 0;
    int curren_class = 0;

protected:
    void on_create() override;

    // Starts the week of a set: the titles, the set's day columns, one labelled row per period and
    // every cell empty. In the library edition `side_title` goes into t_1 followed by "  课程安排".
    void begin_week(const QString& set_name, const QString& side_title);
    // Week cell k of the set receives `text` (cells outside the week are ignored).
    void put_cell(int k, const QString& text);
    // Ends the filling (redraw on again).
    void end_week();

    virtual void export_week() = 0;

private:
    Layout layout_;
};

// The separator of the two lines of a lesson cell in the week views: line feed, then carriage return.
inline const QString kCellLineBreak = QStringLiteral("\n\r");

}  // namespace orv
