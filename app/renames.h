// Renames that a list's save carries into the rows that name its names.
//
// A class, a teacher, a special room or a subject is named by its name wherever the set's other
// data refer to it: the teaching plan, the teacher and room assignments, the period rules, the
// lesson cells, the unavailable cells, the fixed lessons and the stored class, teacher and room
// timetables. When the list renames one, every such row takes the new name in the same transaction
// as the list's own rows (run it from save's `also`), so that nothing set for it is lost and no row
// is left naming a name the list no longer holds. Names passed among the list's rows in one save
// (two names swapped) are carried both ways. A row of another table that already holds a new name
// belongs to a name the list does not hold (one deleted or renamed away before): it gives way to
// the renamed one. Classes and teachers are renamed within their set; rooms and subjects belong to
// every set.
#pragma once

namespace orv {

class DataStore;

enum class NameList { Classes, Teachers, Rooms, Subjects };

// Carries the renames of the last update of `list` (a store over the list's own definition, whose
// first key column is the name and, for classes and teachers, second the set) into every table
// that names them. False when a statement failed (the caller's save then fails and rolls back).
bool carry_renames(NameList list, const DataStore& rows);

}  // namespace orv
