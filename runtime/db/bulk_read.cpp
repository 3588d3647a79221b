#include "runtime/db/bulk_read.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace orv {

namespace {

// Rows asked for per block, and the most buffer room a block may take.
constexpr SQLULEN kMaxBlockRows = 256;
constexpr size_t kMaxBlockBytes = 256u << 10;
// The widest text column read in blocks, in characters; wider ones are read cell by cell.
constexpr int kMaxTextChars = 4000;

struct Column {
    QMetaType type;
    SQLSMALLINT c_type = SQL_C_CHAR;
    SQLLEN width = 0;  // bytes per row
    std::unique_ptr<char[]> data;  // rows × width; the driver fills what it delivers
    std::unique_ptr<SQLLEN[]> indicator;
};

// How a column of this value type is bound, as Qt's ODBC driver asks for it cell by cell.
bool binding_for(const QSqlField& field, bool wide_text, Column& c) {
    c.type = field.metaType();
    switch (c.type.id()) {
    case QMetaType::QString: {
        const int chars = field.length();
        if (chars <= 0 || chars > kMaxTextChars) return false;
        // UTF-8 takes up to 4 bytes a character, UTF-16 two units for a character past the BMP.
        c.c_type = wide_text ? SQL_C_WCHAR : SQL_C_CHAR;
        c.width = wide_text ? static_cast<SQLLEN>(2 * chars + 1) * static_cast<SQLLEN>(sizeof(SQLWCHAR))
                            : static_cast<SQLLEN>(4 * chars + 1);
        return true;
    }
    case QMetaType::Int: c.c_type = SQL_C_SLONG; c.width = sizeof(SQLINTEGER); return true;
    case QMetaType::UInt: c.c_type = SQL_C_ULONG; c.width = sizeof(SQLUINTEGER); return true;
    case QMetaType::LongLong: c.c_type = SQL_C_SBIGINT; c.width = sizeof(SQLBIGINT); return true;
    case QMetaType::ULongLong: c.c_type = SQL_C_UBIGINT; c.width = sizeof(SQLUBIGINT); return true;
    case QMetaType::Double: c.c_type = SQL_C_DOUBLE; c.width = sizeof(SQLDOUBLE); return true;
    default: return false;  // dates, times, binary data: cell by cell
    }
}

// The value of one cell; false when the text did not fit its buffer.
bool cell_value(const Column& c, SQLULEN row, QVariant& out) {
    const SQLLEN n = c.indicator[row];
    if (n == SQL_NULL_DATA) {
        // As Qt's driver gives them: a null number keeps its type, null text has none.
        out = c.type.id() == QMetaType::QString ? QVariant() : QVariant(c.type);
        return true;
    }
    const char* p = c.data.get() + row * static_cast<SQLULEN>(c.width);
    switch (c.c_type) {
    case SQL_C_CHAR:
        if (n < 0 || n >= c.width) return false;
        out = QString::fromUtf8(p, n);
        return true;
    case SQL_C_WCHAR: {
        if (n < 0 || n > c.width - static_cast<SQLLEN>(sizeof(SQLWCHAR))) return false;
        static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
        out = QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
        return true;
    }
    case SQL_C_SLONG: { SQLINTEGER v; std::memcpy(&v, p, sizeof v); out = QVariant(static_cast<int>(v)); return true; }
    case SQL_C_ULONG: { SQLUINTEGER v; std::memcpy(&v, p, sizeof v); out = QVariant(static_cast<uint>(v)); return true; }
    case SQL_C_SBIGINT: { SQLBIGINT v; std::memcpy(&v, p, sizeof v); out = QVariant(static_cast<qlonglong>(v)); return true; }
    case SQL_C_UBIGINT: { SQLUBIGINT v; std::memcpy(&v, p, sizeof v); out = QVariant(static_cast<qulonglong>(v)); return true; }
    case SQL_C_DOUBLE: { SQLDOUBLE v; std::memcpy(&v, p, sizeof v); out = QVariant(static_cast<double>(v)); return true; }
    default: return false;
    }
}

// Leaves the statement as Qt's driver expects it: no bound column, one row per fetch.
class Unbind {
public:
    explicit Unbind(SQLHSTMT h) : h_(h) {}
    ~Unbind() {
        SQLFreeStmt(h_, SQL_UNBIND);
        SQLSetStmtAttr(h_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(h_, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(h_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
    }
    Unbind(const Unbind&) = delete;
    Unbind& operator=(const Unbind&) = delete;

private:
    SQLHSTMT h_;
};

}  // namespace

BulkRead read_in_bulk(QSqlQuery& q, bool wide_text, std::vector<QVariantList>& rows) {
    rows.clear();
    const QSqlResult* result = q.result();
    if (!result || !q.isActive() || !q.isSelect()) return BulkRead::NotPossible;
    const QVariant handle = result->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return BulkRead::NotPossible;
    const auto h = *static_cast<const SQLHSTMT*>(handle.constData());
    if (!h) return BulkRead::NotPossible;

    const QSqlRecord record = q.record();
    const int n = record.count();
    if (n == 0) return BulkRead::NotPossible;
    std::vector<Column> columns(static_cast<size_t>(n));
    size_t row_bytes = 0;
    for (int i = 0; i < n; ++i) {
        if (!binding_for(record.field(i), wide_text, columns[static_cast<size_t>(i)])) return BulkRead::NotPossible;
        row_bytes += static_cast<size_t>(columns[static_cast<size_t>(i)].width) + sizeof(SQLLEN);
    }
    SQLULEN block = std::clamp<SQLULEN>(kMaxBlockBytes / row_bytes, 1, kMaxBlockRows);

    Unbind unbind(h);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_BIND_BY_COLUMN)), 0)))
        return BulkRead::NotPossible;
    // A driver may offer fewer rows a block than asked for (it says so with a warning).
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0)))
        return BulkRead::NotPossible;
    SQLULEN granted = 0;
    if (!SQL_SUCCEEDED(SQLGetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr)) || granted < 1 || granted > block)
        return BulkRead::NotPossible;
    block = granted;
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(block);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0)))
        return BulkRead::NotPossible;
    for (int i = 0; i < n; ++i) {
        Column& c = columns[static_cast<size_t>(i)];
        c.data.reset(new char[static_cast<size_t>(c.width) * block]);
        c.indicator.reset(new SQLLEN[block]);
        if (!SQL_SUCCEEDED(SQLBindCol(h, static_cast<SQLUSMALLINT>(i + 1), c.c_type, c.data.get(), c.width,
                                      c.indicator.get())))
            return BulkRead::NotPossible;
    }

    for (;;) {
        fetched = 0;
        const SQLRETURN r = SQLFetch(h);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r) || fetched > block) {
            rows.clear();
            return BulkRead::Again;
        }
        for (SQLULEN k = 0; k < fetched; ++k) {
            if (status[k] != SQL_ROW_SUCCESS && status[k] != SQL_ROW_SUCCESS_WITH_INFO) {
                rows.clear();
                return BulkRead::Again;
            }
            QVariantList row;
            row.resize(n);
            for (int i = 0; i < n; ++i) {
                if (!cell_value(columns[static_cast<size_t>(i)], k, row[i])) {
                    rows.clear();
                    return BulkRead::Again;
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return BulkRead::Done;
}

}  // namespace orv
