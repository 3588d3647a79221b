/*
 * Lets the database describe the query's columns by wrapping it as a subquery that yields no rows,
 * then turns each field of the returned record into a read-only column. Each check that fails
 * fills `error` and returns the definition with its name but no columns.
 */
#include "runtime/grid/grid_from_sql.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

#include "runtime/db/transaction.h"

namespace orv {

GridDef syntax_from_sql(Transaction& tr, const QString& select, QString& error, const QString& name) {
    GridDef def;
    def.name = name;
    def.updatable = false;
    const QString sql = select.trimmed();
    // The word boundary refuses text such as "selection", while "Select 1" passes.
    static const QRegularExpression query(QStringLiteral("^(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // One query only: a second statement after a semicolon is refused before the database sees it.
    if (!query.match(sql).hasMatch()) {
        error = QStringLiteral("not a SELECT statement");
        return def;
    }
    if (sql.contains(QLatin1Char(';'))) {
        error = QStringLiteral("more than one statement");
        return def;
    }
    std::vector<QVariantList> rows;
    QSqlRecord shape;
    if (!tr.select(QStringLiteral("SELECT * FROM (%1) orv_shape WHERE 1 = 0").arg(sql), {}, rows, &shape)) {
        error = tr.sqlerrtext.isEmpty() ? QStringLiteral("the statement failed") : tr.sqlerrtext;
        return def;
    }
    if (shape.isEmpty()) {
        error = QStringLiteral("the statement has no result columns");
        return def;
    }
    for (int i = 0; i < shape.count(); ++i) {
        const QSqlField field = shape.field(i);
        ColumnDef c;
        c.name = field.name();
        c.heading = field.name();
        c.updatable = false;
        const int type = field.metaType().id();
        const bool whole = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short ||
                           type == QMetaType::UInt || type == QMetaType::ULongLong;
        c.type = whole ? ColType::Integer : ColType::Text;
        // A text column takes the reported length when it is 1 to 255, otherwise 20: a length of
        // 40 gives 40, but 4000 or an unknown length of -1 gives 20.
        if (!whole) c.width = field.length() > 0 && field.length() <= 255 ? field.length() : 20;
        def.columns.push_back(c);
    }
    error.clear();
    return def;
}

}  // namespace orv
