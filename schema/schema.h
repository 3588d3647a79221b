// The database schema as schema/tables.sql states it, and the creation of missing tables.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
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

struct ColumnDdl {
    QString name;  // column name, lower case
    QString type;  // its type as written: "varchar(30)", "integer", "timestamp"
    bool key = false;  // part of the primary key
};

struct TableDdl {
    QString name;  // table name, lower case
    QString sql;   // its CREATE TABLE statement, without the closing ';'
    std::vector<ColumnDdl> columns;  // in the statement's order
};

// Every table of the schema, in the order of tables.sql.
const std::vector<TableDdl>& schema_tables(SchemaKind kind = kOwnSchema);

struct SchemaResult {
    bool ok = false;
    QStringList created;  // tables this call created
    QStringList present;  // tables that were there already
    QStringList added;    // columns this call added to tables that were there, as "table.column"
    // Key columns that tables which were there lack, as "table.column": a key column cannot be
    // added to a table that may hold rows, so such a table is left as it is.
    QStringList keyless;
    // Tables that were there but that the user may not use (tables_without_rights): left as they
    // are, whatever columns they lack.
    QStringList denied;
    // Columns that tables which were there lack, as "table.column", that the user cannot add since
    // another user owns the table: left out.
    QStringList not_owned;
    QString error;        // what failed, when ok is false
};

// The names (lower case, sorted) of the tables the connection's database holds, read from its
// catalog (on PostgreSQL: of the schema the connection works in). False (with error) when the
// catalog cannot be read.
bool database_tables(Transaction& t, QStringList& names, QString* error = nullptr);
// The schema's tables that the connection's database lacks, in the order of the file.
bool missing_tables(Transaction& t, QStringList& missing, QString* error = nullptr, SchemaKind kind = kOwnSchema);

// The columns (lower case) of every table the connection's database holds, by table name (lower
// case), read from its catalog. False (with error) when the catalog cannot be read.
bool database_columns(Transaction& t, std::map<QString, QStringList>& columns, QString* error = nullptr);
// The schema's columns that tables the database holds lack, as "table.column", in the order of the
// file (tables the database lacks altogether are not counted here).
bool missing_columns(Transaction& t, QStringList& missing, QString* error = nullptr, SchemaKind kind = kOwnSchema);
// The schema's tables that the database holds but the connection's user may not use (read, insert,
// update and delete rows of), in the order of the file; and, in `not_owned` when given, those the
// user does not own and so cannot add columns to. Both empty on SQLite, which has no rights to
// tables. False (with error) when the catalog cannot be read.
bool tables_without_rights(Transaction& t, QStringList& denied, QStringList* not_owned = nullptr, QString* error = nullptr,
                           SchemaKind kind = kOwnSchema);
// The schema's tables that define `column` and that the database holds without it; empty when
// there are none or the catalog cannot be read.
QStringList tables_lacking(Transaction& t, const QString& column, SchemaKind kind = kOwnSchema);

// Creates, in one transaction on t, every table of the schema that the database lacks, and adds to
// the tables it holds the columns of the schema they lack; nothing else of an existing table is
// touched, and a table that lacks a key column, that the user has no rights to, or (for its missing
// columns) that another user owns is left as it is (see SchemaResult::keyless, denied, not_owned).
// Commits on success, rolls back on failure. t must be connected with AutoCommit off.
SchemaResult create_missing_tables(Transaction& t, SchemaKind kind = kOwnSchema);

}  // namespace orv
