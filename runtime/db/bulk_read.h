// Reading a query's rows many at a time from the ODBC driver. Qt's ODBC driver asks for every cell
// on its own (one driver call, one buffer and, for an ANSI driver, one character conversion each),
// which costs far more than the database's own work for a grid of a hundred columns. Here every
// column is bound to a buffer once and the driver fills a block of rows per call.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class QSqlQuery;

namespace orv {

enum class BulkRead {
    Done,        // every row is in `rows`
    NotPossible, // nothing was fetched: a column the blocks cannot hold, or no ODBC statement; read row by row
    Again,       // a value did not fit its buffer or a block failed: `rows` is empty, run the query again row by row
};

// Reads every row of `q`, an executed forward-only query of Qt's ODBC driver, with its columns in
// the same value types as QSqlQuery::value gives them. `wide_text` asks the driver for UTF-16 text
// (a Unicode driver) rather than UTF-8 bytes (SQLite's ANSI driver, which stores UTF-8).
BulkRead read_in_bulk(QSqlQuery& q, bool wide_text, std::vector<QVariantList>& rows);

}  // namespace orv
