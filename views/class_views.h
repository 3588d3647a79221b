// The class timetable views: the query window over the stored class timetables of every set
// (w_class_query: a tree of sets and grades, the overview of a set or of one grade, drill-down to
// one class) and the week of one class (w_single_class). Both only read the database and keep the
// set they show in their own members; neither reads nor changes the current set.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "runtime/window.h"

namespace orv {

class CommandButton;
class DataWindow;
class PrintPanel;
class StaticText;
class TreeView;

// Days per week and periods per day of a stored set; false (both left unchanged) when the set has
// no row or the read fails.
bool read_set_week(const QString& set_name, int& days, int& periods);

// The two-line heading of week cell k in a set of `periods` periods a day: the period number, a
// line feed, the weekday name.
QString week_cell_heading(int k, int periods);

class w_class_query : public Window {
public:
    w_class_query();
    ~w_class_query() override;

    // What the tree's double-click shows: the set (level 2) or the grade (level 3) of `handle`.
    void show_item(long handle);
    // Drill-down on a row of the grid: highlights it and opens the week of its class. Nothing
    // happens for a row outside the grid. `make_current` moves the grid's current row too.
    void drill_down(int row, bool make_current);

    TreeView* tv_1 = nullptr;
    StaticText* st_2 = nullptr;
    CommandButton* cb_4 = nullptr;  // " 查询"
    CommandButton* cb_6 = nullptr;  // "另存为"
    DataWindow* dw_1 = nullptr;
    std::unique_ptr<PrintPanel> panel;

    QString ls_select_term;  // the set whose week the grid's headings show
    int curren_week = 0;
    int curren_class = 0;
    int curren_banji = 0;

protected:
    void on_create() override;
    void on_open() override;

private:
    void switch_to_set(const QString& set_name);
    void load_rows(const QString& set_name, const QString* grade);
    int chosen_row() const;
};

class w_single_class : public Window {
public:
    w_single_class();
    ~w_single_class() override;

    // Builds the week of class `class_name` in set `set_name` from the stored class timetable and
    // the class's teachers. A set or class that matches nothing gives an empty week.
    void show_week(const QString& set_name, const QString& class_name);

    StaticText* t_3 = nullptr;  // the set's name
    StaticText* t_6 = nullptr;  // the class's name
    CommandButton* cb_4 = nullptr;  // "另存为"
    DataWindow* dw_1 = nullptr;
    std::unique_ptr<PrintPanel> panel;

    QString biao;
    QString class_query;
    int curren_week = 0;
    int curren_class = 0;

protected:
    void on_create() override;
};

// Opens the week of one class (or shows it in the open week window), set and class given apart.
w_single_class* open_single_class(const QString& set_name, const QString& class_name);

void register_view_windows();

}  // namespace orv
