// The database schema as schema/tables.sql states it, and the creation of missing tables.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orv {

class Transaction;

// The text of schema/tables.sql.
QString tables_sql();

struct TableDdl {
    QString name;  // table name, lower case
    QString sql;   // its CREATE TABLE statement, without the closing ';'
};

// Every table of the schema, in the order of the file.
const std::vector<TableDdl>& schema_tables();

struct SchemaResult {
    bool ok = false;
    QStringList created;  // tables this call created
    QStringList present;  // tables that were there already and were left alone
    QString error;        // what failed, when ok is false
};

// The names (lower case, sorted) of the tables the connection's database holds, read from its
// catalog (on PostgreSQL: of the schema the connection works in). False (with error) when the
// catalog cannot be read.
bool database_tables(Transaction& t, QStringList& names, QString* error = nullptr);
// The schema's tables that the connection's database lacks, in the order of the file.
bool missing_tables(Transaction& t, QStringList& missing, QString* error = nullptr);

// Creates, in one transaction on t, every table of the schema that the connection does not see
// yet; a table that exists is not touched, whatever its columns. Commits on success, rolls back on
// failure. t must be connected with AutoCommit off.
SchemaResult create_missing_tables(Transaction& t);

}  // namespace orv
