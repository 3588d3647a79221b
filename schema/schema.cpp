#include "schema/schema.h"

#include <QRegularExpression>

#include "runtime/transaction.h"

namespace orv {

const std::vector<TableDdl>& schema_tables() {
    static const std::vector<TableDdl> tables = [] {
        std::vector<TableDdl> out;
        QStringList kept;
        for (const QString& line : tables_sql().split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QLatin1String("--"))) kept.append(line);
        static const QRegularExpression create(QStringLiteral("^CREATE TABLE\\s+([a-z_][a-z0-9_]*)\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
        for (const QString& part : kept.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
            const QString sql = part.trimmed();
            if (sql.isEmpty()) continue;
            const QRegularExpressionMatch m = create.match(sql);
            Q_ASSERT_X(m.hasMatch(), "schema_tables", "tables.sql holds only CREATE TABLE statements");
            if (m.hasMatch()) out.push_back({m.captured(1).toLower(), sql});
        }
        return out;
    }();
    return tables;
}

SchemaResult create_missing_tables(Transaction& t) {
    SchemaResult r;
    // Which tables does this connection see? A probe of each by name (names from the schema
    // itself, never from outside). A failed probe may leave the transaction unusable on servers
    // that abort it after an error, so each failure is rolled back; nothing is pending yet.
    QStringList missing;
    for (const TableDdl& table : schema_tables()) {
        std::vector<QVariantList> rows;
        if (t.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 0").arg(table.name), {}, rows)) {
            r.present.append(table.name);
        } else {
            missing.append(table.name);
            if (!t.rollback()) {
                r.error = t.sqlerrtext;
                return r;
            }
        }
    }
    for (const TableDdl& table : schema_tables()) {
        if (!missing.contains(table.name)) continue;
        if (!t.execute(table.sql)) {
            r.error = QStringLiteral("creating table %1: %2").arg(table.name, t.sqlerrtext);
            t.rollback();
            r.created.clear();
            return r;
        }
        r.created.append(table.name);
    }
    if (!t.commit()) {
        r.error = t.sqlerrtext;
        t.rollback();
        r.created.clear();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace orv
