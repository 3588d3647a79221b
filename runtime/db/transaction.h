// The transaction object: the program's one database connection (the global sqlca). Every data
// store, grid and statement of every window goes through it. Statements take their values as bound
// parameters; no SQL text is ever assembled from a value a user typed or a file supplied.
#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSqlQuery;

namespace orv {

// What made a statement fail, as far as the program tells causes apart, read from the driver's text.
enum class DbFailure {
    None,
    Other,
    ConnectionLost,  // the server went away or the connection broke (a SQLSTATE of class 08, the
                     // driver's saying the connection is dead, or a driver's text for it)
    ReadOnly,        // the database (or its file) can only be read
    Locked,          // another connection held a lock for longer than the lock wait
    DiskFull,        // no room left for the database or its journal
    Duplicate,       // a key or unique value that is stored already
    MissingValue,    // a column that must hold a value was left empty
    Constraint,      // another rule of the tables refused the row
    Conflict,        // another connection's transaction changed the same rows at the same time
    TooManyConnections,  // the server takes no more connections (for it, the database or the user)
    MissingTable,    // a table the statement names is not in the database
    MissingColumn,   // a column the statement names is not in its table
    WrongType,       // a value that cannot be read as its column's type
    OutOfRange,      // a number too large for its column, or a text too long for it
    NoRights,        // the database user may not read or write a table the statement uses
    RowChanged,      // what a save depends on changed since it was read: a row to update or delete
                     // that another connection changed or deleted, a list whose entries the columns
                     // stand for, or the row that new rows belong to gone (told by the data store,
                     // never read from a driver's text)
};
DbFailure classify_failure(const QString& driver_text);

// Whether a SQLSTATE says the connection went: class 08 (connection exception), or the server
// ending its sessions (PostgreSQL's 57P01 to 57P03).
bool connection_lost_state(const QString& sqlstate);

// The table that a driver's text says the user has no rights to, as the text writes it (lower
// case); empty when the text names none.
QString denied_name(const QString& driver_text);

// The table or column that a driver's text says is missing, as the text writes it (lower case):
// `table` for a missing table; `column` for a missing column, with `table` too when the text says
// which table lacks it. Empty when the text names none.
struct MissingName {
    QString table;
    QString column;
};
MissingName missing_name(const QString& driver_text);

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
    [[nodiscard]] bool connect();
    // Drops the connection; work not committed is rolled back. Succeeds when there is nothing to drop.
    bool disconnect();
    // End the transaction and, with AutoCommit false, begin the next one. When either fails, the
    // failed transaction's work is dropped and a new transaction still begins before any other
    // statement runs (or, when none can be had, the connection is dropped): statements never run
    // outside a transaction, whatever the database did on its own after an error.
    [[nodiscard]] bool commit();
    bool rollback();
    bool connected() const;
    // Drops the connection and connects again with the same properties: after the connection was
    // lost, or to open for writing a database that could only be read before.
    [[nodiscard]] bool reconnect();
    // Whether there is no connection because none was made or disconnect() dropped it (rather than
    // the connection being lost).
    bool dropped() const { return dropped_; }
    // Whether the database reached at the last connect() could only be opened for reading.
    bool read_only() const { return read_only_; }
    // Why the last operation failed (None after a success): the cause a caller recorded with
    // record_failure, else the one the error text tells.
    DbFailure failure() const;
    // Why the failure that last_failure() reports happened, kept as that text is.
    DbFailure last_failure_cause() const;
    // Records a failure whose cause the caller knows (the text goes to the database log).
    void record_failure(DbFailure why, const QString& text);
    // The error text of the most recent failure, kept through the operations that succeed after it
    // (a roll-back, further reads): what a report of that failure gives as its reason.
    const QString& last_failure() const { return last_failure_; }
    // Ends the transaction when nothing in it changed anything, so that a read made outside
    // select() (the driver's catalog) leaves no lock behind either.
    void end_read();

    // A statement with positional '?' parameters bound in order. Rows changed go to sqlnrows.
    // A null parameter should carry its column's type (QVariant(QMetaType::fromType<int>()) for an
    // integer column): a server that prepares statements types the parameter from it.
    // A statement that finds the connection lost (not one dropped by disconnect()) while its
    // transaction has changed nothing yet connects again and runs once more; within a transaction that
    // has changed something the caller must run the whole transaction again.
    // Within one transaction a statement text is prepared once: a save that writes many rows of one
    // shape binds and runs the prepared statement again for every row.
    [[nodiscard]] bool execute(const QString& sql, const QVariantList& params = {});
    // A query; every row's columns in order. sqlcode is 100 when it returned no row. A query in a
    // transaction that has changed nothing ends that transaction (and begins the next), so that no
    // read leaves locks behind: another program may write while windows stay open after reading.
    // `shape`, when given, receives the result's columns (names and types) even when no row came.
    // A query that finds the connection lost connects again and runs once more, as execute does.
    [[nodiscard]] bool select(const QString& sql, const QVariantList& params, std::vector<QVariantList>& rows,
                QSqlRecord* shape = nullptr);

    // How select_for_update holds the rows it read until the transaction ends. PostgreSQL: Update
    // lets no other connection change or delete them; Share lets others read and hold them alike
    // but change or delete none; KeyShare only keeps them from being deleted or given another key.
    // SQLite holds the whole database's write lock in every case.
    enum class RowLock { Update, Share, KeyShare };
    // A query of rows of `table` that this transaction goes on to change, or that its changes
    // depend on: it runs inside the transaction and leaves it open, and no other connection can
    // change what it read (as `lock` says) until the transaction ends (PostgreSQL locks the rows
    // read; SQLite takes the database's write lock before reading, which lets no other connection
    // write). `sql` is a plain SELECT of `table`, whose name comes from a grid definition, never
    // from a value.
    [[nodiscard]] bool select_for_update(const QString& table, const QString& sql, const QVariantList& params,
                                         std::vector<QVariantList>& rows, RowLock lock = RowLock::Update);

    // Called with every statement's text just before it is sent (tests end the connection at a
    // chosen moment of a save through it); none by default.
    std::function<void(const QString& sql)> before_statement;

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
    // A failed statement, commit or roll-back: recorded as a lost connection when one of the
    // driver's SQLSTATEs says so or the driver says the connection is dead, else by its text.
    void record_db_error(const QString& text, const QStringList& sqlstates);
    bool connection_dead() const;
    bool dirty_ = false;  // a statement that may have changed something ran in this transaction
    DbFailure known_failure_ = DbFailure::None;  // the cause record_failure was told, with its text
    QString known_text_;
    QString last_failure_;
    DbFailure last_cause_ = DbFailure::None;
    bool read_only_ = false;
    bool dropped_ = true;  // not connected, or disconnected on purpose: no statement connects again
    bool begin_if_manual();
    void apply_session_settings();
    bool probe_read_only();
    bool select_once(const QString& sql, const QVariantList& params, std::vector<QVariantList>& rows, QSqlRecord* shape);
    void restart_after_failure();
    // After a failure: when the connection was lost (not dropped on purpose) and the transaction had
    // `changed` nothing, connects again and answers true, for the caller to run its statement once
    // more; otherwise, or when no connection can be had, false with the failure's text kept.
    bool connect_again_after_loss(bool changed);
    QString masked(const QString& text) const;
    // Statements prepared in the current transaction by execute(), by their text; dropped when the
    // transaction ends and before the connection goes.
    std::map<QString, std::unique_ptr<QSqlQuery>> prepared_;
    QSqlQuery* prepared(const QString& sql, QString& error, QStringList& sqlstates);
    void drop_prepared();
};

// The default transaction object.
extern Transaction sqlca;

}  // namespace orv
