// The list of timetable sets as every window reads it: the set pickers, the set list "初始数据", the
// set created before another, and the set created last.
//
// Sets are ordered by creation time, oldest first. Sets stored with the same creation time (sets of
// earlier versions were stamped with the date only) keep the order in which the table gives them,
// never the order of their names; a set without a creation time comes before every other.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

class DataStore;
class DropDownListBox;
class ListView;

enum class SetOrder {
    Created,  // oldest first (see above)
    AsRead,   // as the table gives them
};

// The sort that puts the rows of a store over dw_biaoname in creation order (the store keeps the
// order it read among equal times, its sort being stable).
void sort_by_creation(DataStore& sets);

// Names of every set, in the order asked. False when the read failed (names then empty).
bool read_set_names(SetOrder order, QStringList& names);

// The name of the set created last ("" without sets). False when the read failed.
bool read_latest_set(QString& name);

// Which sets a picker offers: those `keep` answers true for (every set without it).
using SetFilter = std::function<bool(const QString& name)>;

// Reads the sets again into `picker`, in the order asked, leaving out those `keep` refuses; the item
// chosen stays chosen while it is still listed, and no event fires. When the read fails the
// read-failure message is shown and the list stays as it was (false).
bool refill_set_picker(DropDownListBox& picker, SetOrder order, const SetFilter& keep = {});

// Shows `name` in a window's set picker when a step hands the window that set: a picker that only
// shows its window's set (not `listing`) takes the name as its text; one that lists the sets
// chooses it, reading the sets again first when the name is not listed (a set stored since).
void show_in_picker(DropDownListBox& picker, const QString& name, bool listing, SetOrder order);

// Fills a list view with the sets as they are stored, in the order asked (each item with picture 1);
// the item chosen stays chosen while it is listed, and no event fires. A failed read is said when
// `report` and leaves the list as it was (false).
bool fill_set_view(ListView& view, SetOrder order, bool report);

// Makes `picker` list the sets: filled now, and read again each time its list is opened, so that it
// offers the sets as they are then (a set stored meanwhile, in another window or by another copy of
// the program, is there; a deleted one is gone).
void list_sets(DropDownListBox& picker, SetOrder order, SetFilter keep = {});

}  // namespace orv
