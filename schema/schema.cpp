#include "schema/schema.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include "runtime/db/transaction.h"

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

bool database_tables(Transaction& t, QStringList& names, QString* error) {
    names.clear();
    if (!t.connected()) {
        if (error) *error = QStringLiteral("not connected");
        return false;
    }
    QSqlDatabase d = t.db();
    if (d.driver() && d.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        // The driver's catalog lists the tables of every schema; only the schema this connection
        // works in counts.
        std::vector<QVariantList> rows;
        if (!t.select(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"),
                      {}, rows)) {
            if (error) *error = t.sqlerrtext;
            return false;
        }
        for (const QVariantList& r : rows) names.append(r.value(0).toString().toLower());
    } else {
        for (const QString& n : d.tables(QSql::Tables)) names.append(n.toLower());
    }
    names.sort();
    names.removeDuplicates();
    return true;
}

bool missing_tables(Transaction& t, QStringList& missing, QString* error, SchemaKind kind) {
    missing.clear();
    QStringList present;
    if (!database_tables(t, present, error)) return false;
    for (const TableDdl& table : schema_tables(kind))
        if (!present.contains(table.name)) missing.append(table.name);
    return true;
}

SchemaResult create_missing_tables(Transaction& t, SchemaKind kind) {
    SchemaResult r;
    // Which tables the connection sees comes from the database's catalog: nothing is probed, so
    // nothing fails and no driver reports an error for a table that is not there yet.
    QStringList missing;
    if (!missing_tables(t, missing, &r.error, kind)) return r;
    for (const TableDdl& table : schema_tables(kind))
        if (!missing.contains(table.name)) r.present.append(table.name);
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
