// Grid definitions made at run time from a SELECT statement: one column per result column, named
// and headed as the result names it, as a plain table that is neither retrieved nor stored (its
// rows are put in by code).
#pragma once

#include <QString>

#include "runtime/grid/griddef.h"

namespace orv {

class Transaction;

// The definition of a grid showing the result of `select`, called `name`. The statement must be one
// SELECT (or WITH … SELECT) query; it is run inside an outer query that returns no row, so nothing
// is read or changed by asking. On failure the definition has no columns and `error` says why;
// on success `error` is empty.
GridDef syntax_from_sql(Transaction& tr, const QString& select, QString& error,
                        const QString& name = QStringLiteral("dw_from_sql"));

}  // namespace orv
