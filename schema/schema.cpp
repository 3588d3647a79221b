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
    // One column a line: its name, then its type; the primary key on a line of its own.
    static const QRegularExpression column(QStringLiteral("^\\s*([a-z_][a-z0-9_]*)\\s+([a-z]+(?:\\(\\d+\\))?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression key(QStringLiteral("^\\s*PRIMARY\\s+KEY\\s*\\(([^)]*)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : kept.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        const QString sql = part.trimmed();
        if (sql.isEmpty()) continue;
        const QRegularExpressionMatch m = create.match(sql);
        Q_ASSERT_X(m.hasMatch(), "schema_tables", "a schema file holds only CREATE TABLE statements");
        if (!m.hasMatch()) continue;
        TableDdl table{m.captured(1).toLower(), sql, {}};
        QStringList keys;
        for (const QString& line : sql.split(QLatin1Char('\n')).mid(1)) {
            if (const QRegularExpressionMatch k = key.match(line); k.hasMatch()) {
                for (const QString& name : k.captured(1).split(QLatin1Char(','))) keys << name.trimmed().toLower();
            } else if (const QRegularExpressionMatch c = column.match(line); c.hasMatch()) {
                table.columns.push_back({c.captured(1).toLower(), c.captured(2).toLower(), false});
            }
        }
        for (ColumnDdl& c : table.columns) c.key = keys.contains(c.name);
        out.push_back(std::move(table));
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
        // works in counts. The system catalog lists a table whether or not the user has rights to
        // it (the information schema leaves out those without).
        std::vector<QVariantList> rows;
        if (!t.select(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c "
                                     "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')"),
                      {}, rows)) {
            if (error) *error = t.sqlerrtext;
            return false;
        }
        for (const QVariantList& r : rows) names.append(r.value(0).toString().toLower());
    } else {
        for (const QString& n : d.tables(QSql::Tables)) names.append(n.toLower());
        // Reading the catalog took a read lock that would otherwise last until the next commit.
        t.end_read();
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

bool database_columns(Transaction& t, std::map<QString, QStringList>& columns, QString* error) {
    columns.clear();
    if (!t.connected()) {
        if (error) *error = QStringLiteral("not connected");
        return false;
    }
    QSqlDatabase d = t.db();
    const bool postgres = d.driver() && d.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    // PostgreSQL: the schema this connection works in, from the system catalog (which lists the
    // columns of tables the user has no rights to as well). SQLite: every table of the main database.
    const QString sql = postgres ? QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_class c "
                                                  "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                                  "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                                                  "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                                                  "AND a.attnum > 0 AND NOT a.attisdropped")
                                 : QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                                  "WHERE m.type = 'table'");
    std::vector<QVariantList> rows;
    if (!t.select(sql, {}, rows)) {
        if (error) *error = t.sqlerrtext;
        return false;
    }
    for (const QVariantList& r : rows) columns[r.value(0).toString().toLower()].append(r.value(1).toString().toLower());
    return true;
}

bool missing_columns(Transaction& t, QStringList& missing, QString* error, SchemaKind kind) {
    missing.clear();
    std::map<QString, QStringList> present;
    if (!database_columns(t, present, error)) return false;
    for (const TableDdl& table : schema_tables(kind)) {
        const auto it = present.find(table.name);
        if (it == present.end()) continue;
        for (const ColumnDdl& c : table.columns)
            if (!it->second.contains(c.name)) missing.append(table.name + QLatin1Char('.') + c.name);
    }
    return true;
}

bool tables_without_rights(Transaction& t, QStringList& denied, QStringList* not_owned, QString* error, SchemaKind kind) {
    denied.clear();
    if (not_owned) not_owned->clear();
    if (!t.connected()) {
        if (error) *error = QStringLiteral("not connected");
        return false;
    }
    QSqlDatabase d = t.db();
    // SQLite has no rights to tables: what the file allows holds for all of them.
    if (!d.driver() || d.driver()->dbmsType() != QSqlDriver::PostgreSQL) return true;
    std::vector<QVariantList> rows;
    if (!t.select(QStringLiteral("SELECT c.relname, "
                                 "has_table_privilege(c.oid, 'SELECT') AND has_table_privilege(c.oid, 'INSERT') AND "
                                 "has_table_privilege(c.oid, 'UPDATE') AND has_table_privilege(c.oid, 'DELETE'), "
                                 "pg_has_role(c.relowner, 'USAGE') "
                                 "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')"),
                  {}, rows)) {
        if (error) *error = t.sqlerrtext;
        return false;
    }
    std::map<QString, std::pair<bool, bool>> rights;  // table: may use it, owns it
    for (const QVariantList& r : rows) rights[r.value(0).toString().toLower()] = {r.value(1).toBool(), r.value(2).toBool()};
    for (const TableDdl& table : schema_tables(kind)) {
        const auto it = rights.find(table.name);
        if (it == rights.end()) continue;
        if (!it->second.first) denied.append(table.name);
        if (not_owned && !it->second.second) not_owned->append(table.name);
    }
    return true;
}

QStringList tables_lacking(Transaction& t, const QString& column, SchemaKind kind) {
    QStringList missing;
    if (!missing_columns(t, missing, nullptr, kind)) return {};
    QStringList tables;
    const QString suffix = QLatin1Char('.') + column.toLower();
    for (const QString& m : missing)
        if (m.endsWith(suffix)) tables.append(m.left(m.size() - suffix.size()));
    return tables;
}

SchemaResult create_missing_tables(Transaction& t, SchemaKind kind) {
    SchemaResult r;
    // Which tables and columns the connection sees comes from the database's catalog: nothing is
    // probed, so nothing fails and no driver reports an error for a table that is not there yet.
    QStringList missing, lacking, denied, not_owned;
    if (!missing_tables(t, missing, &r.error, kind) || !missing_columns(t, lacking, &r.error, kind) ||
        !tables_without_rights(t, denied, &not_owned, &r.error, kind))
        return r;
    const auto give_up = [&](const QString& error) {
        r.error = error;
        t.rollback();
        r.created.clear();
        r.added.clear();
        return r;
    };
    for (const TableDdl& table : schema_tables(kind)) {
        if (missing.contains(table.name)) {
            if (!t.execute(table.sql)) return give_up(QStringLiteral("creating table %1: %2").arg(table.name, t.sqlerrtext));
            r.created.append(table.name);
            continue;
        }
        r.present.append(table.name);
        // A table the user may not use is the database administrator's to mend.
        if (denied.contains(table.name)) {
            r.denied.append(table.name);
            continue;
        }
        // A table without a column of its key is not the schema's table: it keeps its shape.
        QStringList add, keyless;
        for (const ColumnDdl& c : table.columns) {
            const QString name = table.name + QLatin1Char('.') + c.name;
            if (lacking.contains(name)) (c.key ? keyless : add).append(name);
        }
        if (!keyless.isEmpty()) {
            r.keyless += keyless;
            continue;
        }
        // Only a table's owner may add columns to it.
        if (!add.isEmpty() && not_owned.contains(table.name)) {
            r.not_owned += add;
            continue;
        }
        for (const ColumnDdl& c : table.columns) {
            const QString name = table.name + QLatin1Char('.') + c.name;
            if (!add.contains(name)) continue;
            if (!t.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table.name, c.name, c.type)))
                return give_up(QStringLiteral("adding column %1: %2").arg(name, t.sqlerrtext));
            r.added.append(name);
        }
    }
    if (!t.commit()) return give_up(t.sqlerrtext);
    r.ok = true;
    return r;
}

}  // namespace orv
