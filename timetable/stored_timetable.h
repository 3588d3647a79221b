// Storing the class timetable that a window shows, together with the timetables derived from it, so
// that two copies of the program working on one set never double-book a teacher or lose a change.
// Everything happens in one transaction, under a lock on the set's class rows that every other
// timetable save of the set waits for:
//
//   1. The set's class rows are read under that lock, and every week cell the grid writes (a changed
//      cell, each cell of a new row, each cell of a row it deletes) is compared with the value the
//      grid read. A cell another copy changed since, a row it deleted, or a row it stored for a
//      class the grid read none for, stops the save with a message naming the class, the day and the
//      period.
//   2. The grid's rows are written.
//   3. The derived timetables (teacher, special room) are rebuilt from the set's class rows as they
//      are stored now, never from the grid's copy: the rows read under the lock, with other copies'
//      lessons in the cells this save does not write, and the grid's writes. They are written.
//   4. Commit.
//
// Every attempt reads afresh, so when the save is tried once more (a lost connection, another save
// of the same rows at the same time; see save_transaction) it starts from scratch. On any failure
// nothing is stored, the user is told why, and every grid keeps its rows and marks for the next try.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace orv {

class DataStore;

enum class TimetableSave {
    Unchanged,   // nothing to store: nothing read, written or shown
    Saved,       // the timetables stored and committed
    ReadFailed,  // a table the save depends on could not be read: nothing written
    Refused,     // what is stored no longer fits the save (lists changed since loading, another copy's
                 // saved work where the save writes): nothing written, the grids kept
    Failed,      // the write or the commit failed: nothing stored, every grid kept for the next try
};

// The week cells 1 .. `cells` that a save of the class grid writes, by the class name the row will
// have stored: the changed cells of a changed row, every cell of a new row.
class WrittenCells {
public:
    WrittenCells(const DataStore& classes, int cells);
    bool contains(const QString& class_name, int cell) const;

private:
    QHash<QString, std::vector<bool>> cells_;
};

// One teacher in two classes in one week cell of the class rows as stored, one of the two lessons
// being one that the save writes.
struct DoubleBooking {
    QString teacher;
    QString written_class;  // the class whose lesson there the save writes
    QString other_class;
    int cell = 0;
};

// Rebuilds the derived timetables from `stored`, the set's class rows as they are stored once the
// grid's rows are written (a store of the grid's definition filled in memory, sorted on "hanghao a,
// class_name a"): reads each derived grid's rows of the set afresh (inside the transaction), lays
// them out anew and fills them. Answers false when one of its reads failed. Where the save re-checks
// teachers, `clash` receives the first teacher found in two classes in a cell that `written` holds
// for one of them.
using RebuildDerived =
    std::function<bool(const DataStore& stored, const WrittenCells& written, std::optional<DoubleBooking>& clash)>;

// Stores the class grid `classes` (dw_kechengbiao) of the set `set_name`, whose week has `days` days
// of `periods` periods, and the `derived` grids that `rebuild` fills, as described above; the
// caller has taken the pending edit over. Shows "发生错误,造成数据无法储存" with the reason (the
// class, day and period another copy changed; the teacher booked twice; the database's cause), or
// the read-failure message, and answers why; answers Saved without a message of its own.
TimetableSave store_class_timetable(DataStore& classes, const QString& set_name, int days, int periods,
                                    const std::vector<DataStore*>& derived, const RebuildDerived& rebuild);

}  // namespace orv
