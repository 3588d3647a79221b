// Saving the result of scheduling: the class timetable that the scheduling window's grid shows goes
// to table class_kecheng, and the teacher timetable is rebuilt from the class timetable as stored
// and goes to teacher_subject, in one transaction (timetable/stored_timetable.h).
//
// The teacher timetable is attributed by number: the class of a stored row is the class of the grid
// row with its name (row i of the class grid is class number i of the lesson records, th_data), the
// records name the subject by its number in `subject` and the teacher by its position in the set's
// teacher list as it was loaded. The save therefore first reads what it depends on and makes sure
// those numberings still hold; only then does it write anything.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/read_failure.h"
#include "timetable/stored_timetable.h"

namespace orv {

class DataStore;
class DataWindow;

// Messages of the save besides the failure message of `save`.
inline const QString kSavedTitle = QStringLiteral("提示");
inline const QString kSavedText = QStringLiteral("数据保存完毕!");
inline const QString kSaveWarnTitle = QStringLiteral("警告");
inline const QString kListsChangedText =
    QStringLiteral("学科或教师资料在载入课程表之后已被修改,请重新选择课程表后再排课保存!");

// The save button of the scheduling window. `dw_1` is the class timetable grid (dw_kechengbiao)
// of the set named `set_name`, `dw_2` the hidden teacher timetable grid (dw_teacher_subject); the
// set name is used exactly as given in every read and in every row written. `loaded_teachers` are
// the names of the set's teachers as the load read them, teacher number t at position t - 1.
//
// There is something to save when dw_1 holds a pending edit, changed, new or deleted rows, or when
// dw_2 still holds a teacher timetable that an earlier save could not store. Then, in order:
//   1. read the subject list, the set's teachers and its class-teacher assignments; a failed read
//      stops here with a message and a roll-back;
//   2. check that the subject list is the one loaded (`subject`, `subject_count`), that the
//      teachers are those loaded, in the same order, and that every lesson record's teacher is
//      still the one the class-teacher assignments give for its class and subject (and that no
//      lesson without a teacher has gained one); if not, refuse with a message asking to load the
//      set again;
//   3. store dw_1 through store_class_timetable: under the lock on the set's class rows, every cell
//      dw_1 writes is compared with the value it read (another copy's change stops the save, naming
//      the class, day and period); dw_1 is written; the set's stored teacher rows are read into
//      dw_2, replaced by one row per teacher in `hanghao` order and filled from the class rows as
//      stored, and written; all in one transaction, either both timetables stored or neither (a
//      failure shows its message and keeps both grids' changes);
//   4. show "数据保存完毕!" only when both were stored.
// The library edition also rebuilds the special-room timetable dw_3 (one row per special room of
// `rooms`, the load's room store, with the class name in every week cell where a lesson of the
// class is taught in that room) and stores it in the same transaction.
TimetableSave save_timetables(DataWindow& dw_1, DataWindow& dw_2, const QString& set_name,
                              const QStringList& loaded_teachers, DataWindow* dw_3 = nullptr,
                              const DataStore* rooms = nullptr);

// The library edition's fill of the special-room timetable: row r of `room_rows` is special room r;
// row i of `classes` (dw_kechengbiao) is class number class_of_row[i - 1] (0: a row of no class).
void fill_room_timetable(const DataStore& classes, const std::vector<int>& class_of_row, DataStore& room_rows);

// Replaces the set's rows of a stored teacher or room timetable in view (all of them deleted) by one
// new row per name of `names` (at most `count`), in its order: the name in `name_column`, the set,
// the name's hanghao; every week cell empty.
void lay_out_rows(DataStore& timetable, const DataStore& names, const QString& name_column, int count,
                  const QString& set_name);

// The texts of one column of a store, row by row (the loaded teachers' names from the load's store).
QStringList column_texts(const DataStore& ds, const QString& column);

// The fill of step 3: for every row i of `classes` (dw_kechengbiao), whose class is class number
// class_of_row[i - 1] (0: a row of no class of the set, which gives nothing), and every week cell in
// use (1 .. week_count * class_count), the subject named by the cell (first match in `subject`),
// the first lesson record of that class and subject, and that record's teacher number n: when n is
// a row of `teachers` (dw_teacher_subject), its week cell receives the class name of row i. Cells
// naming no subject, lessons without a record or without a teacher give nothing; a later row of
// `classes` overwrites an earlier one in the same teacher cell.
void fill_teacher_timetable(const DataStore& classes, const std::vector<int>& class_of_row, DataStore& teachers);

}  // namespace orv
