#include "schema/schema.h"

#include <QRegularExpression>

#include "runtime/transaction.h"

namespace orv {

namespace {

// The CREATE TABLE statements of a schema text, in its order; comment lines are dropped.
std::vector<TableDdl> parse_tables(const QString& text) {
    std::vector<TableDdl> out;
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--"))) kept.append(line);
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE\\s+([a-z_][a-z0-9_]*)\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : kept.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        const QString sql = part.trimmed();
        if (sql.isEmpty()) continue;
        const QRegularExpressionMatch m = create.match(sql);
        Q_ASSERT_X(m.hasMatch(), "schema_tables", "a schema file holds only CREATE TABLE statements");
        if (m.hasMatch()) out.push_back({m.captured(1).toLower(), sql});
    }
    return out;
}

}  // namespace

const std::vector<TableDdl>& schema_tables(SchemaKind kind) {
    static const std::vector<TableDdl> program = parse_tables(tables_sql());
    static const std::vector<TableDdl> library = [] {
        std::vector<TableDdl> out = program;
        for (const TableDdl& own : parse_tables(tables_library_sql())) {
            bool replaced = false;
            for (TableDdl& t : out)
                if (t.name == own.name) {
                    t = own;
                    replaced = true;
                }
            Q_ASSERT_X(replaced, "schema_tables", "tables_library.sql names only tables of tables.sql");
            if (!replaced) out.push_back(own);
        }
        return out;
    }();
    return kind == SchemaKind::Library ? library : program;
}

SchemaResult create_missing_tables(Transaction& t, SchemaKind kind) {
    SchemaResult r;
    // Which tables does this connection see? A probe of each by name (names from the schema
    // itself, never from outside). A failed probe may leave the transaction unusable on servers
    // that abort it after an error, so each failure is rolled back; nothing is pending yet.
    QStringList missing;
    for (const TableDdl& table : schema_tables(kind)) {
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
    for (const TableDdl& table : schema_tables(kind)) {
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
