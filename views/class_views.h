// The class timetable views: the query window over the stored class timetables of every set
// (w_class_query: a tree of sets and grades, the overview of a set or of one grade, drill-down to
// one class) and the week of one class (w_single_class). Both only read the database and keep the
// set they show in their own members; neither reads nor changes the current set.
#pragma once

#include <QString>

#include "views/timetable_view.h"

namespace orv {

class TreeView;

class w_class_query : public OverviewWindow {
public:
    w_class_query();
    ~w_class_query() override;

    // What the tree's double-click shows: the set (level 2) or the grade (level 3) of `handle`.
    void show_item(long handle);

    TreeView* tv_1 = nullptr;
    QString& ls_select_term = term;  // the set whose week the grid's headings show
    int curren_banji = 0;            // classes shown

protected:
    void on_create() override;
    void on_open() override;
    // The tree is built anew when the sets stored are no longer those it shows.
    void on_activate() override;
    void open_row(int row) override;
    void export_grid() override;

private:
    // The sets with their grades; a failed read is said when `report`.
    void fill_tree(bool report);
    QStringList tree_sets_;  // the sets the tree shows, in its order
};

class w_single_class : public WeekWindow {
public:
    w_single_class();
    ~w_single_class() override;

    // Builds the week of class `class_name` in set `set_name` from the stored class timetable and
    // the class's teachers. A set or class that matches nothing gives an empty week.
    void show_week(const QString& set_name, const QString& class_name);

    CommandButton*& cb_4 = export_button;  // "另存为"
    QString class_query;

protected:
    void export_week() override;
};

// Opens the week of one class (or shows it in the open week window), set and class given apart.
w_single_class* open_single_class(const QString& set_name, const QString& class_name);

void register_view_windows();

}  // namespace orv
