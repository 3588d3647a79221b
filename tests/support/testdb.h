// Test databases: each database test gets a fresh database of its own, reached through the real
// ODBC driver and connected through the program's transaction object sqlca.
//
//   SQLite:      always; a new database file and its own odbc.ini (ODBCINI) in a temporary folder.
//   PostgreSQL:  when ORVANE_TEST_PG names a reachable server ("host=… port=… user=… password=…
//                dbname=…", as scripts/pg-test-server exports it); a new schema of the test's own
//                in that database (the data source sets it as the search path), or on request a
//                new database; dropped afterwards. The user needs the right to create databases.
//
// Simplest use, one backend:
//
//   TEST(Thing, Works) {
//       orv::test::TestDatabase db;             // SQLite, schema applied, sqlca connected
//       ASSERT_TRUE(db.ok()) << db.error();
//       ...
//   }
//
// Both backends, the same test body:
//
//   class ThingTest : public orv::test::DbTest {};
//   TEST_P(ThingTest, Works) { ... sqlca is connected to a fresh database with the schema ... }
//   ORVANE_DB_BACKENDS(ThingTest);
//
// A PostgreSQL case without a server is reported as skipped (under CI it fails). The schema applied is the one of the
// edition the test program is built for (the library edition's tests, under tests/library/, get the
// library schema); Options::schema_kind chooses another.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "runtime/db/transaction.h"
#include "schema/schema.h"

namespace orv::test {

enum class Backend { SQLite, PostgreSQL };

QString backend_name(Backend b);
// Both backends, for parametrised suites.
std::vector<Backend> all_backends();
// Whether ORVANE_TEST_PG is set (reachability is found out when a test connects).
bool postgres_configured();

// Whether the tests run under CI (CI=true), where every test must run: a service a test needs that
// cannot be had (a database server) fails it instead of skipping it.
bool under_ci();

// Makes sure a Qt application object exists (database drivers are plug-ins and need one).
// Creates a QApplication on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
void ensure_app();

class TestDatabase {
public:
    struct Options {
        bool schema = true;          // apply schema/tables.sql
        bool connect_sqlca = true;   // connect sqlca (AutoCommit off) to the new database
        bool pg_own_database = false;  // PostgreSQL: a whole new database instead of a schema
        // Which schema to apply: by default the one of the edition the test program is built for
        // (the library edition's tests get the library schema).
        SchemaKind schema_kind = kOwnSchema;
    };

    explicit TestDatabase(Backend backend = Backend::SQLite);
    TestDatabase(Backend backend, Options options);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    Backend backend() const { return backend_; }

    // The ODBC data source of the new database, defined in odbc_ini(), which ODBCINI names while
    // this object lives; and the user and password that connect to it.
    QString dsn() const { return dsn_; }
    QString odbc_ini() const { return odbc_ini_; }
    QString user() const { return user_; }
    QString password() const { return password_; }
    // A folder of the test's own, removed with it.
    QString dir() const { return tmp_.path(); }

    // Points t at the new database (DBMS ODBC, data source, user, password, AutoCommit off).
    void configure(Transaction& t) const;

    // Runs one statement as another copy of the program would: on a connection of its own, then
    // commits. Empty when it ran; else the database's text.
    QString execute_elsewhere(const QString& sql) const;

    // Names of the tables the database holds (lower case, sorted), read through a connection of
    // its own.
    QStringList tables() const;

private:
    Backend backend_;
    QTemporaryDir tmp_;
    QString error_;
    QString dsn_, odbc_ini_, user_, password_;
    QString pg_database_;  // the database created for this test (PostgreSQL)
    QString pg_schema_;    // or the schema created for it
    QByteArray old_odbcini_;
    bool had_odbcini_ = false;

    bool fail(const QString& text);
    bool setup_sqlite();
    bool setup_postgres(bool own_database);
    bool admin_execute(const QString& sql);
    bool write_odbc_ini(const QString& body);
};

// Fixture for suites run over both backends: sqlca is connected to a fresh database with the
// schema during each test.
class DbTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    TestDatabase& db() { return *db_; }

private:
    std::unique_ptr<TestDatabase> db_;
};

std::string backend_param_name(const ::testing::TestParamInfo<Backend>& info);

}  // namespace orv::test

// Skips the test for want of a service, saying why; fails it under CI.
#define ORVANE_SKIP_WITHOUT_SERVICE(reason)                                                        \
    do {                                                                                           \
        if (::orv::test::under_ci()) FAIL() << (reason) << " (every test must run under CI)";    \
        else GTEST_SKIP() << (reason);                                                             \
    } while (0)

#define ORVANE_DB_BACKENDS(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::orv::test::all_backends()),          \
                             ::orv::test::backend_param_name)
