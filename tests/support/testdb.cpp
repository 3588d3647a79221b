/*
 * Gives each test a database of its own, reached through ODBC on SQLite or PostgreSQL. The
 * constructor picks a unique name, writes a temporary odbc.ini, points ODBCINI at it, and then by
 * option connects `sqlca` and creates the tables. Any further connection set up by `configure()`
 * reaches the same data, which lets tests act as a second program. The destructor undoes this in
 * reverse, and `DbTest` ties both ends to the run of a single test.
 */
#include "support/testdb.h"

#include <QApplication>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <unistd.h>

#include "schema/schema.h"

namespace orv::test {

namespace {

// The drivers are named by file path, so they need no entry in the system's list of ODBC drivers.
const QString kSqliteDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
const QString kPostgresDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");

QAtomicInt db_counter;

// ORVANE_TEST_PG: "host=127.0.0.1 port=5433 user=u password=p dbname=d".
QMap<QString, QString> postgres_params() {
    QMap<QString, QString> m;
    for (const QString& part : qEnvironmentVariable("ORVANE_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may contain more of them but no spaces.
        // Parts without a key are dropped.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq > 0) m.insert(part.left(eq), part.mid(eq + 1));
    }
    return m;
}

QString unique_name() {
    // The process id keeps test programs running side by side on one server apart, and the counter
    // separates databases within one process: process 4242 starts with orvt_4242_1. Lower case
    // matters, because PostgreSQL folds unquoted names to it.
    return QStringLiteral("orvt_%1_%2").arg(::getpid()).arg(db_counter.fetchAndAddRelaxed(1) + 1);
}

}  // namespace

QString backend_name(Backend b) {
    return b == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

std::vector<Backend> all_backends() {
    return {Backend::SQLite, Backend::PostgreSQL};
}

bool postgres_configured() {
    return !qEnvironmentVariable("ORVANE_TEST_PG").isEmpty();
}

bool under_ci() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

std::string backend_param_name(const ::testing::TestParamInfo<Backend>& info) {
    return backend_name(info.param).toStdString();
}

void ensure_app() {
    if (QCoreApplication::instance()) return;
    // Qt reads the platform when the application object is built, so this must come first. A
    // platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // `QApplication` keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "orvane-tests";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: the connections of static objects outlive every test.
    new QApplication(argc, argv);
}

TestDatabase::TestDatabase(Backend backend) : TestDatabase(backend, Options{}) {}

// A failing step records its reason and leaves the constructor early without throwing, so the
// caller has to check the state before using the database.
TestDatabase::TestDatabase(Backend backend, Options options) : backend_(backend) {
    ensure_app();
    had_odbcini_ = qEnvironmentVariableIsSet("ODBCINI");
    // Saved before the setup replaces the variable; the separate flag tells an unset variable from
    // an empty one when it is restored.
    old_odbcini_ = qgetenv("ODBCINI");
    if (!tmp_.isValid()) {
        fail(QStringLiteral("cannot create a temporary folder"));
        return;
    }
    dsn_ = unique_name();
    odbc_ini_ = tmp_.filePath(QStringLiteral("odbc.ini"));
    if (!(backend == Backend::SQLite ? setup_sqlite() : setup_postgres(options.pg_own_database))) return;

    // Leaving here also skips the tables, since they are created through `sqlca`.
    if (!options.connect_sqlca) return;
    configure(sqlca);
    if (!sqlca.connect()) {
        fail(QStringLiteral("connecting sqlca to %1: %2").arg(dsn_, sqlca.sqlerrtext));
        return;
    }
    if (options.schema) {
        for (const TableDdl& t : schema_tables(options.schema_kind)) {
            if (!sqlca.execute(t.sql)) {
                fail(QStringLiteral("creating %1: %2").arg(t.name, sqlca.sqlerrtext));
                return;
            }
        }
        if (!sqlca.commit()) fail(QStringLiteral("committing the schema: %1").arg(sqlca.sqlerrtext));
    }
}

// `sqlca` is released only if it still points at this database, so one that has since been set to
// another stays as it is. ODBCINI is restored last, because the drops connect through the
// temporary odbc.ini.
TestDatabase::~TestDatabase() {
    if (sqlca.connected() && sqlca.Database == dsn_) sqlca.disconnect();
    if (sqlca.Database == dsn_) {
        sqlca.Database.clear();
        sqlca.UserId.clear();
        sqlca.DBPass.clear();
    }
    // Names made here from the process id and a counter, never from outside.
    if (!pg_database_.isEmpty()) admin_execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pg_database_));
    if (!pg_schema_.isEmpty()) admin_execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(pg_schema_));
    if (had_odbcini_)
        qputenv("ODBCINI", old_odbcini_);
    else
        qunsetenv("ODBCINI");
}

// Keeps the first error, which is nearest to the cause, and returns false so that callers can
// report and leave in one statement.
bool TestDatabase::fail(const QString& text) {
    if (error_.isEmpty()) error_ = QStringLiteral("%1 test database: %2").arg(backend_name(backend_), text);
    return false;
}

// Must run before the first connection to a name defined in the body, because the driver manager
// finds that name through ODBCINI.
bool TestDatabase::write_odbc_ini(const QString& body) {
    QFile f(odbc_ini_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(QStringLiteral("cannot write %1").arg(odbc_ini_));
    f.write(body.toUtf8());
    f.close();
    qputenv("ODBCINI", QFile::encodeName(odbc_ini_));
    return true;
}

// The database file lies in the temporary folder, beside odbc.ini.
bool TestDatabase::setup_sqlite() {
    user_ = QStringLiteral("dba");
    return write_odbc_ini(QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\nTimeout=5000\n")
                              .arg(dsn_, kSqliteDriver, tmp_.filePath(QStringLiteral("test.db"))));
}

bool TestDatabase::admin_execute(const QString& sql) {
    // A connection of its own to the server's test database, with automatic commit: databases and
    // schemas are made and dropped outside any transaction.
    Transaction admin;
    admin.AutoCommit = true;
    admin.Database = dsn_ + QStringLiteral("_admin");
    admin.UserId = user_;
    admin.DBPass = password_;
    if (!admin.connect()) return fail(QStringLiteral("cannot reach the server named by ORVANE_TEST_PG: %1").arg(admin.sqlerrtext));
    const bool ok = admin.execute(sql);
    // The text is copied before disconnecting, so that closing the connection cannot change what
    // is reported.
    const QString why = admin.sqlerrtext;
    admin.disconnect();
    return ok || fail(QStringLiteral("%1: %2").arg(sql, why));
}

// Isolates a test either by a whole database or by a schema inside the configured one. In both
// cases the file gets an extra admin entry for the existing database, since the test's own place
// must be created from there.
bool TestDatabase::setup_postgres(bool own_database) {
    const QMap<QString, QString> p = postgres_params();
    if (p.isEmpty()) return fail(QStringLiteral("ORVANE_TEST_PG is not set"));
    user_ = p.value(QStringLiteral("user"));
    password_ = p.value(QStringLiteral("password"));
    const QString server = QStringLiteral("Driver=%1\nServername=%2\nPort=%3\n")
                               .arg(kPostgresDriver, p.value(QStringLiteral("host"), QStringLiteral("127.0.0.1")),
                                    p.value(QStringLiteral("port"), QStringLiteral("5432")));
    const QString base = p.value(QStringLiteral("dbname"));
    const QString admin = QStringLiteral("[%1_admin]\n%2Database=%3\n\n").arg(dsn_, server, base);
    if (own_database) {
        if (!write_odbc_ini(admin + QStringLiteral("[%1]\n%2Database=%1\n").arg(dsn_, server))) return false;
        // template0 lets the new database use UTF8 even where the server's default template has
        // another encoding.
        if (!admin_execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(dsn_))) return false;
        // Set only once creation has succeeded, so the destructor drops nothing that was not made
        // here; the schema branch does the same.
        pg_database_ = dsn_;
    } else {
        // The search path is set on every connection of this name, so unqualified table names land
        // in the test's schema.
        if (!write_odbc_ini(admin + QStringLiteral("[%1]\n%2Database=%3\nConnSettings=SET search_path TO %1\n")
                                        .arg(dsn_, server, base)))
            return false;
        if (!admin_execute(QStringLiteral("CREATE SCHEMA %1").arg(dsn_))) return false;
        pg_schema_ = dsn_;
    }
    return true;
}

// With automatic commit off, changes stay invisible to other connections until `commit()`.
void TestDatabase::configure(Transaction& t) const {
    t.DBMS = QStringLiteral("ODBC");
    t.AutoCommit = false;
    t.Database = dsn_;
    t.UserId = user_;
    t.DBPass = password_;
}

QString TestDatabase::execute_elsewhere(const QString& sql) const {
    Transaction other;
    configure(other);
    const bool ok = other.connect() && other.execute(sql) && other.commit();
    QString error = other.sqlerrtext;
    other.disconnect();
    if (ok) return {};
    return error.isEmpty() ? QStringLiteral("failed without a reason") : error;
}

// On PostgreSQL `current_schema()` follows the search path, so only the test's own schema is
// listed. Lower case and sorting make lists from both backends comparable; a failed connection
// gives an empty list.
QStringList TestDatabase::tables() const {
    Transaction t;
    configure(t);
    t.AutoCommit = true;
    QStringList names;
    if (!t.connect()) return names;
    std::vector<QVariantList> rows;
    const QString sql = backend_ == Backend::SQLite
                            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")
                            : QStringLiteral("SELECT table_name FROM information_schema.tables "
                                             "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'");
    if (t.select(sql, {}, rows))
        for (const QVariantList& r : rows) names.append(r.value(0).toString().toLower());
    t.disconnect();
    names.sort();
    return names;
}

void DbTest::SetUp() {
    if (GetParam() == Backend::PostgreSQL && !postgres_configured())
        ORVANE_SKIP_WITHOUT_SERVICE("ORVANE_TEST_PG names no PostgreSQL server");
    db_ = std::make_unique<TestDatabase>(GetParam());
    ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
}

// Destroying the database here, not with the fixture, frees `sqlca` and restores ODBCINI before
// the next test sets up.
void DbTest::TearDown() {
    db_.reset();
}

}  // namespace orv::test
