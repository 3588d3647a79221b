// Grid definitions: what a data store or a grid shows and writes. A definition names its table,
// its columns (the name the windows use and the table column behind it, type, width, heading,
// edit style) and the key columns by which update finds a row.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace orv {

enum class ColType { Text, Integer, DateTime };

struct ColumnDef {
    QString name;           // name the windows use (e.g. "term_name")
    QString dbname;         // column of the table (e.g. "biao_name"); empty means the same as name
    ColType type = ColType::Text;
    int width = 0;          // characters of a text column; 0 for other types
    QString heading;        // heading text, may hold line feeds
    bool updatable = true;  // written by update
    QStringList values;     // drop-down list of allowed values, empty for a plain edit
    bool checkbox = false;  // shown as a check box with these values
    QString on_value, off_value;
    bool dropdown = false;  // drop-down list edit style (its list may be filled at run time)
    bool editable = true;   // takes input in a grid (in the tab order); false: only code writes it
    // Value of a newly inserted row: null for none; for a DateTime column the text "today" means
    // the current date at 00:00:00 and "now" the moment the row is inserted.
    QVariant initial;
    // How a grid shows the values of a DateTime column (a QDateTime format); empty: date and time.
    QString display_format;
    // A computed column: its value is worked out from the row's other values (the stored values,
    // by column number 1..n) whenever it is read; it is neither read from nor written to the table,
    // and takes no input.
    std::function<QVariant(const std::vector<QVariant>& row)> compute;
    // The cell of the week (1 .. 100: day-major, period within the day) that the column holds in a
    // week grid; 0 for every other column.
    int week_cell = 0;
    // The row's place in the window's own order of its rows (hanghao): written with the row, never
    // compared with what another copy stored there, since each copy numbers the rows it shows.
    bool row_order = false;

    QString column() const { return dbname.isEmpty() ? name : dbname; }
};

struct GridDef {
    QString name;                    // e.g. "dw_biaoname"
    QString table;                   // e.g. "biao_name"; empty for an external (not stored) definition
    std::vector<ColumnDef> columns;  // in order: column number i is columns[i-1]
    QStringList keys;                // names (as the windows use them) of the key columns
    // The column that names a row to the user (a room's, class's or teacher's name), used when a
    // message speaks of one row; empty: the row's key values name it.
    QString name_column;
    bool updatable = true;
    // A grid shows every line of its cells: a row whose shown cells hold line feeds is as much
    // taller than a row of one line as its extra lines need (off: every row is one height).
    bool fit_lines = false;
    // Rows that belong to a row of another table (a set's rows to the set): the column here that
    // holds the owner's key, and the owner's table and key column. Rows are stored only while their
    // owner is (see DataStore::update).
    struct Owner {
        QString column;
        QString table;
        QString key;
    };
    std::optional<Owner> owner;

    // Column number 1..n of a column name, 0 when there is none.
    int column_no(const QString& n) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == n) return static_cast<int>(i) + 1;
        return 0;
    }
};

}  // namespace orv
