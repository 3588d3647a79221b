// The database schema as schema/tables.sql states it, and the creation of missing tables.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/edition.h"

namespace orv {

class Transaction;

// The text of schema/tables.sql, and of schema/tables_library.sql (the library edition's tables
// where they differ).
QString tables_sql();
QString tables_library_sql();

// Which edition's schema: the program's (tables.sql), or the library edition's (tables.sql with the
// tables of tables_library.sql in place of those of the same name).
enum class SchemaKind { Program, Library };
// The schema of the edition this code is compiled for.
inline constexpr SchemaKind kOwnSchema = kLibraryEdition ? SchemaKind::Library : SchemaKind::Program;

struct TableDdl {
    QString name;  // table name, lower case
    QString sql;   // its CREATE TABLE statement, without the closing ';'
};

// Every table of the schema, in the order of tables.sql.
const std::vector<TableDdl>& schema_tables(SchemaKind kind = kOwnSchema);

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
bool missing_tables(Transaction& t, QStringList& missing, QString* error = nullptr, SchemaKind kind = kOwnSchema);

// Creates, in one transaction on t, every table of the schema that the connection does not see
// yet; a table that exists is not touched, whatever its columns. Commits on success, rolls back on
// failure. t must be connected with AutoCommit off.
SchemaResult create_missing_tables(Transaction& t, SchemaKind kind = kOwnSchema);

}  // namespace orv
