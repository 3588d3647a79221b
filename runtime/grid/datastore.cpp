#include "runtime/grid/datastore.h"

#include "runtime/db/dblog.h"
#include "runtime/files/sheetfile.h"
#include "runtime/text/strings.h"
#include "runtime/text/textcodec.h"
#include "core/unknown_name.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace orv {

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

bool is_identifier(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

bool is_null_value(const QVariant& v) {
    if (v.isNull()) return true;
    if (v.metaType() == QMetaType::fromType<QString>()) return v.toString().isNull();
    if (v.metaType() == QMetaType::fromType<QDateTime>()) return !v.toDateTime().isValid();
    if (v.metaType() == QMetaType::fromType<QDate>()) return !v.toDate().isValid();
    return false;
}

QDateTime parse_datetime(const QString& text) {
    static const char* const formats[] = {
        "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss.zzz",
        "yyyy-MM-dd hh:mm",    "yyyy/M/d h:mm:ss",    "yyyy/M/d h:mm",           "yyyy-M-d",
        "yyyy/M/d",
    };
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
        QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid()) return d.startOfDay();
    }
    return QDateTime();
}

int compare_values(ColType type, const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
    case ColType::Integer: {
        const long long x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColType::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColType::Text:
        break;
    }
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A value as a bound parameter of its column's type (integer columns are 32-bit in the schema).
QVariant bind_value(ColType type, const QVariant& v) {
    if (type == ColType::Integer) {
        const long long n = v.toLongLong();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(n));
        return QVariant(static_cast<qlonglong>(n));
    }
    return v;
}

// A value as the driver read it, as a cell of a column of the type holds it.
QVariant stored_value(ColType type, QVariant&& value) {
    // Text read as text (or nothing) is what the column holds already.
    if (type == ColType::Text && (!value.isValid() || (value.metaType() == QMetaType::fromType<QString>() &&
                                                       !static_cast<const QString*>(value.constData())->isNull())))
        return std::move(value);
    bool conv = false;
    QVariant v = to_column_type(type, value, &conv);
    // A value of another type than declared (a loose SQLite column) is kept as text.
    if (!conv && type != ColType::Text) v = to_column_type(ColType::Text, value, nullptr);
    return v;
}

// Whether a value as the driver read it is the value a cell holds (a null only a null).
bool same_value(ColType type, const QVariant& read, const QVariant& cell) {
    // Text read as text: most cells, compared as they are (a null text is a null, not "").
    if (type == ColType::Text && read.metaType() == QMetaType::fromType<QString>() &&
        cell.metaType() == QMetaType::fromType<QString>()) {
        const QString& a = *static_cast<const QString*>(read.constData());
        const QString& b = *static_cast<const QString*>(cell.constData());
        if (!a.isNull() && !b.isNull()) return a == b;
    }
    const QVariant value = stored_value(type, QVariant(read));
    if (value.isValid() != cell.isValid()) return false;
    return !value.isValid() || compare_values(type, value, cell) == 0;
}

// A null of a column's type, for binding.
QVariant typed_null(ColType type) {
    switch (type) {
    case ColType::Integer: return QVariant(QMetaType::fromType<int>());
    case ColType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case ColType::Text: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

}  // namespace

// ---------------------------------------------------------------- values

QVariant to_column_type(ColType type, const QVariant& value, bool* ok) {
    bool good = true;
    QVariant out;
    if (!is_null_value(value)) {
        const bool is_text = value.metaType() == QMetaType::fromType<QString>();
        switch (type) {
        case ColType::Text:
            if (value.metaType() == QMetaType::fromType<QDateTime>())
                out = value.toDateTime().toString(kDateTimeFormat);
            else if (value.canConvert<QString>())
                out = value.toString();
            else
                good = false;
            break;
        case ColType::Integer:
            if (is_text) {
                const QString t = half_width_digits(value.toString()).trimmed();
                if (!t.isEmpty()) {
                    const long long n = t.toLongLong(&good);
                    if (good) out = QVariant(static_cast<qlonglong>(n));
                }
            } else {
                switch (value.metaType().id()) {
                case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::LongLong:
                case QMetaType::Short: case QMetaType::UShort: case QMetaType::ULong:
                    out = QVariant(value.toLongLong());
                    break;
                case QMetaType::ULongLong:
                    good = value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<long long>::max());
                    if (good) out = QVariant(value.toLongLong());
                    break;
                case QMetaType::Double: case QMetaType::Float: {
                    const double d = value.toDouble();
                    good = d == static_cast<double>(static_cast<long long>(d)) && d >= -9.2e18 && d <= 9.2e18;
                    if (good) out = QVariant(static_cast<qlonglong>(d));
                    break;
                }
                default:
                    good = false;
                }
            }
            // The tables' integer columns are 32-bit: a wider value would wrap on its way there.
            if (good && out.isValid() &&
                (out.toLongLong() < std::numeric_limits<qint32>::min() || out.toLongLong() > std::numeric_limits<qint32>::max())) {
                good = false;
                out = QVariant();
            }
            break;
        case ColType::DateTime:
            if (value.metaType() == QMetaType::fromType<QDateTime>()) {
                out = value;
            } else if (value.metaType() == QMetaType::fromType<QDate>()) {
                out = value.toDate().startOfDay();
            } else if (is_text) {
                const QString t = value.toString().trimmed();
                if (!t.isEmpty()) {
                    const QDateTime dt = parse_datetime(t);
                    good = dt.isValid();
                    if (good) out = dt;
                }
            } else {
                good = false;
            }
            break;
        }
    }
    if (ok) *ok = good;
    return good ? out : QVariant();
}

QString value_text(ColType type, const QVariant& value) {
    if (!value.isValid()) return QString();
    if (type == ColType::DateTime) return value.toDateTime().toString(kDateTimeFormat);
    return value.toString();
}

bool parse_sort(const GridDef& def, const QString& text, std::vector<SortKey>& keys) {
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    std::vector<SortKey> out;
    bool has_direction = false;
    for (const QString& tok : text.split(sep, Qt::SkipEmptyParts)) {
        const QString low = tok.toLower();
        if ((low == QLatin1String("a") || low == QLatin1String("d")) && !out.empty() && !has_direction &&
            def.column_no(tok) == 0) {
            out.back().ascending = low == QLatin1String("a");
            has_direction = true;
            continue;
        }
        int col = 0;
        if (tok.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            col = tok.mid(1).toInt(&ok);
            if (!ok || col < 1 || col > static_cast<int>(def.columns.size())) col = 0;
        } else {
            col = def.column_no(tok);
        }
        if (col == 0) return false;
        out.push_back({col, true});
        has_direction = false;
    }
    keys = std::move(out);
    return true;
}

// ---------------------------------------------------------------- store

DataStore::DataStore(const GridDef& def, Transaction& tr) : def_(def), tr_(&tr) {}

DataStore::~DataStore() = default;

void DataStore::setdataobject(const GridDef& def) {
    notify_reset_begin();
    def_ = def;
    primary_.clear();
    filtered_.clear();
    deleted_.clear();
    filter_ = Criteria();
    sort_.clear();
    cells_read_ = 0;
    read_.clear();
    stale_.reset();
    column_list_.reset();
    notify_reset_end();
}

QString DataStore::columnname(int col) const {
    if (col < 1 || col > columncount()) return QString();
    return def_.columns[static_cast<size_t>(col - 1)].name;
}

ColType DataStore::columntype(int col) const {
    if (col < 1 || col > columncount()) return ColType::Text;
    return def_.columns[static_cast<size_t>(col - 1)].type;
}

std::vector<DataStore::Row>& DataStore::rows(Buffer buf) {
    return buf == Buffer::Primary ? primary_ : (buf == Buffer::Filter ? filtered_ : deleted_);
}

const std::vector<DataStore::Row>& DataStore::rows(Buffer buf) const {
    return buf == Buffer::Primary ? primary_ : (buf == Buffer::Filter ? filtered_ : deleted_);
}

int DataStore::count(Buffer buf) const { return static_cast<int>(rows(buf).size()); }

int DataStore::modifiedcount() const {
    return static_cast<int>(std::count_if(primary_.begin(), primary_.end(), [](const Row& r) {
        return r.status == RowStatus::DataModified || r.status == RowStatus::NewModified;
    }));
}

const DataStore::Row* DataStore::row_at(int row, Buffer buf) const {
    const auto& v = rows(buf);
    if (row < 1 || row > static_cast<int>(v.size())) return nullptr;
    return &v[static_cast<size_t>(row - 1)];
}

DataStore::Row DataStore::new_row() const {
    Row r;
    const size_t n = def_.columns.size();
    r.cur.resize(n);
    r.orig.resize(n);
    r.changed.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        const ColumnDef& c = def_.columns[i];
        if (c.type == ColType::DateTime && c.initial.toString() == QLatin1String("today"))
            r.cur[i] = QDate::currentDate().startOfDay();
        else if (c.type == ColType::DateTime && c.initial.toString() == QLatin1String("now"))
            r.cur[i] = QDateTime::currentDateTime();
        else
            r.cur[i] = to_column_type(c.type, c.initial, nullptr);
    }
    r.status = RowStatus::New;
    return r;
}

void DataStore::fail(const QString& text) const { tr_->record_failure(DbFailure::Other, text); }

// ---------------------------------------------------------------- retrieve, reset

int DataStore::column_no(const QString& name) const {
    const int n = def_.column_no(name);
    if (n == 0) report_unknown_name("column", name, def_.name);
    return n;
}

int DataStore::retrieve(const Criteria& where) {
    bool ok = false;
    std::vector<QVariantList> out;
    std::vector<size_t> read;    // the columns read, by index; computed columns are not
    std::vector<size_t> unread;  // week cells past the cells read: null, not their initial value
    std::vector<std::pair<int, QVariant>> tests;
    if (def_.table.isEmpty() || !is_identifier(def_.table)) {
        fail(QStringLiteral("definition %1 names no readable table").arg(def_.name));
    } else if (!resolve_all(where, tests)) {
        fail(QStringLiteral("retrieval condition names an unknown column or a value of another type"));
    } else {
        QStringList cols;
        for (size_t i = 0; i < def_.columns.size(); ++i) {
            if (def_.columns[i].compute) continue;
            if (cells_read_ > 0 && def_.columns[i].week_cell > cells_read_) {
                unread.push_back(i);
                continue;
            }
            cols << def_.columns[i].column();
            read.push_back(i);
        }
        bool names_ok = std::all_of(cols.begin(), cols.end(), is_identifier);
        if (!names_ok || cols.isEmpty()) {
            fail(QStringLiteral("definition %1 has an invalid column name").arg(def_.name));
        } else {
            QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), def_.table);
            QVariantList params;
            QStringList conds;
            for (const auto& [col, value] : tests) {
                const ColumnDef& c = def_.columns[static_cast<size_t>(col - 1)];
                if (!value.isValid()) {
                    conds << c.column() + QStringLiteral(" IS NULL");
                } else {
                    conds << c.column() + QStringLiteral(" = ?");
                    params << bind_value(c.type, value);
                }
            }
            if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
            ok = tr_->select(sql, params, out) || tr_->sqlcode == 100;
        }
    }
    if (!ok) {
        // A failed read is no news about the table: the rows held stay as they were.
        qCWarning(lcDb).noquote() << "reading" << def_.table << "failed:" << tr_->sqlerrtext;
        return -1;
    }
    notify_reset_begin();
    primary_.clear();
    filtered_.clear();
    deleted_.clear();
    primary_.reserve(out.size());
    read_.assign(def_.columns.size(), false);
    for (const size_t i : read) read_[i] = true;
    // The initial values, worked out once: what is not read keeps them, the cells past those read
    // hold nothing.
    Row blank = new_row();
    for (const size_t i : unread) blank.cur[i] = QVariant();
    for (QVariantList& values : out) {
        Row r;
        r.cur = blank.cur;
        r.changed = blank.changed;
        for (size_t k = 0; k < read.size() && k < static_cast<size_t>(values.size()); ++k) {
            const size_t i = read[k];
            r.cur[i] = stored_value(def_.columns[i].type, std::move(values[static_cast<qsizetype>(k)]));
        }
        r.orig = r.cur;
        r.status = RowStatus::NotModified;
        primary_.push_back(std::move(r));
    }
    // The filter stays in force through a retrieve.
    if (!filter_.empty()) {
        std::vector<std::pair<int, QVariant>> ftests;
        if (resolve_all(filter_, ftests)) {
            std::vector<Row> keep;
            for (Row& r : primary_) (matches(r, ftests) ? keep : filtered_).push_back(std::move(r));
            primary_ = std::move(keep);
        }
    }
    notify_reset_end();
    return rowcount();
}

void DataStore::reset() {
    notify_reset_begin();
    primary_.clear();
    filtered_.clear();
    deleted_.clear();
    notify_reset_end();
}

// ---------------------------------------------------------------- rows and items

int DataStore::insertrow(int before) {
    const int n = rowcount();
    if (before < 0 || before > n) return -1;
    const int at = before == 0 ? n + 1 : before;
    if (listener_) listener_->row_about_to_insert(at);
    primary_.insert(primary_.begin() + (at - 1), new_row());
    if (listener_) listener_->row_inserted(at);
    return at;
}

int DataStore::deleterow(int row) {
    if (row < 1 || row > rowcount()) return -1;
    if (listener_) listener_->row_about_to_remove(row);
    Row r = std::move(primary_[static_cast<size_t>(row - 1)]);
    primary_.erase(primary_.begin() + (row - 1));
    // A row that was never stored has nothing to delete in the table.
    if (r.status != RowStatus::New && r.status != RowStatus::NewModified) deleted_.push_back(std::move(r));
    if (listener_) listener_->row_removed(row);
    return 1;
}

QVariant DataStore::getitem(int row, int col, Buffer buf, bool original) const {
    const Row* r = row_at(row, buf);
    if (!r || col < 1 || col > columncount()) return QVariant();
    const std::vector<QVariant>& values = original ? r->orig : r->cur;
    const ColumnDef& c = def_.columns[static_cast<size_t>(col - 1)];
    return c.compute ? c.compute(values) : values[static_cast<size_t>(col - 1)];
}

QVariant DataStore::getitem(int row, const QString& col, Buffer buf, bool original) const {
    return getitem(row, column_no(col), buf, original);
}

QString DataStore::getitemstring(int row, int col, Buffer buf, bool original) const {
    return value_text(columntype(col), getitem(row, col, buf, original));
}

QString DataStore::getitemstring(int row, const QString& col, Buffer buf, bool original) const {
    return getitemstring(row, column_no(col), buf, original);
}

long long DataStore::getitemnumber(int row, int col, Buffer buf, bool original) const {
    bool ok = false;
    const QVariant v = to_column_type(ColType::Integer, getitem(row, col, buf, original), &ok);
    return ok && v.isValid() ? v.toLongLong() : 0;
}

long long DataStore::getitemnumber(int row, const QString& col, Buffer buf, bool original) const {
    return getitemnumber(row, column_no(col), buf, original);
}

QDateTime DataStore::getitemdatetime(int row, int col, Buffer buf, bool original) const {
    bool ok = false;
    const QVariant v = to_column_type(ColType::DateTime, getitem(row, col, buf, original), &ok);
    return ok && v.isValid() ? v.toDateTime() : QDateTime();
}

QDateTime DataStore::getitemdatetime(int row, const QString& col, Buffer buf, bool original) const {
    return getitemdatetime(row, column_no(col), buf, original);
}

bool DataStore::isnull(int row, int col, Buffer buf, bool original) const {
    return !getitem(row, col, buf, original).isValid();
}

bool DataStore::isnull(int row, const QString& col, Buffer buf, bool original) const {
    return isnull(row, column_no(col), buf, original);
}

bool DataStore::store_item(int row, int col, const QVariant& converted) {
    if (row < 1 || row > rowcount() || col < 1 || col > columncount()) return false;
    Row& r = primary_[static_cast<size_t>(row - 1)];
    r.cur[static_cast<size_t>(col - 1)] = converted;
    r.changed[static_cast<size_t>(col - 1)] = true;
    if (r.status == RowStatus::New) r.status = RowStatus::NewModified;
    else if (r.status == RowStatus::NotModified) r.status = RowStatus::DataModified;
    if (listener_) listener_->item_changed(row, col);
    return true;
}

int DataStore::setitem(int row, int col, const QVariant& value) {
    if (row < 1 || row > rowcount() || col < 1 || col > columncount()) return -1;
    if (def_.columns[static_cast<size_t>(col - 1)].compute) return -1;  // computed, never set
    bool ok = false;
    const QVariant v = to_column_type(columntype(col), value, &ok);
    if (!ok) return -1;
    return store_item(row, col, v) ? 1 : -1;
}

int DataStore::setitem(int row, const QString& col, const QVariant& value) {
    return setitem(row, column_no(col), value);
}

RowStatus DataStore::getitemstatus(int row, int col, Buffer buf) const {
    const Row* r = row_at(row, buf);
    if (!r) return RowStatus::NotModified;
    if (col == 0) return r->status;
    if (col < 0 || col > columncount()) return RowStatus::NotModified;
    return r->changed[static_cast<size_t>(col - 1)] ? RowStatus::DataModified : RowStatus::NotModified;
}

bool DataStore::isrownew(int row, Buffer buf) const {
    const RowStatus s = getitemstatus(row, 0, buf);
    return row_at(row, buf) && (s == RowStatus::New || s == RowStatus::NewModified);
}

// ---------------------------------------------------------------- criteria: find, filter

bool DataStore::resolve(const ValueTest& t, int& colno, QVariant& value) const {
    colno = t.column.isEmpty() ? t.colno : column_no(t.column);
    if (colno < 1 || colno > columncount()) return false;
    bool ok = false;
    value = to_column_type(columntype(colno), t.value, &ok);
    return ok;
}

bool DataStore::resolve_all(const Criteria& c, std::vector<std::pair<int, QVariant>>& out) const {
    out.clear();
    for (const ValueTest& t : c.tests()) {
        int col = 0;
        QVariant v;
        if (!resolve(t, col, v)) return false;
        out.emplace_back(col, v);
    }
    return true;
}

bool DataStore::matches(const Row& r, const std::vector<std::pair<int, QVariant>>& tests) const {
    for (const auto& [col, value] : tests) {
        const QVariant& cell = r.cur[static_cast<size_t>(col - 1)];
        if (cell.isValid() != value.isValid()) return false;
        if (cell.isValid() && compare_values(columntype(col), cell, value) != 0) return false;
    }
    return true;
}

int DataStore::find(const Criteria& criteria, int start, int end) const {
    std::vector<std::pair<int, QVariant>> tests;
    if (!resolve_all(criteria, tests)) return -1;
    const int n = rowcount();
    if (n == 0) return 0;
    start = std::clamp(start, 1, n);
    end = std::clamp(end, 1, n);
    const int step = start <= end ? 1 : -1;
    for (int i = start;; i += step) {
        if (matches(primary_[static_cast<size_t>(i - 1)], tests)) return i;
        if (i == end) break;
    }
    return 0;
}

int DataStore::setfilter(const Criteria& criteria) {
    std::vector<std::pair<int, QVariant>> tests;
    if (!resolve_all(criteria, tests)) return -1;
    filter_ = criteria;
    return 1;
}

int DataStore::filter() {
    std::vector<std::pair<int, QVariant>> tests;
    if (!resolve_all(filter_, tests)) return -1;
    notify_reset_begin();
    std::vector<Row> keep, out;
    for (Row& r : primary_) (matches(r, tests) ? keep : out).push_back(std::move(r));
    for (Row& r : filtered_) (matches(r, tests) ? keep : out).push_back(std::move(r));
    primary_ = std::move(keep);
    filtered_ = std::move(out);
    notify_reset_end();
    return 1;
}

// ---------------------------------------------------------------- sort

int DataStore::setsort(const QString& spec) {
    std::vector<SortKey> keys;
    if (!parse_sort(def_, spec, keys)) return -1;
    sort_ = std::move(keys);
    return 1;
}

int DataStore::setsort(const std::vector<SortKey>& keys) {
    for (const SortKey& k : keys)
        if (k.colno < 1 || k.colno > columncount()) return -1;
    sort_ = keys;
    return 1;
}

int DataStore::sort() {
    if (sort_.empty()) return 1;
    notify_reset_begin();
    std::stable_sort(primary_.begin(), primary_.end(), [this](const Row& a, const Row& b) {
        for (const SortKey& k : sort_) {
            const size_t i = static_cast<size_t>(k.colno - 1);
            const int c = compare_values(def_.columns[i].type, a.cur[i], b.cur[i]);
            if (c != 0) return k.ascending ? c < 0 : c > 0;
        }
        return false;
    });
    notify_reset_end();
    return 1;
}

// ---------------------------------------------------------------- copy

int DataStore::rowscopy(int start, int end, Buffer from, DataStore& dest, int before, Buffer to) const {
    const int n = count(from);
    if (to == Buffer::Delete || start < 1 || end < start || start > n) return -1;
    end = std::min(end, n);
    auto& target = dest.rows(to);
    if (before < 0 || before > static_cast<int>(target.size())) return -1;
    std::vector<Row> copies;
    for (int i = start; i <= end; ++i) {
        const Row& src = rows(from)[static_cast<size_t>(i - 1)];
        Row r = dest.new_row();
        for (size_t c = 0; c < r.cur.size() && c < src.cur.size(); ++c) {
            bool ok = false;
            QVariant v = to_column_type(dest.def_.columns[c].type, src.cur[c], &ok);
            r.cur[c] = ok ? v : QVariant();
            r.changed[c] = true;
        }
        r.status = RowStatus::NewModified;
        copies.push_back(std::move(r));
    }
    const bool shown = to == Buffer::Primary;
    if (shown) dest.notify_reset_begin();
    const size_t at = before == 0 ? target.size() : static_cast<size_t>(before - 1);
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(copies.begin()),
                  std::make_move_iterator(copies.end()));
    if (shown) dest.notify_reset_end();
    return 1;
}

// ---------------------------------------------------------------- update

bool DataStore::key_where(const Row& r, QString& sql, QVariantList& params, QString& err,
                          const std::pair<size_t, QVariant>* parked) const {
    std::vector<size_t> keys;
    if (!key_columns(keys, err)) return false;
    QStringList conds;
    for (const size_t i : keys) {
        const ColumnDef& c = def_.columns[i];
        const QVariant& v = parked && parked->first == i ? parked->second : r.orig[i];
        if (!v.isValid()) {
            conds << c.column() + QStringLiteral(" IS NULL");
        } else {
            conds << c.column() + QStringLiteral(" = ?");
            params << bind_value(c.type, v);
        }
    }
    sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return true;
}

bool DataStore::write_delete(const Row& r, QString& err) {
    QString sql = QStringLiteral("DELETE FROM ") + def_.table;
    QVariantList params;
    if (!key_where(r, sql, params, err)) return false;
    // A row that is already gone is what the delete wanted.
    return tr_->execute(sql, params);
}

namespace {
// Parameters of one statement at most: the limit of older SQLite libraries, and more made
// psqlODBC's saves slower rather than faster.
constexpr size_t kMaxParameters = 999;

// Hands `each` the rows in consecutive batches, each small enough for one statement that binds
// `per_row` parameters a row; false as soon as `each` answers false.
template <class RowPtr, class F>
bool in_batches(const std::vector<RowPtr>& rows, size_t per_row, F each) {
    const size_t per_statement = std::max<size_t>(1, kMaxParameters / std::max<size_t>(1, per_row));
    for (size_t at = 0; at < rows.size(); at += per_statement) {
        const std::vector<RowPtr> batch(rows.begin() + static_cast<std::ptrdiff_t>(at),
                                        rows.begin() + static_cast<std::ptrdiff_t>(std::min(at + per_statement, rows.size())));
        if (!each(batch)) return false;
    }
    return true;
}
}  // namespace

// IN finds no null: a row read with a null key goes by a statement of its own.
bool DataStore::has_null_key(const Row& r) const {
    return std::any_of(def_.keys.begin(), def_.keys.end(), [&](const QString& key) {
        const int col = def_.column_no(key);
        return col > 0 && !r.orig[static_cast<size_t>(col - 1)].isValid();
    });
}

bool DataStore::key_columns(std::vector<size_t>& keys, QString& err) const {
    keys.clear();
    if (def_.keys.isEmpty()) {
        err = QStringLiteral("definition %1 has no key columns").arg(def_.name);
        return false;
    }
    for (const QString& key : def_.keys) {
        const int col = column_no(key);
        if (col == 0) {
            err = QStringLiteral("key %1 is no column of %2").arg(key, def_.name);
            return false;
        }
        keys.push_back(static_cast<size_t>(col - 1));
    }
    return true;
}

// The condition that a row's key is the original key of one of `rows` (none of them null), and
// its parameters. A key column that holds one value in all of them (a set's name) is compared with
// it once; the others are listed: "term = ? AND class_name IN (?, ?)", or
// "(a, b) IN (VALUES (?, ?), (?, ?))" when several differ.
QString DataStore::key_condition(const std::vector<size_t>& keys, const std::vector<const Row*>& rows,
                                 QVariantList& params) const {
    QStringList conds, listed;
    std::vector<size_t> varying;
    for (const size_t i : keys) {
        const QVariant& first = rows.front()->orig[i];
        const bool one_value = std::all_of(rows.begin(), rows.end(), [&](const Row* r) {
            return compare_values(def_.columns[i].type, r->orig[i], first) == 0;
        });
        if (one_value) {
            conds << def_.columns[i].column() + QStringLiteral(" = ?");
            params << bind_value(def_.columns[i].type, first);
        } else {
            varying.push_back(i);
            listed << def_.columns[i].column();
        }
    }
    if (!varying.empty()) {
        const QString one = varying.size() == 1 ? QStringLiteral("?")
                                                : QLatin1Char('(') + QStringList(listed.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                                      QLatin1Char(')');
        const QString list = QStringList(static_cast<qsizetype>(rows.size()), one).join(QStringLiteral(", "));
        conds << (varying.size() == 1 ? listed.front() + QStringLiteral(" IN (") + list + QLatin1Char(')')
                                      : QLatin1Char('(') + listed.join(QStringLiteral(", ")) + QStringLiteral(") IN (VALUES ") + list +
                                            QLatin1Char(')'));
        for (const Row* r : rows)
            for (const size_t i : varying) params << bind_value(def_.columns[i].type, r->orig[i]);
    }
    return conds.join(QStringLiteral(" AND "));
}

// The rows of the delete buffer, many to a statement. A row that is already gone is what the
// delete wanted: no statement goes for it, so that a row of the same key that another connection
// stores meanwhile, which this store never read, is not deleted unseen.
bool DataStore::write_deletes(const std::vector<bool>& gone, QString& err) {
    if (deleted_.empty()) return true;
    std::vector<size_t> keys;
    if (!key_columns(keys, err)) return false;
    std::vector<const Row*> batched;
    for (size_t n = 0; n < deleted_.size(); ++n) {
        const Row& r = deleted_[n];
        if (n < gone.size() && gone[n]) continue;
        if (!has_null_key(r)) {
            batched.push_back(&r);
        } else if (!write_delete(r, err)) {
            return false;
        }
    }
    return in_batches(batched, keys.size(), [&](const std::vector<const Row*>& batch) {
        QVariantList params;
        const QString where = key_condition(keys, batch, params);
        return tr_->execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(def_.table, where), params);
    });
}

bool DataStore::write_update(const Row& r, int row, QString& err, const std::pair<size_t, QVariant>* parked) {
    QStringList sets;
    QVariantList params;
    for (size_t i = 0; i < def_.columns.size(); ++i) {
        const ColumnDef& c = def_.columns[i];
        if (!r.changed[i] || !c.updatable) continue;
        if (!r.cur[i].isValid()) {
            sets << c.column() + QStringLiteral(" = NULL");
        } else {
            sets << c.column() + QStringLiteral(" = ?");
            params << bind_value(c.type, r.cur[i]);
        }
    }
    if (sets.isEmpty()) return true;
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(def_.table, sets.join(QStringLiteral(", ")));
    if (!key_where(r, sql, params, err, parked)) return false;
    if (!tr_->execute(sql, params)) return false;
    // check_rows found the row as read and holds it against other connections: a row not found
    // now went in a way it could not see, and reporting the change stored would lose it.
    if (tr_->sqlnrows == 0) return stale(r, row, true);
    return true;
}

bool DataStore::changes_key(const Row& r) const {
    for (const QString& key : def_.keys) {
        const int col = def_.column_no(key);
        if (col < 1) continue;
        const size_t i = static_cast<size_t>(col - 1);
        if (r.changed[i] && def_.columns[i].updatable && compare_values(def_.columns[i].type, r.orig[i], r.cur[i]) != 0)
            return true;
    }
    return false;
}

// A unique key is checked row by row within an UPDATE on both databases, so two names swapped (or
// a name passed on along a chain) cannot be stored in place one after the other. Such a row first
// takes a value no name holds (names hold no control character), one statement each; the rows are
// few, a save's own renames.
bool DataStore::park_renamed_rows(std::map<size_t, std::pair<size_t, QVariant>>& parked, QString& err) {
    std::vector<size_t> keys;
    std::vector<size_t> renamed;
    for (size_t n = 0; n < primary_.size(); ++n)
        if (primary_[n].status == RowStatus::DataModified && changes_key(primary_[n])) renamed.push_back(n);
    if (renamed.size() < 2) return true;
    if (!key_columns(keys, err)) return false;
    const auto key_of = [&](const std::vector<QVariant>& values) {
        QStringList k;
        for (const size_t i : keys) k << (values[i].isValid() ? QLatin1Char('=') + value_text(def_.columns[i].type, values[i]) : QString());
        return k;
    };
    std::set<QStringList> held;  // the keys the renamed rows hold until their UPDATEs
    for (const size_t n : renamed) held.insert(key_of(primary_[n].orig));
    int next = 0;
    for (const size_t n : renamed) {
        const Row& r = primary_[n];
        if (held.count(key_of(r.cur)) == 0) continue;
        const auto text_key = std::find_if(keys.begin(), keys.end(), [&](size_t i) {
            return def_.columns[i].type == ColType::Text && compare_values(ColType::Text, r.orig[i], r.cur[i]) != 0;
        });
        if (text_key == keys.end()) continue;  // no text to stand aside with: stored in place, as before
        const QVariant aside = QString(QChar(0x1)) + QString::number(++next);
        QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(def_.table, def_.columns[*text_key].column());
        QVariantList params{aside};
        if (!key_where(r, sql, params, err) || !tr_->execute(sql, params)) return false;
        if (tr_->sqlnrows == 0) return stale(r, static_cast<int>(n) + 1, true);
        parked.emplace(n, std::make_pair(*text_key, aside));
    }
    return true;
}

// Whether an update or a delete compares column i with the value read: a stored column that the
// read gave a value, but for the key (a row is found by its key read anyway) and the row order
// (each copy's own).
bool DataStore::comparable(size_t i) const {
    const ColumnDef& c = def_.columns[i];
    return c.updatable && !c.compute && !c.row_order && !def_.keys.contains(c.name) && (read_.empty() || read_[i]);
}

// An update of r compares the columns it changes.
bool DataStore::compared(const Row& r, size_t i) const { return r.changed[i] && comparable(i); }

bool DataStore::stale(const Row& r, int row, bool deleted, Buffer buf) {
    stale_ = StaleRow{StaleRow::Kind::Row, row, buf, row_name(r), deleted};
    tr_->record_failure(DbFailure::RowChanged,
                        QStringLiteral("the row \"%1\" of %2 was %3 by another connection since it was read")
                            .arg(stale_->name, def_.table, deleted ? QStringLiteral("deleted") : QStringLiteral("changed")));
    return false;
}

// The owners of the rows to insert or change are all stored: read in one statement (a few, for
// very many), which also keeps them from being deleted until the transaction ends.
bool DataStore::check_owners(QString& err) {
    if (!def_.owner) return true;
    const GridDef::Owner& owner = *def_.owner;
    const int col = def_.column_no(owner.column);
    if (col == 0 || !is_identifier(owner.table) || !is_identifier(owner.key)) {
        err = QStringLiteral("definition %1 names an owner it cannot read").arg(def_.name);
        return false;
    }
    const size_t i = static_cast<size_t>(col - 1);
    std::vector<std::pair<QString, int>> wanted;  // each owner's key, with the first row naming it
    std::map<QString, bool> seen;
    for (size_t n = 0; n < primary_.size(); ++n) {
        const Row& r = primary_[n];
        if (r.status != RowStatus::NewModified && r.status != RowStatus::DataModified) continue;
        if (!r.cur[i].isValid()) continue;  // a row of no owner
        const QString key = value_text(def_.columns[i].type, r.cur[i]);
        if (seen.emplace(key, true).second) wanted.emplace_back(key, static_cast<int>(n) + 1);
    }
    if (wanted.empty()) return true;
    std::map<QString, bool> found;
    const bool read = in_batches(wanted, 1, [&](const std::vector<std::pair<QString, int>>& batch) {
        QVariantList params;
        for (const auto& w : batch) params << w.first;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)")
                                .arg(owner.key, owner.table, QStringList(params.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        std::vector<QVariantList> rows;
        if (!tr_->select_for_update(owner.table, sql, params, rows, Transaction::RowLock::KeyShare)) return false;
        for (const QVariantList& r : rows) found[r.value(0).toString()] = true;
        return true;
    });
    if (!read) return false;
    for (const auto& [key, row] : wanted) {
        if (found.count(key)) continue;
        stale_ = StaleRow{StaleRow::Kind::Owner, row, Buffer::Primary, key, true};
        tr_->record_failure(DbFailure::RowChanged,
                            QStringLiteral("the row \"%1\" of %2 that rows of %3 belong to is gone").arg(key, owner.table, def_.table));
        return false;
    }
    return true;
}

// The list the columns stand for is still the one the window laid its columns out for: read whole
// and held against changes until the transaction ends (others may read it and hold it alike).
bool DataStore::check_column_list(QString& err) {
    if (!column_list_) return true;
    const ColumnList& list = *column_list_;
    if (!is_identifier(list.table) || !is_identifier(list.name_column) || !is_identifier(list.order_column)) {
        err = QStringLiteral("the column list of %1 names a table or column it cannot read").arg(def_.name);
        return false;
    }
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(list.name_column, list.order_column, list.table);
    if (!tr_->select_for_update(list.table, sql, {}, rows, Transaction::RowLock::Share)) return false;
    std::vector<std::pair<QVariant, QString>> entries;  // place, name
    for (QVariantList& r : rows) {
        entries.emplace_back(to_column_type(ColType::Integer, r.value(1), nullptr), value_text(ColType::Text, r.value(0)));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int c = compare_values(ColType::Integer, a.first, b.first);
        if (c != 0) return c < 0;
        return compare_values(ColType::Text, a.second, b.second) < 0;
    });
    QStringList names;
    for (const auto& e : entries) names << e.second;
    if (names == list.names) return true;
    stale_ = StaleRow{StaleRow::Kind::List, 0, Buffer::Primary, list.label, false};
    tr_->record_failure(DbFailure::RowChanged,
                        QStringLiteral("the list in %1 that the columns of %2 stand for changed since it was read").arg(list.table, def_.table));
    return false;
}

// Every row to update is still stored as it was read in the columns its UPDATE changes, and every
// row to delete that is still stored in all the columns read: the rows are read again by key in one
// statement (a few, for very many rows) that also holds them against other connections until the
// transaction ends, and compared here. One read for all rows keeps a
// save of many rows about as quick as without the check; a condition of its own in every UPDATE
// would make the database plan every statement at length. A null read matches a null only.
bool DataStore::check_rows(std::vector<bool>& gone, QString& err) {
    gone.assign(deleted_.size(), false);
    // The rows to check: those an UPDATE writes, then those a DELETE removes.
    struct Target {
        const Row* r;
        int row;  // in its buffer
        bool deleting;
    };
    std::vector<Target> rows;
    std::vector<bool> wanted(def_.columns.size(), false);
    for (size_t n = 0; n < primary_.size(); ++n) {
        const Row& r = primary_[n];
        if (r.status != RowStatus::DataModified) continue;
        bool writes = false;  // write_update sends an UPDATE
        for (size_t i = 0; i < def_.columns.size() && !writes; ++i) writes = r.changed[i] && def_.columns[i].updatable;
        // A row read with a null key is found by its UPDATE alone.
        if (!writes || has_null_key(r)) continue;
        rows.push_back({&r, static_cast<int>(n) + 1, false});
        for (size_t i = 0; i < def_.columns.size(); ++i)
            if (compared(r, i)) wanted[i] = true;
    }
    bool any_deleted = false;
    for (size_t n = 0; n < deleted_.size(); ++n) {
        // A row read with a null key is found by its DELETE alone.
        if (has_null_key(deleted_[n])) continue;
        rows.push_back({&deleted_[n], static_cast<int>(n) + 1, true});
        any_deleted = true;
    }
    if (any_deleted)
        for (size_t i = 0; i < def_.columns.size(); ++i)
            if (comparable(i)) wanted[i] = true;
    if (rows.empty()) return true;
    // The columns read: the keys, then the compared columns.
    std::vector<size_t> keys, columns;
    if (!key_columns(keys, err)) return false;
    QStringList names;
    for (const size_t i : keys) names << def_.columns[i].column();
    for (size_t i = 0; i < def_.columns.size(); ++i)
        if (wanted[i]) {
            columns.push_back(i);
            names << def_.columns[i].column();
        }
    const auto key_of = [&](const auto& value_of) {
        std::vector<QString> k;
        k.reserve(keys.size());
        for (size_t j = 0; j < keys.size(); ++j) k.push_back(value_text(def_.columns[keys[j]].type, value_of(j)));
        return k;
    };
    // The rows as read (keys first, then the compared columns), and where each key is among them.
    std::vector<QVariantList> stored;
    std::map<std::vector<QString>, size_t> by_key;
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(names.join(QStringLiteral(", ")), def_.table);
    std::vector<const Row*> targets;
    for (const Target& t : rows) targets.push_back(t.r);
    const bool read = in_batches(targets, keys.size(), [&](const std::vector<const Row*>& batch) {
        QVariantList params;
        const QString where = key_condition(keys, batch, params);
        std::vector<QVariantList> found;
        if (!tr_->select_for_update(def_.table, select + where, params, found)) return false;
        for (QVariantList& values : found) {
            if (static_cast<size_t>(values.size()) != keys.size() + columns.size()) continue;
            for (size_t j = 0; j < keys.size(); ++j)
                values[static_cast<qsizetype>(j)] = stored_value(def_.columns[keys[j]].type, std::move(values[static_cast<qsizetype>(j)]));
            by_key.emplace(key_of([&](size_t j) { return values[static_cast<qsizetype>(j)]; }), stored.size());
            stored.push_back(std::move(values));
        }
        return true;
    });
    if (!read) return false;
    for (const Target& t : rows) {
        const Row& r = *t.r;
        const Buffer buf = t.deleting ? Buffer::Delete : Buffer::Primary;
        const auto it = by_key.find(key_of([&](size_t j) { return r.orig[keys[j]]; }));
        if (it == by_key.end()) {
            // A row to delete that is gone is what the delete wanted.
            if (!t.deleting) return stale(r, t.row, true, buf);
            gone[static_cast<size_t>(t.row - 1)] = true;
            continue;
        }
        const QVariantList& values = stored[it->second];
        for (size_t j = 0; j < columns.size(); ++j) {
            const size_t i = columns[j];
            if (t.deleting ? !comparable(i) : !compared(r, i)) continue;
            const QVariant& read = values[static_cast<qsizetype>(keys.size() + j)];
            if (!same_value(def_.columns[i].type, read, r.orig[i])) return stale(r, t.row, false, buf);
        }
    }
    return true;
}

// The row as a message names it: its name as shown, else the name it was read with, else its key
// values.
QString DataStore::row_name(const Row& r) const {
    const int name_col = def_.name_column.isEmpty() ? 0 : def_.column_no(def_.name_column);
    if (name_col > 0) {
        const size_t i = static_cast<size_t>(name_col - 1);
        for (const QVariant* v : {&r.cur[i], &r.orig[i]}) {
            const QString text = value_text(def_.columns[i].type, *v);
            if (!text.trimmed().isEmpty()) return text;
        }
    }
    QStringList keys;
    for (const QString& key : def_.keys) {
        const int col = def_.column_no(key);
        if (col > 0) keys << value_text(def_.columns[static_cast<size_t>(col - 1)].type, r.orig[static_cast<size_t>(col - 1)]);
    }
    return keys.join(QStringLiteral(" / "));
}

bool DataStore::write_inserts(const std::vector<const Row*>& rows, QString& err) {
    // Several rows to a statement: a driver that prepares a statement anew at every run (SQLite's
    // does) then parses a hundred-column INSERT once for many rows. Nulls are bound too, typed as
    // their column, so that all full batches of a store are one statement text, prepared once by
    // the transaction. A statement takes at most kMaxParameters parameters.
    constexpr size_t kMaxRowsPerStatement = 64;
    if (rows.empty()) return true;
    QStringList cols;
    std::vector<size_t> written;
    for (size_t i = 0; i < def_.columns.size(); ++i) {
        if (!def_.columns[i].updatable) continue;
        cols << def_.columns[i].column();
        written.push_back(i);
    }
    if (cols.isEmpty()) {
        err = QStringLiteral("definition %1 has no updatable column").arg(def_.name);
        return false;
    }
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(def_.table, cols.join(QStringLiteral(", ")));
    const QString marks = QStringLiteral("(") + QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                          QStringLiteral(")");
    const size_t per_statement = std::clamp<size_t>(kMaxParameters / written.size(), 1, kMaxRowsPerStatement);
    for (size_t at = 0; at < rows.size(); at += per_statement) {
        const size_t n = std::min(per_statement, rows.size() - at);
        const QString sql = head + QStringList(static_cast<qsizetype>(n), marks).join(QStringLiteral(", "));
        QVariantList params;
        params.reserve(static_cast<qsizetype>(n * written.size()));
        for (size_t k = at; k < at + n; ++k) {
            const Row& r = *rows[k];
            for (const size_t i : written) {
                const ColType type = def_.columns[i].type;
                params << (r.cur[i].isValid() ? bind_value(type, r.cur[i]) : typed_null(type));
            }
        }
        if (!tr_->execute(sql, params)) return false;
    }
    return true;
}

int DataStore::update(bool accept, bool reset_flags) {
    stale_.reset();
    renamed_.clear();
    if (accept && accepttext() != 1) return -1;
    const bool anything = !deleted_.empty() || modifiedcount() > 0;
    if (!anything) return 1;
    bool names_ok = def_.updatable && is_identifier(def_.table);
    for (const ColumnDef& c : def_.columns) names_ok = names_ok && is_identifier(c.column());
    if (!names_ok) {
        fail(QStringLiteral("definition %1 cannot be updated").arg(def_.name));
        return -1;
    }
    QString err;
    std::vector<bool> gone;
    std::map<size_t, std::pair<size_t, QVariant>> parked;
    bool ok = check_owners(err) && check_column_list(err) && check_rows(gone, err) && write_deletes(gone, err) &&
              park_renamed_rows(parked, err);
    for (size_t i = 0; ok && i < primary_.size(); ++i)
        if (primary_[i].status == RowStatus::DataModified && parked.count(i) == 0)
            ok = write_update(primary_[i], static_cast<int>(i) + 1, err);
    for (auto it = parked.begin(); ok && it != parked.end(); ++it)
        ok = write_update(primary_[it->first], static_cast<int>(it->first) + 1, err, &it->second);
    if (ok) {
        std::vector<const Row*> inserts;
        for (const Row& r : primary_)
            if (r.status == RowStatus::NewModified) inserts.push_back(&r);
        ok = write_inserts(inserts, err);
    }
    if (!ok) {
        if (!err.isEmpty()) fail(err);
        return -1;
    }
    for (const Row& r : primary_) {
        if (r.status != RowStatus::DataModified || !changes_key(r)) continue;
        Renamed k;
        for (const QString& key : def_.keys) {
            const int col = def_.column_no(key);
            k.from << (col > 0 ? r.orig[static_cast<size_t>(col - 1)] : QVariant());
            k.to << (col > 0 ? r.cur[static_cast<size_t>(col - 1)] : QVariant());
        }
        renamed_.push_back(std::move(k));
    }
    if (reset_flags) resetupdate();
    return 1;
}

void DataStore::resetupdate() {
    deleted_.clear();
    for (Row& r : primary_) {
        if (r.status != RowStatus::DataModified && r.status != RowStatus::NewModified) continue;
        r.orig = r.cur;
        r.changed.assign(r.changed.size(), false);
        r.status = RowStatus::NotModified;
    }
    if (listener_) listener_->item_changed(0, 0);
}

// ---------------------------------------------------------------- import, save as

int DataStore::importstring(const QString& text) {
    TableRows rows;
    split_table_text(text, false, rows);  // tab-separated text has no quotes to leave open
    return importrows(rows);
}

int DataStore::importrows(const std::vector<QStringList>& rows) {
    std::vector<Row> added;
    for (const QStringList& fields : rows) {
        Row r = new_row();
        for (qsizetype i = 0; i < fields.size() && i < columncount(); ++i) {
            const ColumnDef& c = def_.columns[static_cast<size_t>(i)];
            QVariant v;
            if (c.type == ColType::Text) {
                if (c.width > 0 && len(fields[i]) > c.width) return -2;
                v = QString(fields[i]);
            } else {
                bool ok = false;
                v = to_column_type(c.type, fields[i], &ok);
                if (!ok) return -2;
            }
            r.cur[static_cast<size_t>(i)] = v;
            r.changed[static_cast<size_t>(i)] = true;
        }
        r.status = RowStatus::NewModified;
        added.push_back(std::move(r));
    }
    if (added.empty()) return 0;
    notify_reset_begin();
    for (Row& r : added) primary_.push_back(std::move(r));
    notify_reset_end();
    return static_cast<int>(added.size());
}

int DataStore::importfile(const QString& path) {
    std::vector<QStringList> rows;
    if (!read_table_file(path, rows)) return -1;
    return importrows(rows);
}

int DataStore::importclipboard() {
    TableRows rows;
    if (!QGuiApplication::clipboard() || !clipboard_rows(rows)) return -1;
    return importrows(rows);
}

int DataStore::saveas(const QString& path, bool headings) const {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    QStringList lines;
    if (headings) {
        QStringList names;
        for (const ColumnDef& c : def_.columns) names << c.name;
        lines << names.join(QLatin1Char('\t'));
    }
    for (const Row& r : primary_) {
        QStringList fields;
        for (size_t i = 0; i < r.cur.size(); ++i) fields << value_text(def_.columns[i].type, r.cur[i]);
        lines << fields.join(QLatin1Char('\t'));
    }
    QByteArray out;
    for (const QString& l : lines) out += l.toUtf8() + "\r\n";
    return f.write(out) == out.size() && f.flush() ? 1 : -1;
}

}  // namespace orv
