// The transaction object: the program's one database connection (the global sqlca). Every data
// store, grid and statement of every window goes through it. Statements take their values as bound
// parameters; no SQL text is ever assembled from a value a user typed or a file supplied.
#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class QSqlQuery;

namespace orv {

class Transaction {
public:
    // Connection properties, named as the windows set them.
    QString DBMS = QStringLiteral("ODBC");
    QString Database;  // ODBC data source name
    QString UserId;
    QString DBPass;    // never logged, never shown
    bool AutoCommit = false;
    // How long a statement waits for a lock that another connection holds before it fails, in
    // milliseconds (SQLite's busy timeout, PostgreSQL's lock_timeout). Taken at connect().
    int LockTimeout = 5000;

    // Result of the last operation: 0 success, 100 no rows, -1 failure.
    long sqlcode = 0;
    long sqlnrows = 0;
    QString sqlerrtext;

    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Connects through the ODBC driver manager: Database names the data source, UserId and DBPass
    // go to the driver as user and password. A value that could add attributes to the ODBC
    // connection string (';', braces, control characters; in the data-source name also the
    // characters ODBC forbids there) is refused before any driver sees it. With AutoCommit false
    // every change stays in a transaction until commit().
    bool connect();
    // Drops the connection; work not committed is rolled back. Succeeds when there is nothing to drop.
    bool disconnect();
    // End the transaction and, with AutoCommit false, begin the next one. When either fails, the
    // failed transaction's work is dropped and a new transaction still begins before any other
    // statement runs (or, when none can be had, the connection is dropped): statements never run
    // outside a transaction, whatever the database did on its own after an error.
    bool commit();
    bool rollback();
    bool connected() const;

    // A statement with positional '?' parameters bound in order. Rows changed go to sqlnrows.
    // A null parameter should carry its column's type (QVariant(QMetaType::fromType<int>()) for an
    // integer column): a server that prepares statements types the parameter from it.
    // Within one transaction a statement text is prepared once: a save that writes many rows of one
    // shape binds and runs the prepared statement again for every row.
    bool execute(const QString& sql, const QVariantList& params = {});
    // A query; every row's columns in order. sqlcode is 100 when it returned no row. A query in a
    // transaction that has changed nothing ends that transaction (and begins the next), so that no
    // read leaves locks behind: another program may write while windows stay open after reading.
    // `shape`, when given, receives the result's columns (names and types) even when no row came.
    bool select(const QString& sql, const QVariantList& params, std::vector<QVariantList>& rows,
                QSqlRecord* shape = nullptr);

    // The underlying connection (for the data stores of the runtime layer).
    QSqlDatabase db() const;

    // Why a connection setting cannot be used, or an empty string when it can. The password is
    // never part of the answer.
    static QString setting_problem(const QString& data_source, const QString& user, const QString& password);

private:
    QString connection_name_;
    bool end_transaction(bool keep);
    void record_ok(long rows);
    void record_error(const QString& text);
    bool dirty_ = false;  // a statement that may have changed something ran in this transaction
    bool begin_if_manual();
    void apply_session_settings();
    void end_read();
    void restart_after_failure();
    QString masked(const QString& text) const;
    // Statements prepared in the current transaction by execute(), by their text; dropped when the
    // transaction ends and before the connection goes.
    std::map<QString, std::unique_ptr<QSqlQuery>> prepared_;
    QSqlQuery* prepared(const QString& sql, QString& error);
    void drop_prepared();
};

// The default transaction object.
extern Transaction sqlca;

}  // namespace orv
