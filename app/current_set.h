// The current timetable set: the set the user last chose in a window with a set picker ("初始数据",
// "制作课程表", the data-entry windows). It is one object with one writer pair:
//
//   choose_current_set(name)  reads the set's row of table biao_name (the name as a bound value)
//                             and counts the subject list; only when both reads succeed and the row
//                             exists does the current set change, as a whole. Otherwise a message is
//                             shown and the current set stays exactly as it was, so it always
//                             describes one stored set (or none).
//   clear_current_set()       leaves no set current (name "", days, periods and subjects 0).
//
// Everything else only reads it through current_set(). A window that must keep working on the set
// it loaded (the scheduling window) copies what it needs when it loads and never reads the current
// set again, so a later choice or clear in another window cannot change what it checks or saves.
#pragma once

#include <QString>

namespace orv {

struct CurrentSet {
    QString name;      // as stored in biao_name (blanks a stored name carries are kept)
    int days = 0;      // school days per week (biao_name.week_count)
    int periods = 0;   // periods per day (biao_name.class_count)
    int subjects = 0;  // rows of the subject list when the set was chosen

    bool chosen() const { return !name.isEmpty(); }
    bool operator==(const CurrentSet&) const = default;
};

// The current set; CurrentSet{} when none is chosen.
const CurrentSet& current_set();

// Makes the stored set `name` current. False, with a message shown and nothing changed, when the
// set has no row (deleted meanwhile, or never stored) or a read fails. Days and periods are taken
// as stored; windows test them against the system's limits where they use them.
bool choose_current_set(const QString& name);

// Leaves no set current.
void clear_current_set();

// The message choose_current_set shows (title "警告") when the set is gone.
inline const QString kSetGoneText = QStringLiteral("所选课程表已不存在,请重新选择!");
// A failed read shows the read-failure message of app/read_failure.h.

}  // namespace orv
