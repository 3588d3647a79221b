// The data store: the rows of one grid definition, held in memory apart from any window. Rows live
// in three buffers: primary (the rows shown and counted), filter (rows the filter holds out of view)
// and delete (stored rows deleted since the last update). Every row remembers its status and, for
// every cell, the value it had when it was last retrieved or stored; update writes the difference
// back to the definition's table by key, with bound parameters only.
//
// Rows and columns are numbered from 1. Values are QVariants of the column's type: QString for text,
// qlonglong for integers, QDateTime for date-times; an invalid QVariant is null, which is distinct
// from the empty text.
#pragma once

#include "runtime/grid/griddef.h"
#include "runtime/db/transaction.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace orv {

enum class Buffer { Primary, Filter, Delete };

// Status of a row (and, NotModified / DataModified only, of a cell).
enum class RowStatus {
    NotModified,   // as retrieved or last stored
    DataModified,  // a stored row with changed cells: written by UPDATE
    New,           // inserted, nothing set yet: neither counted nor written
    NewModified,   // inserted and filled: written by INSERT
};

// One value test: the column (by name, or by number when the name is empty) equals the value.
// A null value matches null cells only; text compares whole and exactly, whatever it holds.
struct ValueTest {
    QString column;
    int colno = 0;
    QVariant value;
};

// A conjunction of value tests, used by filter, find and retrieve. An empty one matches every row.
class Criteria {
public:
    Criteria() = default;
    Criteria(const QString& column, const QVariant& value) { tests_.push_back({column, 0, value}); }
    Criteria(int colno, const QVariant& value) { tests_.push_back({QString(), colno, value}); }

    Criteria& and_(const QString& column, const QVariant& value) {
        tests_.push_back({column, 0, value});
        return *this;
    }
    friend Criteria operator&&(Criteria a, const Criteria& b) {
        a.tests_.insert(a.tests_.end(), b.tests_.begin(), b.tests_.end());
        return a;
    }

    bool empty() const { return tests_.empty(); }
    const std::vector<ValueTest>& tests() const { return tests_; }

private:
    std::vector<ValueTest> tests_;
};

// The test "column equals value".
inline Criteria eq(const QString& column, const QVariant& value) { return Criteria(column, value); }
inline Criteria eq(int colno, const QVariant& value) { return Criteria(colno, value); }

struct SortKey {
    int colno = 0;
    bool ascending = true;
};

// Parses a sort list such as "hanghao a", "subject_no,a", "class_name A, hanghao d" or "#2 d" against
// the definition's column names. A column without a direction sorts ascending. Returns false (and
// leaves keys untouched) when a name is not a column of the definition or a token is out of place.
bool parse_sort(const GridDef& def, const QString& text, std::vector<SortKey>& keys);

// Conversion of a value to a column type; ok is false when the value cannot be read as that type.
// Text reads as an integer when it holds one whole number that 32 bits hold (the tables' integer
// columns; full-width digits and signs read as digits and signs), as a date-time in the forms
// "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd" (and with "/" or "T"); blank text reads as null for both.
QVariant to_column_type(ColType type, const QVariant& value, bool* ok);
// The text form of a value of the column type; null gives a null QString.
QString value_text(ColType type, const QVariant& value);

// Receives the changes of a data store (the grid's model adapter).
class DataStoreListener {
public:
    virtual ~DataStoreListener() = default;
    virtual void rows_about_to_reset() {}
    virtual void rows_reset() {}
    virtual void row_about_to_insert(int row) {}
    virtual void row_inserted(int row) {}
    virtual void row_about_to_remove(int row) {}
    virtual void row_removed(int row) {}
    virtual void item_changed(int row, int col) {}
};

class DataStore {
public:
    explicit DataStore(const GridDef& def = GridDef(), Transaction& tr = sqlca);
    virtual ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // Definition and transaction. A new definition drops every row, the filter and the sort.
    virtual void setdataobject(const GridDef& def);
    const GridDef& definition() const { return def_; }
    void settransobject(Transaction& tr) { tr_ = &tr; }
    Transaction& transobject() const { return *tr_; }

    int columncount() const { return static_cast<int>(def_.columns.size()); }
    // Column number of a name, 0 when there is none.
    // Column number of a column name; a name the grid has not is reported as an unknown name (0).
    int column_no(const QString& name) const;
    QString columnname(int col) const;
    ColType columntype(int col) const;

    // Reads every row of the table (the definition's columns), or the rows that meet the condition,
    // whose values are bound as parameters. Drops every row held before, then applies the filter.
    // Returns the number of rows in the primary buffer, or -1 when the read failed: the store then
    // keeps every row, mark and buffer it held, so that a window still shows what it showed.
    [[nodiscard]] int retrieve(const Criteria& where = Criteria());
    // Drops every row of every buffer; nothing is written.
    void reset();
    // Week cells that retrieve reads: cells 1 .. `cells` of the definition's week-cell columns, the
    // set's week; 0 reads them all. A cell past them stays null in the rows read, and since nothing
    // changes it, an update leaves the stored value as it is. Kept until the definition changes.
    void setcellsread(int cells) { cells_read_ = std::max(0, cells); }
    int cellsread() const { return cells_read_; }

    int rowcount() const { return count(Buffer::Primary); }
    int filteredcount() const { return count(Buffer::Filter); }
    int deletedcount() const { return count(Buffer::Delete); }
    // Rows of the primary buffer that update would write by UPDATE or INSERT.
    int modifiedcount() const;

    // Inserts an empty row (the definition's initial values) before row `before`, or appends it when
    // `before` is 0. Returns the new row's number, or -1.
    int insertrow(int before);
    // Moves a row to the delete buffer; a row that was never stored is dropped. Returns 1 or -1.
    int deleterow(int row);

    // Cells. `original` reads the value the cell had when last retrieved or stored (null for a
    // row that was never stored). Out-of-range rows or columns read as null.
    QVariant getitem(int row, int col, Buffer buf = Buffer::Primary, bool original = false) const;
    QVariant getitem(int row, const QString& col, Buffer buf = Buffer::Primary, bool original = false) const;
    QString getitemstring(int row, int col, Buffer buf = Buffer::Primary, bool original = false) const;
    QString getitemstring(int row, const QString& col, Buffer buf = Buffer::Primary, bool original = false) const;
    // Integer value; 0 for null or for text that is not a whole number.
    long long getitemnumber(int row, int col, Buffer buf = Buffer::Primary, bool original = false) const;
    long long getitemnumber(int row, const QString& col, Buffer buf = Buffer::Primary, bool original = false) const;
    QDateTime getitemdatetime(int row, int col, Buffer buf = Buffer::Primary, bool original = false) const;
    QDateTime getitemdatetime(int row, const QString& col, Buffer buf = Buffer::Primary, bool original = false) const;
    bool isnull(int row, int col, Buffer buf = Buffer::Primary, bool original = false) const;
    bool isnull(int row, const QString& col, Buffer buf = Buffer::Primary, bool original = false) const;

    // Sets a cell of the primary buffer, converting the value to the column's type. Marks the row and
    // the cell. Fires no item-changed event. Returns 1, or -1 for a bad row, column or value.
    int setitem(int row, int col, const QVariant& value);
    int setitem(int row, const QString& col, const QVariant& value);

    // Row status (col 0) or cell status (NotModified / DataModified).
    RowStatus getitemstatus(int row, int col = 0, Buffer buf = Buffer::Primary) const;
    bool isrownew(int row, Buffer buf = Buffer::Primary) const;

    // First row from `start` to `end` (backwards when start > end) that meets the criteria, 0 when
    // none does, -1 when a test names no column or holds a value that is not of its column's type.
    int find(const Criteria& criteria, int start, int end) const;

    // Filter: set the criteria (empty: keep every row), then apply them. Applying moves the primary
    // rows that fail to the filter buffer and brings back the held rows that pass, after the others.
    // setfilter returns -1 (and keeps the filter) for an unknown column or a value of the wrong type.
    int setfilter(const Criteria& criteria);
    const Criteria& filtercriteria() const { return filter_; }
    int filter();

    // Sort: set the column list, then sort the primary buffer (stable; nulls first ascending).
    int setsort(const QString& spec);
    int setsort(const std::vector<SortKey>& keys);
    const std::vector<SortKey>& sortkeys() const { return sort_; }
    int sort();

    // Copies rows start..end of a buffer of this store into `dest` before row `before` (0: at the end)
    // of its primary or filter buffer, column by column number. The copies are new rows there.
    int rowscopy(int start, int end, Buffer from, DataStore& dest, int before, Buffer to) const;

    // The pending edit; a data store has none, so there is nothing to accept.
    virtual int accepttext() { return 1; }

    // Writes the changes of the primary and delete buffers: DELETEs, then UPDATEs, then INSERTs, keyed
    // on the definition's key columns at their original values. Success (1) makes the current values
    // the originals and clears the marks; failure (-1) keeps every row and mark, so a second call
    // sends the same changes. Neither commits nor rolls back; `accept` accepts the pending edit first.
    // With `reset_flags` false a success keeps the marks too, until resetupdate(): a caller that
    // commits afterwards clears them only once the commit has succeeded, so a failed commit can be
    // retried with the same changes.
    // Before it writes anything it reads again, holding until the transaction ends what it read
    // against other connections, what the rows depend on, in this order (the order in which a
    // set's deletion takes its locks, so that the two never wait for each other):
    //   - the owners (GridDef::owner) of the rows it inserts or changes: an owner that is gone
    //     stops the update (rows are stored only while their set exists);
    //   - the column list (setcolumnlist): a list no longer as the window read it stops the update;
    //   - the rows to update and to delete, by key: each is compared with the values read, an
    //     UPDATE's row in the columns it changes, a DELETE's row in every column read (a null read
    //     matches a null only; the row order and the key are never compared). A row that another
    //     connection changed in those columns, or a row to update that it deleted, since it was
    //     read is not overwritten. A row to delete that is gone already counts as deleted.
    // Whatever stops it, the update fails and stale_row() says what changed.
    // UPDATEs find their rows by key, as DELETEs do.
    [[nodiscard]] int update(bool accept = true, bool reset_flags = true);
    // What made the last update fail because another connection had changed it since it was read;
    // empty after any other outcome.
    struct StaleRow {
        enum class Kind {
            Row,    // a row to update or delete, changed or deleted
            List,   // the column list
            Owner,  // the row that rows to store belong to, gone
        };
        Kind kind = Kind::Row;
        int row = 0;       // Row and Owner: the row, in `buffer`
        Buffer buffer = Buffer::Primary;
        // Row: the row's name (the definition's name column), else its key values; List: the
        // list's label; Owner: the owner's key.
        QString name;
        bool deleted = false;  // Row: gone, rather than changed
    };
    const std::optional<StaleRow>& stale_row() const { return stale_; }
    // A row whose key the last successful update changed: its key columns' values (in the order of
    // the definition's keys) as read and as stored. Rows renamed into each other's names in one
    // update (two names swapped) are stored so: a row whose new key another renamed row still holds
    // goes through a temporary key first. Empty after a failed update.
    struct Renamed {
        QVariantList from, to;
    };
    const std::vector<Renamed>& renamed() const { return renamed_; }

    // The list whose entries the columns stand for (one column per subject): the list's table,
    // the column naming an entry and the column giving its place, the names in that order as the
    // window laid out its columns, and how a message names the list. An update reads the list
    // again (entries ordered by place, nulls first, then by name) and stops when the names differ.
    // Kept until the definition changes.
    struct ColumnList {
        QString table;
        QString name_column;
        QString order_column;
        QStringList names;
        QString label;
    };
    void setcolumnlist(const ColumnList& list) { column_list_ = list; }
    const std::optional<ColumnList>& columnlist() const { return column_list_; }
    // Makes the current values the originals and clears every mark (after a committed update).
    void resetupdate();

    // Tab-separated text: every line is appended as a new row, its fields filling the columns in
    // order. Files and clipboard bytes may be UTF-8 or GBK; a file may also hold comma-separated
    // text or be an .xlsx or .xls workbook (first sheet, cells in column order; runtime/files/sheetfile.h).
    // Returns the number of rows added; -1 when the file cannot be read, -2 when a field does not
    // fit its column's type or width (nothing added). Fields past the last column are left out.
    int importstring(const QString& text);
    int importrows(const std::vector<QStringList>& rows);
    int importfile(const QString& path);
    int importclipboard();
    // Writes the primary rows as tab-separated UTF-8 text, one line per row, optionally headed by the
    // column names. Returns 1 or -1.
    int saveas(const QString& path, bool headings = false) const;

    void setlistener(DataStoreListener* l) { listener_ = l; }

protected:
    struct Row {
        std::vector<QVariant> cur;
        std::vector<QVariant> orig;
        std::vector<bool> changed;
        RowStatus status = RowStatus::New;
        bool selected = false;  // highlight of a grid row
    };

    const Row* row_at(int row, Buffer buf) const;
    // Sets a cell that the edit field or code gives, after conversion. Returns false on a bad value.
    bool store_item(int row, int col, const QVariant& converted);
    // Resolves a value test to a column number and a value of that column's type.
    bool resolve(const ValueTest& t, int& colno, QVariant& value) const;
    bool matches(const Row& r, const std::vector<std::pair<int, QVariant>>& tests) const;
    bool resolve_all(const Criteria& c, std::vector<std::pair<int, QVariant>>& out) const;

    int count(Buffer buf) const;
    std::vector<Row>& rows(Buffer buf);
    const std::vector<Row>& rows(Buffer buf) const;
    Row new_row() const;

    bool write_delete(const Row& r, QString& err);
    // Deletes the rows of the delete buffer but those marked `gone` (by index).
    bool write_deletes(const std::vector<bool>& gone, QString& err);
    // The key columns by index; false, with err, when the definition has none or names one it lacks.
    bool key_columns(std::vector<size_t>& keys, QString& err) const;
    bool has_null_key(const Row& r) const;
    QString key_condition(const std::vector<size_t>& keys, const std::vector<const Row*>& rows, QVariantList& params) const;
    // `parked`: the row stands under a temporary value of one key column (its index and value).
    bool write_update(const Row& r, int row, QString& err, const std::pair<size_t, QVariant>* parked = nullptr);
    // Whether an update changes a key column of the row.
    bool changes_key(const Row& r) const;
    // Moves every renamed row whose new key another renamed row still holds to a temporary key
    // (first text key column that changes), so that their UPDATEs can run in any order; `parked`
    // answers each such row (primary index) with its temporary value.
    bool park_renamed_rows(std::map<size_t, std::pair<size_t, QVariant>>& parked, QString& err);
    bool check_owners(QString& err);
    bool check_column_list(QString& err);
    // Marks in `gone` (by index in the delete buffer) the rows to delete that are not stored.
    bool check_rows(std::vector<bool>& gone, QString& err);
    // Whether an update or delete compares column i with the value read.
    bool comparable(size_t i) const;
    bool compared(const Row& r, size_t i) const;
    // Records that row r (number `row` of `buf`) was changed or deleted by another connection; false.
    bool stale(const Row& r, int row, bool deleted, Buffer buf = Buffer::Primary);
    QString row_name(const Row& r) const;
    bool write_inserts(const std::vector<const Row*>& rows, QString& err);
    bool key_where(const Row& r, QString& sql, QVariantList& params, QString& err,
                   const std::pair<size_t, QVariant>* parked = nullptr) const;
    void fail(const QString& text) const;

    void notify_reset_begin() { if (listener_) listener_->rows_about_to_reset(); }
    void notify_reset_end() { if (listener_) listener_->rows_reset(); }

    GridDef def_;
    Transaction* tr_;
    std::vector<Row> primary_, filtered_, deleted_;
    Criteria filter_;
    std::vector<SortKey> sort_;
    DataStoreListener* listener_ = nullptr;
    int cells_read_ = 0;
    // The columns that the last retrieve read, by index (empty before the first): only those have
    // a value read that an update can compare with.
    std::vector<bool> read_;
    std::optional<StaleRow> stale_;
    std::vector<Renamed> renamed_;
    std::optional<ColumnList> column_list_;
};

}  // namespace orv
