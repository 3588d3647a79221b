// The special-room timetables of the library: the query over the stored room timetable of every
// set (w_classroom_kechengbiao: a set list, one row per room with one column per week cell) and
// the week of one room (w_single_classroom: one row per period, one column per day). Both only
// read the database and keep the set they show in their own members; neither reads nor changes
// the current set.
#pragma once

#include <QString>

#include "runtime/ui/controls.h"
#include "views/timetable_view.h"

namespace orv {

class w_classroom_kechengbiao : public OverviewWindow {
public:
    w_classroom_kechengbiao();
    ~w_classroom_kechengbiao() override;

    // Shows the rooms of the set of item `index` of the set list (nothing for an index that names
    // no item).
    void show_set(long index);

    ListView* lv_1 = nullptr;
    CommandButton* cb_1 = nullptr;  // " 详细查询": hidden, does nothing

protected:
    void on_create() override;
    void open_row(int row) override;
    void export_grid() override;
};

class w_single_classroom : public WeekWindow {
public:
    w_single_classroom();
    ~w_single_classroom() override;

    // The week of room `room` in set `set_name`, straight from the stored room timetable. A set or
    // room without a stored row gives empty cells.
    void show_week(const QString& set_name, const QString& room);

    CommandButton*& cb_2 = export_button;  // "另存为"
    Picture* p_1 = nullptr;                // the diskette over the face of "另存为"

protected:
    void on_create() override;
    void export_week() override;
};

// Opens the week of one room (or shows it in the open week window), set and room given apart.
w_single_classroom* open_single_classroom(const QString& set_name, const QString& room);

}  // namespace orv
