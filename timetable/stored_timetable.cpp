#include "timetable/stored_timetable.h"

#include <QVariant>

#include <algorithm>

#include "app/failure_reason.h"
#include "app/read_failure.h"
#include "app/save.h"
#include "engine/working_state.h"
#include "runtime/db/dblog.h"
#include "runtime/db/transaction.h"
#include "runtime/grid/datastore.h"
#include "runtime/text/clean_text.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "timetable/set_load.h"

namespace orv {

namespace {

const QString kClassName = col::class_name;
const QString kTermName = col::term_name;
const QString kHanghao = col::hanghao;

const QString kReopen = QStringLiteral("请关闭窗口再重新打开,看过对方的修改后再改。");

int pending(const DataStore& ds) { return ds.modifiedcount() + ds.deletedcount(); }

// Column numbers of the week cells: element k is the column of week cell k, k = 1 .. cells.
std::vector<int> cell_columns(const GridDef& def, int cells) {
    std::vector<int> cols(static_cast<size_t>(cells) + 1, 0);
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const int k = def.columns[i].week_cell;
        if (k >= 1 && k <= cells) cols[static_cast<size_t>(k)] = static_cast<int>(i) + 1;
    }
    return cols;
}

// A cell's text as the database gave it; null for a null.
QString cell_text(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// A value read matches a value stored: a null only a null, text as it is.
bool same(const QString& read, const QString& stored) {
    return read.isNull() == stored.isNull() && (read.isNull() || read == stored);
}

// One class row of the set as stored: its row number and its week cells 1 .. cells (null for null).
struct StoredRow {
    QVariant hanghao;
    QStringList cells;
};
// The set's class rows as stored, by class name.
using StoredRows = QHash<QString, StoredRow>;

// Reads the set's class rows under the save's lock: until the transaction ends no other connection
// changes them, and another timetable save of the set waits for this one. False when the read failed.
bool read_locked(const DataStore& classes, const QString& set_name, const std::vector<int>& cols, StoredRows& out) {
    const GridDef& def = classes.definition();
    const auto column = [&](const QString& name) { return def.columns[static_cast<size_t>(def.column_no(name) - 1)].column(); };
    QStringList names{column(kClassName), column(kHanghao)};
    for (size_t k = 1; k < cols.size(); ++k) names << def.columns[static_cast<size_t>(cols[k] - 1)].column();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(names.join(QStringLiteral(", ")), def.table, column(kTermName));
    Transaction& tr = classes.transobject();
    std::vector<QVariantList> rows;
    if (!tr.select_for_update(def.table, sql, {set_name}, rows) && tr.sqlcode != 100) return false;
    out.clear();
    for (const QVariantList& values : rows) {
        const QString name = cell_text(values.value(0));
        if (name.isNull() || out.contains(name)) continue;
        StoredRow row{values.value(1), {}};
        for (qsizetype k = 2; k < values.size(); ++k) row.cells << cell_text(values[k]);
        out.insert(name, row);
    }
    return true;
}

// A week cell that another copy changed since the grid read it; cell 0 when the class's row is gone.
struct ChangedCell {
    QString class_name;
    int cell = 0;
};

// The first cell the grid writes that is no longer stored as the grid read it.
std::optional<ChangedCell> first_changed(const DataStore& classes, const StoredRows& stored, const std::vector<int>& cols) {
    const int name_col = classes.definition().column_no(kClassName);
    const int cells = static_cast<int>(cols.size()) - 1;
    const auto stored_cell = [](const StoredRow& row, int k) { return row.cells.value(k - 1); };
    for (int r = 1; r <= classes.rowcount(); ++r) {
        const RowStatus status = classes.getitemstatus(r, 0);
        if (status == RowStatus::DataModified) {
            const QString name = classes.getitemstring(r, name_col, Buffer::Primary, true);
            const auto it = stored.constFind(name);
            if (it == stored.constEnd()) return ChangedCell{name, 0};
            for (int k = 1; k <= cells; ++k) {
                if (classes.getitemstatus(r, cols[static_cast<size_t>(k)]) != RowStatus::DataModified) continue;
                if (!same(classes.getitemstring(r, cols[static_cast<size_t>(k)], Buffer::Primary, true), stored_cell(*it, k)))
                    return ChangedCell{name, k};
            }
        } else if (status == RowStatus::NewModified) {
            // The grid read no row for this class: a lesson stored there since is another copy's.
            const QString name = classes.getitemstring(r, name_col);
            const auto it = stored.constFind(name);
            if (it == stored.constEnd()) continue;
            for (int k = 1; k <= cells; ++k)
                if (!stored_cell(*it, k).isNull()) return ChangedCell{name, k};
        }
    }
    // A row the grid deletes is compared whole; one that is gone already counts as deleted.
    for (int r = 1; r <= classes.deletedcount(); ++r) {
        const QString name = classes.getitemstring(r, name_col, Buffer::Delete, true);
        const auto it = stored.constFind(name);
        if (it == stored.constEnd()) continue;
        for (int k = 1; k <= cells; ++k)
            if (!same(classes.getitemstring(r, cols[static_cast<size_t>(k)], Buffer::Delete, true), stored_cell(*it, k)))
                return ChangedCell{name, k};
    }
    return std::nullopt;
}

// Makes `rows`, read under the lock (which no other connection's write passes until the
// transaction ends), the set's class rows as they are stored once the grid's rows are written: its
// deleted rows gone, its changed cells and its new rows in. One read of the table serves the
// compare and the rebuild.
void apply_writes(const DataStore& classes, StoredRows& rows, const std::vector<int>& cols) {
    const int name_col = classes.definition().column_no(kClassName);
    const int hanghao_col = classes.definition().column_no(kHanghao);
    const int cells = static_cast<int>(cols.size()) - 1;
    for (int r = 1; r <= classes.deletedcount(); ++r) rows.remove(classes.getitemstring(r, name_col, Buffer::Delete, true));
    for (int r = 1; r <= classes.rowcount(); ++r) {
        const RowStatus status = classes.getitemstatus(r, 0);
        if (status != RowStatus::DataModified && status != RowStatus::NewModified) continue;
        const bool all = status == RowStatus::NewModified;
        StoredRow row = all ? StoredRow{QVariant(), QStringList(cells, QString())}
                            : rows.take(classes.getitemstring(r, name_col, Buffer::Primary, true));
        if (all || classes.getitemstatus(r, hanghao_col) == RowStatus::DataModified) row.hanghao = classes.getitem(r, hanghao_col);
        for (int k = 1; k <= cells && k <= row.cells.size(); ++k)
            if (all || classes.getitemstatus(r, cols[static_cast<size_t>(k)]) == RowStatus::DataModified)
                row.cells[k - 1] = classes.getitemstring(r, cols[static_cast<size_t>(k)]);
        rows.insert(classes.getitemstring(r, name_col), row);
    }
}

// The rows as a store of the grid's definition, in "hanghao a, class_name a" order.
void fill_store(DataStore& stored, const QString& set_name, const StoredRows& rows, const std::vector<int>& cols) {
    const int name_col = stored.definition().column_no(kClassName);
    const int hanghao_col = stored.definition().column_no(kHanghao);
    const int term_col = stored.definition().column_no(kTermName);
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        const int r = stored.insertrow(0);
        stored.setitem(r, name_col, it.key());
        stored.setitem(r, term_col, set_name);
        stored.setitem(r, hanghao_col, it->hanghao);
        for (int k = 1; k <= it->cells.size() && k < static_cast<int>(cols.size()); ++k)
            stored.setitem(r, cols[static_cast<size_t>(k)], it->cells[k - 1]);
    }
    stored.setsort(QStringLiteral("hanghao a, class_name a"));
    stored.sort();
}

QString day_and_period(int cell, int periods) {
    return weekday_name(cell_day(cell, periods)) + QStringLiteral("第%1节").arg(cell_period(cell, periods));
}

QString changed_cell_reason(const ChangedCell& c, int periods) {
    if (c.cell == 0)
        return QStringLiteral("%1的课程表在本窗口读取之后已被另一个用户删除,本次没有保存任何数据。").arg(quoted(c.class_name)) +
               kReopen;
    return QStringLiteral("%1%2的课在本窗口读取之后已被另一个用户修改,为了不覆盖对方的修改,本次没有保存任何数据。")
               .arg(quoted(c.class_name), day_and_period(c.cell, periods)) +
           kReopen;
}

QString double_booking_reason(const DoubleBooking& b, int periods) {
    return QStringLiteral("保存后教师%1在%2将同时给%3和%4上课(另一个用户在本窗口读取之后保存了其中一节),"
                          "会造成教师冲突,本次没有保存任何数据。")
               .arg(quoted(b.teacher), day_and_period(b.cell, periods), quoted(b.written_class), quoted(b.other_class)) +
           kReopen;
}

}  // namespace

WrittenCells::WrittenCells(const DataStore& classes, int cells) {
    const std::vector<int> cols = cell_columns(classes.definition(), cells);
    const int name_col = classes.definition().column_no(kClassName);
    for (int r = 1; r <= classes.rowcount(); ++r) {
        const RowStatus status = classes.getitemstatus(r, 0);
        if (status != RowStatus::DataModified && status != RowStatus::NewModified) continue;
        std::vector<bool>& written = cells_[classes.getitemstring(r, name_col)];
        written.resize(static_cast<size_t>(cells) + 1, false);
        for (int k = 1; k <= cells; ++k)
            if (status == RowStatus::NewModified ||
                classes.getitemstatus(r, cols[static_cast<size_t>(k)]) == RowStatus::DataModified)
                written[static_cast<size_t>(k)] = true;
    }
}

bool WrittenCells::contains(const QString& class_name, int cell) const {
    const auto it = cells_.constFind(class_name);
    return it != cells_.constEnd() && cell >= 1 && cell < static_cast<int>(it->size()) && (*it)[static_cast<size_t>(cell)];
}

TimetableSave store_class_timetable(DataStore& classes, const QString& set_name, int days, int periods,
                                    const std::vector<DataStore*>& derived, const RebuildDerived& rebuild) {
    const int cells = days >= 1 && periods >= 1 ? std::min(days * periods, kMaxWeekCells) : 0;
    const std::vector<int> cols = cell_columns(classes.definition(), cells);
    const WrittenCells written(classes, cells);
    Transaction& tr = classes.transobject();

    // What stopped the last attempt, besides a failed statement.
    std::optional<ChangedCell> changed;
    std::optional<DoubleBooking> clash;
    bool read_failed = false;
    const auto read_fails = [&] {
        read_failed = true;
        return false;
    };
    const auto attempt = [&] {
        changed.reset();
        clash.reset();
        read_failed = false;
        StoredRows locked;
        if (!read_locked(classes, set_name, cols, locked)) return read_fails();
        if ((changed = first_changed(classes, locked, cols))) {
            tr.record_failure(DbFailure::RowChanged, QStringLiteral("a cell of the class timetable of \"%1\" was changed by another connection")
                                                          .arg(changed->class_name));
            return false;
        }
        if (classes.update(true, false) <= 0) return false;

        apply_writes(classes, locked, cols);
        DataStore stored(classes.definition(), tr);
        fill_store(stored, set_name, locked, cols);
        if (!rebuild(stored, written, clash)) return read_fails();
        if (clash) {
            tr.record_failure(DbFailure::RowChanged,
                              QStringLiteral("teacher \"%1\" would teach two classes in week cell %2").arg(clash->teacher).arg(clash->cell));
            return false;
        }
        for (DataStore* ds : derived)
            if (pending(*ds) > 0 && ds->update(true, false) <= 0) return false;
        return tr.commit();
    };
    if (save_transaction(tr, attempt)) {
        classes.resetupdate();
        for (DataStore* ds : derived) ds->resetupdate();
        return TimetableSave::Saved;
    }

    // Nothing stays locked while the user reads the message, and the reason may read the catalog.
    const QString text = tr.sqlerrtext;
    const DbFailure why = tr.failure();  // before the roll-back, which may fail for a reason of its own
    qCWarning(lcDb).noquote() << "the timetable save failed:" << text;
    tr.rollback();
    const QString failed = QString::fromUtf8(kSaveFailedText);
    if (changed) {
        messagebox_because(QStringLiteral("警告"), failed, changed_cell_reason(*changed, periods));
        return TimetableSave::Refused;
    }
    if (clash) {
        messagebox_because(QStringLiteral("警告"), failed, double_booking_reason(*clash, periods));
        return TimetableSave::Refused;
    }
    if (read_failed) {
        report_read_failure();
        return TimetableSave::ReadFailed;
    }
    // A row that the data store itself found changed (a column besides the week cells).
    std::optional<DataStore::StaleRow> stale = classes.stale_row();
    for (const DataStore* ds : derived)
        if (!stale) stale = ds->stale_row();
    messagebox_because(QStringLiteral("警告"), failed,
                       stale ? stale_reason(*stale) : failure_reason(tr, text, why));
    return TimetableSave::Failed;
}

}  // namespace orv
