/*
 * Loads, copies, numbers and prunes rows in a DataStore that the caller owns, and reads the
 * subject and class lists through stores of its own. Rows and columns count from 1 while the Qt
 * and standard containers count from 0, so indexes shift by one where the two meet. stamp_rows
 * belongs after the last edit or deletion, since it numbers the rows as they stand. No function
 * here writes to the database; that is left to the caller.
 */
#include "entrykit/set_rows.h"

#include <map>

#include "runtime/grid/datastore.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

bool empty_cell(const DataStore& ds, int row, int col) {
    return ds.isnull(row, col) || ds.getitemstring(row, col).trimmed().isEmpty();
}

}  // namespace

QString previous_set(const QString& set) {
    QStringList names;
    if (!read_set_names(SetOrder::Created, names)) return {};
    const qsizetype p = names.indexOf(set);  // 0-based; -1 when the set is not listed
    // With three sets, the one at index 2 gives index 1, and an unlisted set gives 3 - 1 = 2. The
    // oldest set and an empty list both give -1, hence the empty name.
    const qsizetype before = p < 0 ? names.size() - 1 : p - 1;
    return before >= 0 ? names[before] : QString();
}

int load_set_rows(DataStore& ds, const QString& set_column, const QString& set) {
    // Only the set's rows are read; the filter keeps rows of other sets out of view after a rescan too.
    ds.setfilter(eq(set_column, set));
    const int n = ds.retrieve(eq(set_column, set));
    ds.setsort(kRowOrder + QStringLiteral(" a"));
    ds.sort();
    return n;
}

QStringList content_columns(const DataStore& ds, const QString& set_column) {
    QStringList cols;
    for (int col = 1; col <= ds.columncount(); ++col) {
        const QString name = ds.columnname(col);
        if (name != set_column && name != kRowOrder) cols << name;
    }
    return cols;
}

int insert_set_rows(DataStore& into, int at, const DataStore& from, const QString& set_column, const QString& target) {
    const QStringList cols = content_columns(into, set_column);
    for (int i = 1; i <= from.rowcount(); ++i) {
        const int pos = at + i - 1;
        // With `at` 3 the copies go to rows 3, 4, 5, so the block keeps its source order. A
        // position past the end becomes 0, which appends.
        const int row = into.insertrow(pos >= 1 && pos <= into.rowcount() ? pos : 0);
        // A refused insert ends the copy; the i - 1 rows already placed stay in `into`.
        if (row < 1) return i - 1;
        for (const QString& c : cols) into.setitem(row, c, from.getitem(i, c));
        into.setitem(row, set_column, target);
    }
    return from.rowcount();
}

namespace {

// A row never stored whose every editable column is empty. A row nobody has set anything in holds
// only the definition's initial values: it is blank too, whatever those values are.
bool blank_new_row(const DataStore& ds, int row) {
    if (!ds.isrownew(row)) return false;
    if (ds.getitemstatus(row) == RowStatus::New) return true;
    // A value in a column that is not editable does not keep the row from being blank.
    for (int col = 1; col <= ds.columncount(); ++col)
        if (ds.definition().columns[static_cast<size_t>(col - 1)].editable && !empty_cell(ds, row, col)) return false;
    return true;
}

}  // namespace

void drop_blank_new_rows(DataStore& ds) {
    // Runs from the bottom because a delete moves the rows below it up: going down with rows 2 and
    // 3 blank, deleting 2 would make 3 the new 2 and skip it.
    for (int row = ds.rowcount(); row >= 1; --row)
        if (blank_new_row(ds, row)) ds.deleterow(row);
}

bool holds_changes(const DataStore& ds) {
    if (ds.deletedcount() > 0) return true;
    for (int row = 1; row <= ds.rowcount(); ++row)
        if (ds.getitemstatus(row) != RowStatus::NotModified && !blank_new_row(ds, row)) return true;
    return false;
}

bool stamp_rows(DataStore& ds, const QString& order_column, const QString& set_column, const QString& set,
                const QStringList& trim_columns) {
    // Leaves an untouched store alone; otherwise renumbering a list with gaps would itself create
    // changes to store.
    if (ds.modifiedcount() + ds.deletedcount() == 0) return false;
    if (!order_column.isEmpty()) renumber(ds, order_column);
    for (int row = 1; row <= ds.rowcount(); ++row) {
        if (!set_column.isEmpty() && (ds.isnull(row, set_column) || ds.getitemstring(row, set_column) != set))
            ds.setitem(row, set_column, set);
        for (const QString& c : trim_columns) {
            if (ds.isnull(row, c)) continue;
            const QString text = ds.getitemstring(row, c);
            if (text != text.trimmed()) ds.setitem(row, c, text.trimmed());
        }
    }
    return ds.modifiedcount() + ds.deletedcount() > 0;
}

void renumber(DataStore& ds, const QString& order_column) {
    // Writes only where the number differs: when a deletion has left 1, 2, 4, just the third row
    // is set, to 3.
    for (int row = 1; row <= ds.rowcount(); ++row)
        if (ds.isnull(row, order_column) || ds.getitemnumber(row, order_column) != row) ds.setitem(row, order_column, row);
}

QList<int> row_orders(const DataStore& ds) {
    QList<int> orders;
    // Takes the rows as they stand, so the caller sorts first. Numbers 2, null, 7 give 2, 2, 7: a
    // result may repeat.
    for (int r = 1; r <= ds.rowcount(); ++r)
        orders << (ds.isnull(r, kRowOrder) ? r : static_cast<int>(ds.getitemnumber(r, kRowOrder)));
    return orders;
}

bool sync_rows_by_name(DataStore& ds, const QString& name_column, const QStringList& names,
                       const QString& order_column, const std::function<void(int row)>& init) {
    QList<int> positions;
    for (int i = 1; i <= names.size(); ++i) positions << i;
    return sync_rows_by_name(ds, name_column, names, positions, order_column, init);
}

// Rows A, B, A, C with names C, A, D: the second A and B are deleted, A and C keep their rows, and
// D is appended. The orders become C 1, A 2, D 3, and the sort puts the rows in that sequence.
bool sync_rows_by_name(DataStore& ds, const QString& name_column, const QStringList& names, const QList<int>& orders,
                       const QString& order_column, const std::function<void(int row)>& init) {
    bool changed = false;
    std::map<QString, int> wanted;  // name -> its row order (first occurrence)
    // Names A, B, A give A the order 1, not 3; a name beyond the end of `orders` takes its
    // position.
    for (int i = 0; i < names.size(); ++i) wanted.emplace(names[i], i < orders.size() ? orders[i] : i + 1);
    // The first row of every name: a name held twice keeps its first row.
    std::map<QString, int> first;
    for (int row = 1; row <= ds.rowcount(); ++row)
        if (!ds.isnull(row, name_column)) first.emplace(ds.getitemstring(row, name_column), row);
    std::map<QString, bool> kept;
    for (int row = ds.rowcount(); row >= 1; --row) {
        // From the bottom, so that the rows above keep their numbers.
        const QString name = ds.getitemstring(row, name_column);
        const bool listed = !ds.isnull(row, name_column) && wanted.count(name) != 0;
        const bool duplicate = listed && first[name] < row;
        if (!listed || duplicate) {
            ds.deleterow(row);
            changed = true;
        } else {
            kept[name] = true;
        }
    }
    for (const QString& name : names) {
        if (kept.count(name)) continue;
        // Marked before the insert, so a name repeated in `names` gets one row and is not tried
        // again after a failed insert.
        kept[name] = true;
        const int row = ds.insertrow(0);
        if (row < 1) continue;
        ds.setitem(row, name_column, name);
        if (init) init(row);
        changed = true;
    }
    if (order_column.isEmpty()) return changed;
    // Rows take their list position as order, then stand in that order.
    for (int row = 1; row <= ds.rowcount(); ++row) {
        // Each remaining row has a name in `wanted`, so this lookup does not create an entry with
        // 0. That holds only while `init` leaves the name column alone.
        const int pos = wanted[ds.getitemstring(row, name_column)];
        if (ds.isnull(row, order_column) || ds.getitemnumber(row, order_column) != pos) {
            ds.setitem(row, order_column, pos);
            changed = true;
        }
    }
    ds.setsort(order_column + QStringLiteral(" a"));
    ds.sort();
    return changed;
}

bool read_subject_names(QStringList& names) {
    names.clear();
    DataStore ds(griddef(QStringLiteral("dw_subject_name")));
    if (ds.retrieve() < 0) return false;
    // Two subjects of one number (stored so by another program) stand in name order, as a save's
    // check of the list reads them (DataStore::setcolumnlist).
    ds.setsort(QStringLiteral("subject_no a, subject_name a"));
    ds.sort();
    for (int row = 1; row <= ds.rowcount(); ++row) names << ds.getitemstring(row, col::subject_name);
    return true;
}

bool read_set_classes(const QString& set, std::vector<SetClass>& classes) {
    classes.clear();
    DataStore ds(griddef(QStringLiteral("dw_class")));
    if (load_set_rows(ds, col::term, set) < 0) return false;
    // Taken after load_set_rows has sorted, so that orders[row - 1] belongs to the row being read.
    const QList<int> orders = row_orders(ds);
    for (int row = 1; row <= ds.rowcount(); ++row)
        classes.push_back({ds.getitemstring(row, col::class_name), ds.getitemstring(row, col::grade_name), orders[row - 1]});
    return true;
}

}  // namespace orv
