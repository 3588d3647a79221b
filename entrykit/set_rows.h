// Free helpers for the rows of a timetable set, shared by the set-bound data-entry windows and by
// anything else that reads or fills a set's rows: the list of sets, the set created before
// another, loading one set's rows, copying rows from another set, stamping row order and set name
// before a store, and keeping rows in step with a list of names.
//
// Set names are always compared as values (never put into a filter text), whatever they hold.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "app/set_list.h"
#include "schema/columns.h"

namespace orv {

class DataStore;

// The row-order column of every list table.
inline const QString kRowOrder = col::hanghao;

// The set created just before `set`, in the creation order of app/set_list.h: the newest set when
// `set` is not among the sets, "" when `set` is the oldest one or there are no sets.
QString previous_set(const QString& set);

// Keeps the rows whose set column equals `set`, reads those rows and sorts on "hanghao a". The
// number of rows, or -1 when the read failed (the store is then empty).
int load_set_rows(DataStore& ds, const QString& set_column, const QString& set);

// The columns that a copy carries over: every column but the set column and the row order.
QStringList content_columns(const DataStore& ds, const QString& set_column);

// Inserts the rows of `from` (a store over the same definition, loaded with one set's rows) as new
// rows into `into`, one block starting at row `at` (1-based; past the last row appends), copying the
// content columns and giving each row `target` as its set name. The number of rows inserted.
int insert_set_rows(DataStore& into, int at, const DataStore& from, const QString& set_column, const QString& target);

// Rows of a list that have never been stored and whose every editable column is empty: they hold
// nothing to store and are dropped (an empty row that a window offers for typing).
void drop_blank_new_rows(DataStore& ds);

// Whether the store holds rows to write: rows added, changed or deleted since it was read or last
// stored, blank new rows aside.
bool holds_changes(const DataStore& ds);

// Before a store, when rows were changed or deleted: every row gets its position 1..n in
// `order_column` (when not empty) and, when `set_column` is not empty, `set` as its set name; the texts of
// `trim_columns` are trimmed once. Returns whether there is anything to store.
bool stamp_rows(DataStore& ds, const QString& order_column, const QString& set_column, const QString& set,
                const QStringList& trim_columns = {});

// Writes each row's position 1..n into `order_column`.
void renumber(DataStore& ds, const QString& order_column);

// Each row's own number in its list (its row order), in row order; a row without one counts by its
// position.
QList<int> row_orders(const DataStore& ds);

// Keeps the rows of a list in step with a list of names, pairing by name: a name still listed
// keeps its row and values, a new name gets a new row (set up by `init`, after its name is set),
// the row of a name no longer listed is deleted; the rows end in the order of `names` with their
// positions in `order_column` (when not empty). Returns whether any row changed.
bool sync_rows_by_name(DataStore& ds, const QString& name_column, const QStringList& names,
                       const QString& order_column, const std::function<void(int row)>& init = {});
// The same, with the row order each name takes given in `orders` (one per name, in the order of
// `names`) instead of its position.
bool sync_rows_by_name(DataStore& ds, const QString& name_column, const QStringList& names, const QList<int>& orders,
                       const QString& order_column, const std::function<void(int row)>& init = {});

// The subject list shared by every set, in subject-number order. False when the read failed.
bool read_subject_names(QStringList& names);

// One class of a set as the class list holds it.
struct SetClass {
    QString name;
    QString grade;  // empty when the class has none
    int order = 0;  // its hanghao in the class list (its position when it has none)
};

// The classes of `set` in class-list order. False when the read failed (classes then empty).
bool read_set_classes(const QString& set, std::vector<SetClass>& classes);

}  // namespace orv
